/*
 * Paints a map into a texture each frame and can write the cell values over it. Update leaves
 * texture creation and colouring to RadarMapToTexture, uploads the pixels, and calls DrawValues
 * last. A map that is absent, not ready or without cells ends the work early, so the texture keeps
 * its previous picture.
 */
#include "scenes/effects/DrawColorMap.h"

#include <fmt/format.h>

#include "engine/render/Overlay.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "scenes/effects/RadarMapToTexture.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(DrawColorMap, [](auto& t) {
    t.Field("map", &DrawColorMap::map)
        .Field("colorMin", &DrawColorMap::colorMin)
        .Field("colorMax", &DrawColorMap::colorMax)
        .Field("filter", &DrawColorMap::filter)
        .Field("cam", &DrawColorMap::cam)
        .Field("showValue", &DrawColorMap::showValue)
        .Field("showValueScaleX", &DrawColorMap::showValueScaleX)
        .Field("showValueScaleY", &DrawColorMap::showValueScaleY)
        .Field("showValuePositionX", &DrawColorMap::showValuePositionX)
        .Field("showValuePositionY", &DrawColorMap::showValuePositionY);
});

void DrawColorMap::Update() {
    MapSource* m = map.Get();
    if (!m || !m->IsReady()) return;
    const int width = m->GetWidth(), height = m->GetHeight();
    if (!RadarMapToTexture::ShowOn(GetSceneObject(), tex, width, height, filter)) return;
    RadarMapToTexture::FillPixels(*m, colorMin, colorMax, _pixels);
    tex->SetPixels(_pixels);
    if (showValue) DrawValues(*m);
}

void DrawColorMap::DrawValues(MapSource& m) {
    // An assigned camera wins over the main one; with neither there is no screen rectangle to
    // place text in.
    const Camera* camera = cam ? cam.Get() : Camera::Main();
    if (!camera) return;
    Rect r = camera->GuiRect(GetTransform());
    // Scaling leaves the shifted corner in place: a rectangle 320 wide at a scale of 0.5 with 16
    // columns gives cells 10 wide.
    r = Rect(r.x + showValuePositionX, r.y + showValuePositionY, r.width * showValueScaleX,
             r.height * showValueScaleY);
    const int width = m.GetWidth(), height = m.GetHeight();
    const float cw = r.width / static_cast<float>(width), ch = r.height / static_cast<float>(height);
    char text[16];
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // No terminator is written, so the text is passed on with its length.
            const auto end = fmt::format_to_n(text, sizeof text, "{}", MapSource::Trunc(m.ReadValue(x, y)));
            // Row 0 is at the bottom of the surface; overlay rows run downwards.
            Overlay::Text(
                Vector2(r.x + cw * static_cast<float>(x), r.y + ch * static_cast<float>(height - 1 - y)),
                std::string_view(text, end.size), Color(1, 0, 0, 1), 60);
        }
}

}  // namespace ambient
