#pragma once
#include <memory>
#include <vector>

#include "engine/core/Color32.h"
#include "engine/data/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "maps/MapSource.h"

namespace ambient {

// Shows a map on its object's surface as the main texture of the object's material, optionally
// with every cell's value written over it on screen.
class DrawColorMap : public Component {
public:
    AMBIENT_REFLECT(DrawColorMap);

    Handle<MapSource> map;
    Color32 colorMin{0, 0, 0, 255};
    Color32 colorMax{255, 255, 255, 255};
    FilterMode filter = FilterMode::Point;
    Handle<Camera> cam;
    bool showValue = false;
    float showValueScaleX = 1;
    float showValueScaleY = 1;
    float showValuePositionX = 0;
    float showValuePositionY = 0;
    std::shared_ptr<Texture> tex;

    void Update() override;

private:
    void DrawValues(MapSource& m);
    std::vector<std::uint8_t> _pixels;
};

}  // namespace ambient
