/*
 * Merges up to three maps into one RGBA texture each frame. The red map is required and sets the
 * size; the other two are optional and read at its cell coordinates. Each is coloured against its
 * own maximum, so the channels compare relative, not absolute, strength.
 */
#include "scenes/effects/DrawMultipleColorMaps.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "scenes/effects/RadarMapToTexture.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(DrawMultipleColorMaps, [](auto& t) {
    t.Field("redMap", &DrawMultipleColorMaps::redMap)
        .Field("greenMap", &DrawMultipleColorMaps::greenMap)
        .Field("blueMap", &DrawMultipleColorMaps::blueMap)
        .Field("colorMin", &DrawMultipleColorMaps::colorMin)
        .Field("colorMax", &DrawMultipleColorMaps::colorMax)
        .Field("filter", &DrawMultipleColorMaps::filter);
});

void DrawMultipleColorMaps::Update() {
    MapSource* red = redMap.Get();
    if (!red || !red->IsReady()) return;
    const int width = red->GetWidth(), height = red->GetHeight();
    if (!RadarMapToTexture::ShowOn(GetSceneObject(), tex, width, height, filter)) return;
    MapSource* green = greenMap.Get();
    MapSource* blue = blueMap.Get();
    const float redMax = red->GetMaxValue();
    const float greenMax = green ? green->GetMaxValue() : 0.0f, blueMax = blue ? blue->GetMaxValue() : 0.0f;
    _pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Color32 r = RadarMapToTexture::MapColor(red->ReadValue(x, y), redMax, colorMin, colorMax);
            // The ramp's red component serves this channel too, so the g and b of colorMin and
            // colorMax have no effect here. With the default colours, half the maximum gives 127;
            // a missing map gives 0 whatever colorMin holds.
            const std::uint8_t g =
                green ? RadarMapToTexture::MapColor(green->ReadValue(x, y), greenMax, colorMin, colorMax).r
                      : 0;
            const std::uint8_t b =
                blue ? RadarMapToTexture::MapColor(blue->ReadValue(x, y), blueMax, colorMin, colorMax).r : 0;
            // Map row 0 goes to the last image row: in a map 4 wide and 3 high, cell (2, 0) starts
            // at byte (2 × 4 + 2) × 4 = 40.
            std::uint8_t* p = &_pixels[(static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) +
                                        static_cast<size_t>(x)) *
                                       4];
            p[0] = r.r, p[1] = g, p[2] = b, p[3] = r.a;
        }
    tex->SetPixels(_pixels);
}

}  // namespace ambient
