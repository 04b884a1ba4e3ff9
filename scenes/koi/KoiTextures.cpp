#include "scenes/koi/KoiTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Mathf.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace ambient {

namespace {

constexpr int SIZE = 256;  // texels per world unit: a large pad is about 180 pixels across at 1080p

float Smooth(float e0, float e1, float x) {
    const float t = Mathf::Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// Paints a SIZE × SIZE image from a function of (x, y) in [−1, 1]², image order (top row first).
std::shared_ptr<Texture> Paint(const std::function<Color(float, float)>& f, std::string name) {
    std::vector<std::uint8_t> rgba(static_cast<size_t>(SIZE * SIZE * 4));
    for (int j = 0; j < SIZE; ++j)
        for (int i = 0; i < SIZE; ++i) {
            const float x = (i + 0.5f) / SIZE * 2 - 1, y = 1 - (j + 0.5f) / SIZE * 2;
            const Color c = f(x, y);
            std::uint8_t* p = &rgba[static_cast<size_t>((i + j * SIZE) * 4)];
            p[0] = static_cast<std::uint8_t>(Mathf::Clamp01(c.r) * 255 + 0.5f);
            p[1] = static_cast<std::uint8_t>(Mathf::Clamp01(c.g) * 255 + 0.5f);
            p[2] = static_cast<std::uint8_t>(Mathf::Clamp01(c.b) * 255 + 0.5f);
            p[3] = static_cast<std::uint8_t>(Mathf::Clamp01(c.a) * 255 + 0.5f);
        }
    return Texture::FromPixels(SIZE, SIZE, rgba, std::move(name));
}

// A pad's outline: a disc of radius 0.84 with a wedge cut to the centre, soft over `soft`.
float PadShape(float x, float y, float soft) {
    const float r = std::sqrt(x * x + y * y), a = std::atan2(y, x);
    const float notch = Smooth(0.1f, 0.17f + soft, std::fabs(a - 0.6f));
    return (1 - Smooth(0.84f - soft, 0.84f, r)) * (r < 0.06f ? 1.0f : notch);
}

// Lit from the upper left like the rest of the pond: a shallow dome with lighter veins, an upturned
// rim that catches the light, and a soft shadow on the water below and to the right, so a pad lying
// over another reads as on top of it.
Color LilyPad(float x, float y) {
    const float r = std::sqrt(x * x + y * y), a = std::atan2(y, x);
    const float inside = PadShape(x, y, 0.02f);
    const float shadow = PadShape(x - 0.07f, y + 0.08f, 0.12f) * 0.45f;
    const float veins = std::pow(0.5f + 0.5f * std::cos((a - 0.6f) * 15.0f), 10.0f) * Smooth(0.08f, 0.3f, r) *
                        (1 - Smooth(0.7f, 0.8f, r));
    const float light = r > 1e-4f ? (-0.6f * x + 0.8f * y) / r : 0.0f;  // towards the light
    float shade = 0.8f + 0.16f * (1 - r * r) + 0.06f * light * r;
    const float rim = Smooth(0.7f, 0.8f, r) * (1 - Smooth(0.8f, 0.84f, r));
    shade += rim * (0.16f + 0.1f * light);
    shade -= Smooth(0.815f, 0.84f, r) * 0.22f;  // the rim's outer lip turns down into shade
    Color pad(0.17f * shade + 0.05f * veins, 0.44f * shade + 0.07f * veins, 0.19f * shade + 0.03f * veins,
              inside);
    // Over the shadow: "pad over shadow" with straight alpha.
    const float alpha = inside + shadow * (1 - inside);
    if (alpha <= 1e-4f) return Color(0, 0, 0, 0);
    const float k = inside / alpha;
    return Color(pad.r * k + 0.005f * (1 - k), pad.g * k + 0.02f * (1 - k), pad.b * k + 0.025f * (1 - k),
                 alpha);
}

Color LilyFlower(float x, float y) {
    const float r = std::sqrt(x * x + y * y), a = std::atan2(y, x);
    float petals = 0;
    for (int layer = 0; layer < 2; ++layer) {
        const float k = 0.5f + 0.5f * std::cos((a + layer * 0.39f) * 8.0f);
        petals = std::max(petals, (1 - Smooth(0.45f + 0.45f * std::pow(k, 0.6f) - layer * 0.18f,
                                              0.5f + 0.45f * std::pow(k, 0.6f) - layer * 0.18f, r)));
    }
    const float heart = 1 - Smooth(0.12f, 0.2f, r);
    const Color pink(0.98f, 0.80f - 0.25f * r, 0.86f - 0.2f * r, petals);
    const Color gold(1.0f, 0.82f, 0.3f, 1);
    return Color::Lerp(pink, gold, heart);
}

Color Leaf(float x, float y) {
    const float w = 0.42f * (1 - x * x);  // pointed at both ends, along x
    const float inside = 1 - Smooth(w - 0.05f, w, std::fabs(y));
    const float vein = Smooth(0.03f, 0.0f, std::fabs(y)) * 0.3f;
    const float side = 0.5f + 0.5f * std::sin(x * 20 + std::fabs(y) * 25);
    return Color(0.72f - vein + 0.05f * side, 0.55f - vein, 0.22f,
                 inside * (std::fabs(x) < 0.97f ? 1.0f : 0.0f));
}

Color Petal(float x, float y) {
    const float d = std::sqrt(x * x * 1.6f + (y + 0.2f) * (y + 0.2f) * 0.9f);
    const float inside = 1 - Smooth(0.62f, 0.7f, d);
    return Color(0.99f, 0.78f + 0.1f * y, 0.84f, inside * 0.95f);
}

// Seen from above, head up: a slim bright body, big eyes, and four wings that are spread and clear
// at rest and blurred into soft fans in flight.
Color Dragonfly(float x, float y, bool flying) {
    const float body = 1 - Smooth(0.045f, 0.06f, std::fabs(x) - (y > 0.35f ? 0.03f : 0.0f)) * 1.0f;
    const float bodyMask = (y > -0.95f && y < 0.62f) ? body : 0.0f;
    const float eyes =
        1 - Smooth(0.09f, 0.11f,
                   std::sqrt((std::fabs(x) - 0.07f) * (std::fabs(x) - 0.07f) + (y - 0.66f) * (y - 0.66f)));
    float wings = 0;
    for (float wy : {0.38f, 0.18f}) {
        const float spread = flying ? 0.22f : 0.07f;
        const float lx = std::fabs(x) - 0.08f;
        const float ly = y - wy + lx * spread;
        const float e = (lx / 0.85f) * (lx / 0.85f) + (ly / 0.11f) * (ly / 0.11f);
        if (lx > 0) wings = std::max(wings, 1 - Smooth(0.8f, 1.0f, e));
    }
    const float vein = flying ? 0.0f : 0.25f * Smooth(0.85f, 1.0f, std::sin(x * 60) * 0.5f + 0.5f);
    Color wing(0.85f, 0.95f, 1.0f, wings * (flying ? 0.28f : 0.42f + vein));
    const float stripe = 0.5f + 0.5f * std::sin(y * 40);
    Color torso(0.10f + 0.1f * stripe, 0.55f + 0.25f * stripe, 0.85f, bodyMask);
    Color c = wing;
    if (bodyMask > 0.01f) c = Color::Lerp(wing, torso, bodyMask);
    if (eyes > 0.01f) c = Color::Lerp(c, Color(0.15f, 0.35f, 0.3f, 1), eyes);
    return c;
}

}  // namespace

std::shared_ptr<Sprite> KoiSprite(std::string_view kind) {
    static std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites;
    static int generation = -1;
    if (generation != GraphicsContext::CurrentGeneration()) {
        sprites.clear();
        generation = GraphicsContext::CurrentGeneration();
    }
    if (auto it = sprites.find(kind); it != sprites.end()) return it->second;
    std::function<Color(float, float)> f;
    if (kind == "LilyPad")
        f = LilyPad;
    else if (kind == "LilyFlower")
        f = LilyFlower;
    else if (kind == "Leaf")
        f = Leaf;
    else if (kind == "Petal")
        f = Petal;
    else if (kind == "DragonflyIdle")
        f = [](float x, float y) { return Dragonfly(x, y, false); };
    else if (kind == "DragonflyFly")
        f = [](float x, float y) { return Dragonfly(x, y, true); };
    if (!f) return nullptr;
    auto sprite =
        Sprite::Create(Paint(f, std::string(kind)), static_cast<float>(SIZE));  // one world unit across
    sprites.emplace(std::string(kind), sprite);
    return sprite;
}

}  // namespace ambient
