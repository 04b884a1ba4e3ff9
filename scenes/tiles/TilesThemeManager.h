#pragma once
#include <memory>

#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"
#include "scenes/tiles/TilesThemeSettings.h"

namespace ambient {

// Colours the blue wall's two backgrounds and its tile template from a theme, before the spawner
// copies the template.
class TilesThemeManager : public Component {
public:
    std::shared_ptr<TilesThemeSettings> ThemeSettings;
    Handle<SceneObject> BackgroundOddObject;
    Handle<SceneObject> BackgroundEvenObject;
    Handle<SceneObject> TilePrefab;

    void OnEnable() override;
    void ApplyTheme();
};

AMBIENT_DECLARE_TYPE(TilesThemeManager);

}  // namespace ambient
