#pragma once
// Object, component, template and asset references as tuning fields: Handle<T> and lists of them.
#include <functional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/data/FieldCodec.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneReferenceResolver.h"

namespace ambient {

// Written back as the text that names the target: its object path, with the component type.
void WriteReference(const Object* target, JsonWriter& w);

// Field types holding handles, so that copying a template can point references into the original
// hierarchy at the copy's objects.
class HandleFieldTypes {
public:
    using Remap = void (*)(void* field, const CloneMap& map);
    // Appends the objects the field refers to (none for an empty handle).
    using Targets = void (*)(const void* field, std::vector<const Object*>& out);
    static void Add(std::type_index type, Remap remap, Targets targets);
    static Remap Find(std::type_index type);
    static Targets FindTargets(std::type_index type);
};

namespace detail {
template <class T>
Handle<T> RemapHandle(const Handle<T>& h, const CloneMap& map) {
    const Object* from = h.TargetObject();
    if (!from) return h;
    for (auto& [original, copy] : map)
        if (original == from) {
            // The copy has the original's dynamic type, so the cast always succeeds.
            if (auto* t = dynamic_cast<T*>(copy)) return Handle<T>(copy, t);
            return h;
        }
    return h;
}
}  // namespace detail

template <class T>
struct FieldCodec<Handle<T>> {
    static constexpr FieldKind KIND = FieldKind::Reference;
    static inline const bool REGISTERED = [] {
        HandleFieldTypes::Add(
            typeid(Handle<T>),
            [](void* f, const CloneMap& map) {
                auto& h = *static_cast<Handle<T>*>(f);
                h = detail::RemapHandle(h, map);
            },
            [](const void* f, std::vector<const Object*>& out) {
                if (const Object* o = static_cast<const Handle<T>*>(f)->TargetObject()) out.push_back(o);
            });
        HandleFieldTypes::Add(
            typeid(std::vector<Handle<T>>),
            [](void* f, const CloneMap& map) {
                for (auto& h : *static_cast<std::vector<Handle<T>>*>(f)) h = detail::RemapHandle(h, map);
            },
            [](const void* f, std::vector<const Object*>& out) {
                for (auto& h : *static_cast<const std::vector<Handle<T>>*>(f))
                    out.push_back(h.TargetObject());
            });
        return true;
    }();

    static T* Target(const JsonValue& v, MappingContext& ctx, bool& ok) {
        (void)REGISTERED;
        ok = true;
        if (v.IsNull()) return nullptr;
        auto* resolver = dynamic_cast<SceneReferenceResolver*>(ctx.Resolver());
        if (!resolver) {
            ok = ctx.Fail("references can only be set inside a scene");
            return nullptr;
        }
        std::string error;
        Object* o = resolver->Resolve(v, error);
        if (!o) {
            ok = ctx.Fail(error.empty() ? "dangling reference" : error);
            return nullptr;
        }
        T* t = dynamic_cast<T*>(o);
        if (!t) ok = ctx.Fail("reference names an object of another type");
        return t;
    }
    static bool Check(const JsonValue& v, MappingContext& ctx) {
        bool ok;
        Target(v, ctx, ok);
        return ok;
    }
    static void Apply(const JsonValue& v, Handle<T>& out, MappingContext& ctx) {
        bool ok;
        T* t = Target(v, ctx, ok);
        out = t ? Handle<T>(dynamic_cast<Object*>(t), t) : Handle<T>();
    }
    static void Write(const Handle<T>& value, JsonWriter& w) { WriteReference(value.TargetObject(), w); }
};

}  // namespace ambient
