/*
 * Converts map cells to coloured pixels and manages the texture that holds them, for its own
 * Update and for components that use the static helpers. The order is to get a texture of the
 * map's size through EnsureTexture or ShowOn, fill a byte buffer with FillPixels, then upload it
 * with SetPixels.
 */
#include "scenes/effects/RadarMapToTexture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"

namespace ambient {

Color32 RadarMapToTexture::MapColor(float value, float maximum, Color32 min, Color32 max) {
    // A map without a positive maximum shows nothing rather than 0 ÷ 0.
    float t = maximum > 0.0f ? value / maximum : 0.0f;
    // NaN is tested first because clamp would let it through, and converting it to a byte is
    // undefined.
    t = std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f);
    auto channel = [t](std::uint8_t a, std::uint8_t b) {
        // Worked in float so that a falling ramp, with b below a, is possible too. From 0 to 255,
        // t = 0.5 gives 127.5, stored as 127.
        return static_cast<std::uint8_t>(static_cast<float>(a) +
                                         (static_cast<float>(b) - static_cast<float>(a)) * t);
    };
    return Color32(channel(min.r, max.r), channel(min.g, max.g), channel(min.b, max.b),
                   channel(min.a, max.a));
}

// In a map 3 wide and 4 high, cell (1, 0) starts at byte (3 × 3 + 1) × 4 = 40. Negative sizes
// count as 0 and give an empty buffer.
void RadarMapToTexture::FillPixels(MapSource& source, Color32 min, Color32 max,
                                   std::vector<std::uint8_t>& rgba) {
    const int width = std::max(source.GetWidth(), 0), height = std::max(source.GetHeight(), 0);
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    const float maximum = source.GetMaxValue();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Color32 c = MapColor(source.ReadValue(x, y), maximum, min, max);
            // Row 0 of the map is the lowest, the last row of the image.
            std::uint8_t* p = &rgba[(static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) +
                                     static_cast<size_t>(x)) *
                                    4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
}

bool RadarMapToTexture::EnsureTexture(std::shared_ptr<Texture>& texture, int width, int height,
                                      FilterMode filter) {
    // A mismatch replaces the texture object rather than resizing it, so whoever copied the old
    // pointer keeps the old picture.
    if (texture && texture->Width() == width && texture->Height() == height && texture->Filter() == filter)
        return false;
    std::vector<std::uint8_t> black(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    texture = Texture::FromPixels(width, height, black, "RadarMap");
    texture->SetFilter(filter);
    texture->SetWrap(WrapMode::Clamp);
    texture->SetReadable(true);  // effects sample it on the CPU
    return true;
}

bool RadarMapToTexture::ShowOn(SceneObject& object, std::shared_ptr<Texture>& texture, int width, int height,
                               FilterMode filter) {
    if (width <= 0 || height <= 0) return false;
    // The material is touched only for a new texture, since later SetPixels calls change that same
    // object. Without a renderer or material the result is still true, as the texture exists.
    if (EnsureTexture(texture, width, height, filter))
        if (auto* r = object.GetComponent<Renderer>())
            if (Material* material = r->GetMaterial()) material->SetMainTexture(texture);
    return true;
}

void RadarMapToTexture::Update() {
    MapSource* m = map.Get();
    if (!m || !m->IsReady()) {
        Log::Info("map not ready.");
        return;
    }
    const int width = m->GetWidth(), height = m->GetHeight();
    if (width <= 0 || height <= 0) return;
    // Passing the texture's own filter means only a size change can replace it, and a filter set
    // from outside survives even that.
    EnsureTexture(tex, width, height, tex ? tex->Filter() : FilterMode::Point);
    FillPixels(*m, colorMin, colorMax, _pixels);
    tex->SetPixels(_pixels);
}

}  // namespace ambient
