/*
 * Maps gradient colour keys, curves and gradients to and from JSON. Check reports problems through
 * the context without touching a target; Apply reports no unknown members itself, so a value
 * should pass Check first. Curves and gradients are not filled in place: their keys are gathered
 * in local lists and handed over through SetKeys.
 */
#include "engine/data/ValueCodecs.h"

#include <vector>

namespace ambient {

bool FieldCodec<GradientColorKey>::Check(const JsonValue& v, MappingContext& ctx) {
    if (!v.IsObject()) return ctx.Fail("expected object");
    return v.ForEachMember([&](std::string_view key, const JsonValue& e) {
        // Unknown names leave here, so the last return is reached for "time" alone.
        if (key != "color" && key != "time") return ctx.UnknownField(key);
        PathScope scope(ctx, key);
        if (key == "color") return FieldCodec<Color>::Check(e, ctx);
        return FieldCodec<float>::Check(e, ctx);
    });
}

void FieldCodec<GradientColorKey>::Apply(const JsonValue& v, GradientColorKey& out, MappingContext& ctx) {
    v.ForEachMember([&](std::string_view key, const JsonValue& e) {
        // Each member is set on its own: {"time": 0.5} leaves the colour as it was.
        if (key == "color") FieldCodec<Color>::Apply(e, out.color, ctx);
        if (key == "time") FieldCodec<float>::Apply(e, out.time, ctx);
        return true;
    });
}

void FieldCodec<GradientColorKey>::Write(const GradientColorKey& value, JsonWriter& w) {
    w.BeginObject();
    w.Key("color");
    FieldCodec<Color>::Write(value.color, w);
    w.Key("time");
    w.Number(value.time);
    w.EndObject();
}

using KeyList = FieldCodec<std::vector<Keyframe>>;

// Brings both accepted forms down to one key array. False means an object without "keys", and
// Apply then leaves the curve alone.
static bool CurveKeys(const JsonValue& v, JsonValue& keys) {
    if (v.IsArray()) {
        keys = v;
        return true;
    }
    return v.Find("keys", keys);
}

bool FieldCodec<Curve>::Check(const JsonValue& v, MappingContext& ctx) {
    if (v.IsArray()) return KeyList::Check(v, ctx);
    if (!v.IsObject()) return ctx.Fail("expected keys");
    JsonValue keys;
    // An object without "keys" is valid and stands for no change, matching the early return in
    // Apply.
    if (!v.Find("keys", keys)) return true;
    PathScope scope(ctx, "keys");
    return KeyList::Check(keys, ctx);
}

void FieldCodec<Curve>::Apply(const JsonValue& v, Curve& out, MappingContext& ctx) {
    JsonValue keys;
    if (!CurveKeys(v, keys)) return;
    // Starts empty rather than from out.Keys(), so the keys read replace the curve's former ones
    // instead of merging with them.
    std::vector<Keyframe> list;
    KeyList::Apply(keys, list, ctx);
    out.SetKeys(std::move(list));
}

void FieldCodec<Curve>::Write(const Curve& value, JsonWriter& w) {
    w.BeginObject();
    w.Key("keys");
    KeyList::Write(value.Keys(), w);
    w.EndObject();
}

using ColorKeys = FieldCodec<std::vector<GradientColorKey>>;
using AlphaKeys = FieldCodec<std::vector<GradientAlphaKey>>;

bool FieldCodec<Gradient>::Check(const JsonValue& v, MappingContext& ctx) {
    if (!v.IsObject()) return ctx.Fail("expected object");
    return v.ForEachMember([&](std::string_view key, const JsonValue& e) {
        if (key != "colorKeys" && key != "alphaKeys" && key != "mode") return ctx.UnknownField(key);
        PathScope scope(ctx, key);
        if (key == "colorKeys") return ColorKeys::Check(e, ctx);
        if (key == "alphaKeys") return AlphaKeys::Check(e, ctx);
        return FieldCodec<GradientMode>::Check(e, ctx);
    });
}

void FieldCodec<Gradient>::Apply(const JsonValue& v, Gradient& out, MappingContext& ctx) {
    // Starting from the gradient's present values is what lets absent members keep theirs:
    // {"mode": "Fixed"} passes both current lists back to SetKeys and changes the mode.
    std::vector<GradientColorKey> colors = out.ColorKeys();
    std::vector<GradientAlphaKey> alphas = out.AlphaKeys();
    GradientMode mode = out.Mode();
    v.ForEachMember([&](std::string_view key, const JsonValue& e) {
        if (key == "colorKeys") ColorKeys::Apply(e, colors, ctx);
        if (key == "alphaKeys") AlphaKeys::Apply(e, alphas, ctx);
        if (key == "mode") FieldCodec<GradientMode>::Apply(e, mode, ctx);
        return true;
    });
    // SetKeys takes both lists together, so a change to one still needs the other.
    out.SetKeys(std::move(colors), std::move(alphas));
    out.SetMode(mode);
}

void FieldCodec<Gradient>::Write(const Gradient& value, JsonWriter& w) {
    w.BeginObject();
    w.Key("colorKeys");
    ColorKeys::Write(value.ColorKeys(), w);
    w.Key("alphaKeys");
    AlphaKeys::Write(value.AlphaKeys(), w);
    w.Key("mode");
    FieldCodec<GradientMode>::Write(value.Mode(), w);
    w.EndObject();
}

}  // namespace ambient
