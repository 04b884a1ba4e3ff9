#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Color32.h"
#include "engine/render/Texture.h"
#include "engine/scene/Object.h"
#include "maps/MapSource.h"

namespace ambient {

class SceneObject;

// A map source turned into a readable RGBA texture of the map's size, each cell coloured between
// colorMin (nothing) and colorMax (the map's maximum). Owned by a component that calls Update.
class RadarMapToTexture {
public:
    Handle<MapSource> map;
    Color32 colorMin{0, 0, 0, 255};
    Color32 colorMax{255, 255, 255, 255};
    std::shared_ptr<Texture> tex;

    void Update();
    const std::shared_ptr<Texture>& getTexture() const { return tex; }

    // t = value ÷ maximum in [0, 1] (0 for a maximum of 0 or less, or a NaN), each channel
    // min + (max − min) × t truncated.
    static Color32 MapColor(float value, float maximum, Color32 min, Color32 max);
    // Every cell's colour into `rgba` in image order (the map's top row first), resized to fit.
    static void FillPixels(MapSource& source, Color32 min, Color32 max, std::vector<std::uint8_t>& rgba);
    // Makes `texture` when it is missing, of another size or another filter; true when it did.
    static bool EnsureTexture(std::shared_ptr<Texture>& texture, int width, int height, FilterMode filter);
    // The same for a display on `object`: a new texture becomes the main texture of its renderer's
    // material. False for a map without cells.
    static bool ShowOn(SceneObject& object, std::shared_ptr<Texture>& texture, int width, int height,
                       FilterMode filter);

private:
    std::vector<std::uint8_t> _pixels;
};

}  // namespace ambient
