/*
 * Writes asset references as JSON and reads the options that turn a texture into a sprite.
 * CheckSpriteOptions reports bad values through the context; SpriteFromTexture reports nothing and
 * relies on that check having passed.
 */
#include "engine/render/RenderAssetCodecs.h"

#include "engine/data/JsonWriter.h"

namespace ambient::detail {

void WriteRenderAsset(const std::string* name, JsonWriter& w) {
    if (!name) {
        w.Null();
        return;
    }
    w.BeginObject();
    w.Key("asset");
    w.String(*name);
    w.EndObject();
}

namespace {
bool ReadPivot(const JsonValue& v, Vector2& pivot) {
    // The size test also keeps the index within xy below.
    if (!v.IsArray() || v.Size() != 2) return false;
    float xy[2];
    bool ok = v.ForEachElement([&](std::size_t i, const JsonValue& e) {
        if (!e.IsNumber()) return false;
        xy[i] = static_cast<float>(e.GetDouble());
        return true;
    });
    pivot = Vector2(xy[0], xy[1]);
    return ok;
}
}  // namespace

bool CheckSpriteOptions(const JsonValue& v, MappingContext& ctx) {
    JsonValue x;
    // An absent key passes, because SpriteFromTexture has a default for it; 0 and negative numbers
    // fail.
    if (v.Find("pixelsPerUnit", x) && !(x.IsNumber() && x.GetDouble() > 0))
        return ctx.Fail("'pixelsPerUnit' must be a positive number");
    Vector2 pivot;
    if (v.Find("pivot", x) && !ReadPivot(x, pivot)) return ctx.Fail("'pivot' must be two numbers");
    return true;
}

std::shared_ptr<Sprite> SpriteFromTexture(const JsonValue& v, std::shared_ptr<Texture> texture) {
    JsonValue x;
    float pixelsPerUnit = 100;
    Vector2 pivot(0.5f, 0.5f);
    if (v.Find("pixelsPerUnit", x)) pixelsPerUnit = static_cast<float>(x.GetDouble());
    if (v.Find("pivot", x)) ReadPivot(x, pivot);
    // Covers the whole texture in pixels, and is measured before the pointer is moved away below.
    const Rect rect(0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
    return Sprite::Create(std::move(texture), rect, pivot, pixelsPerUnit);
}

}  // namespace ambient::detail
