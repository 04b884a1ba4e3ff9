#pragma once
// Renderer assets as tuning fields: std::shared_ptr<Material>, <Texture>, <RenderTexture>, <Mesh> and
// <Sprite>. A scene
// file writes {"asset": name} for an asset of the package, or null. A sprite may also name a texture:
// {"asset": "Koi", "pixelsPerUnit": 64, "pivot": [0.5, 0]} takes the whole texture (100 pixels per
// unit, centred, unless given). Include this header in the .cpp that registers such a field; Handle
// fields of these types need nothing but engine/scene/HandleCodec.h.
#include <memory>

#include "engine/data/FieldCodec.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/HandleCodec.h"

namespace ambient {

namespace detail {
void WriteRenderAsset(const std::string* name, JsonWriter& w);
bool CheckSpriteOptions(const JsonValue& v, MappingContext& ctx);
std::shared_ptr<Sprite> SpriteFromTexture(const JsonValue& v, std::shared_ptr<Texture> texture);
}  // namespace detail

// Resolved as a Handle<T> is; the field keeps the owning pointer.
template <class T>
struct RenderAssetCodec {
    static constexpr FieldKind KIND = FieldKind::Reference;
    static T* Target(const JsonValue& v, MappingContext& ctx, bool& ok) {
        return FieldCodec<Handle<T>>::Target(v, ctx, ok);
    }
    static bool Check(const JsonValue& v, MappingContext& ctx) {
        bool ok;
        Target(v, ctx, ok);
        return ok;
    }
    static void Apply(const JsonValue& v, std::shared_ptr<T>& out, MappingContext& ctx) {
        bool ok;
        T* t = Target(v, ctx, ok);
        out = t ? std::static_pointer_cast<T>(t->shared_from_this()) : nullptr;
    }
    static void Write(const std::shared_ptr<T>& value, JsonWriter& w) {
        detail::WriteRenderAsset(value ? &value->Name() : nullptr, w);
    }
};

template <>
struct FieldCodec<std::shared_ptr<Material>> : RenderAssetCodec<Material> {};
template <>
struct FieldCodec<std::shared_ptr<Texture>> : RenderAssetCodec<Texture> {};
template <>
struct FieldCodec<std::shared_ptr<Mesh>> : RenderAssetCodec<Mesh> {};
template <>
struct FieldCodec<std::shared_ptr<RenderTexture>> : RenderAssetCodec<RenderTexture> {};

template <>
struct FieldCodec<std::shared_ptr<Sprite>> {
    static constexpr FieldKind KIND = FieldKind::Reference;
    static bool Check(const JsonValue& v, MappingContext& ctx) {
        bool ok;
        RenderAsset* a = FieldCodec<Handle<RenderAsset>>::Target(v, ctx, ok);
        if (!a) return ok;
        if (dynamic_cast<Sprite*>(a)) return true;
        if (!dynamic_cast<Texture*>(a)) return ctx.Fail("reference names an object of another type");
        return detail::CheckSpriteOptions(v, ctx);
    }
    static void Apply(const JsonValue& v, std::shared_ptr<Sprite>& out, MappingContext& ctx) {
        bool ok;
        RenderAsset* a = FieldCodec<Handle<RenderAsset>>::Target(v, ctx, ok);
        out = nullptr;
        if (auto* s = dynamic_cast<Sprite*>(a))
            out = std::static_pointer_cast<Sprite>(s->shared_from_this());
        else if (auto* t = dynamic_cast<Texture*>(a))
            out = detail::SpriteFromTexture(v, std::static_pointer_cast<Texture>(t->shared_from_this()));
    }
    static void Write(const std::shared_ptr<Sprite>& value, JsonWriter& w) {
        detail::WriteRenderAsset(value ? &value->Name() : nullptr, w);
    }
};

}  // namespace ambient
