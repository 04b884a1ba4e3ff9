#pragma once
#include <memory>
#include <vector>

#include "engine/core/Color32.h"
#include "engine/data/Reflect.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "maps/MapSource.h"

namespace ambient {

// Three maps in one texture: the red map in red (and alpha), the green and blue maps' colours in
// green and blue, so their overlap reads at a glance.
class DrawMultipleColorMaps : public Component {
public:
    AMBIENT_REFLECT(DrawMultipleColorMaps);

    Handle<MapSource> redMap;
    Handle<MapSource> greenMap;
    Handle<MapSource> blueMap;
    Color32 colorMin{0, 0, 0, 255};
    Color32 colorMax{255, 255, 255, 255};
    FilterMode filter = FilterMode::Point;
    std::shared_ptr<Texture> tex;

    void Update() override;

private:
    std::vector<std::uint8_t> _pixels;
};

}  // namespace ambient
