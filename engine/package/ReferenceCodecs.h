#pragma once
// Field codecs for references written in scene files. Include this header in the .cpp that
// registers a component's fields when one of them refers to scene objects, components, templates or
// package assets:
//   Handle<SceneObject>, SceneObject*      {"object": "Root/Child"} or {"template": "Fish"}
//   Transform*                             {"object": "Root/Child"}
//   Handle<C>, C* (C a component type or an interface a component implements)
//                                          {"object": "Root/Child"}, optionally "component": "TypeName";
//                                          or {"template": "Fish"} for the template's component
//   std::shared_ptr<R> (R a registered record)
//                                          {"asset": "KoiBoids"}, or the record's fields inline
// null is "none" for every kind.
#include <memory>
#include <type_traits>
#include <typeindex>

#include "engine/data/FieldCodec.h"
#include "engine/data/JsonValue.h"
#include "engine/data/MappingContext.h"
#include "engine/data/TypeInfo.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"

namespace ambient {

enum class ReferenceTarget { SceneObject, Component };

// Whether a component is of the type a field wants.
using ComponentTest = bool (*)(const Component&);

// Implemented by the scene loader. Check answers from the scene description alone (nothing exists yet)
// and reports a dangling or ill-formed reference through ctx.Fail; Resolve runs after every object of
// the scene exists.
class SceneReferenceResolver : public IReferenceResolver {
public:
    virtual bool CheckReference(const JsonValue& value, ReferenceTarget target, ComponentTest test,
                                MappingContext& ctx) = 0;
    // A SceneObject for ReferenceTarget::SceneObject, a Component otherwise; nullptr for null.
    virtual Object* ResolveReference(const JsonValue& value, ReferenceTarget target, ComponentTest test) = 0;

    // Records are made once per package on first use and shared by every field that names them.
    using RecordFactory = std::shared_ptr<void> (*)();
    virtual bool CheckRecord(const JsonValue& value, const TypeInfo& type, MappingContext& ctx) = 0;
    virtual std::shared_ptr<void> ResolveRecord(const JsonValue& value, const TypeInfo& type,
                                                RecordFactory create) = 0;
};

namespace detail {

inline SceneReferenceResolver* SceneResolver(MappingContext& ctx) {
    return dynamic_cast<SceneReferenceResolver*>(ctx.Resolver());
}

template <class T>
constexpr ReferenceTarget TargetOf() {
    return std::is_same_v<T, SceneObject> || std::is_same_v<T, Transform> ? ReferenceTarget::SceneObject
                                                                          : ReferenceTarget::Component;
}

template <class T>
bool IsComponentOf(const Component& c) {
    if constexpr (std::is_same_v<T, SceneObject> || std::is_same_v<T, Transform>)
        return true;
    else
        return dynamic_cast<const T*>(&c) != nullptr;
}

template <class T>
bool CheckObjectReference(const JsonValue& v, MappingContext& ctx) {
    if (v.IsNull()) return true;
    SceneReferenceResolver* r = SceneResolver(ctx);
    if (!r) return ctx.Fail("references need a scene");
    return r->CheckReference(v, TargetOf<T>(), &IsComponentOf<T>, ctx);
}

template <class T>
T* ResolveObjectReference(const JsonValue& v, MappingContext& ctx) {
    if (v.IsNull()) return nullptr;
    SceneReferenceResolver* r = SceneResolver(ctx);
    if (!r) return nullptr;
    Object* o = r->ResolveReference(v, TargetOf<T>(), &IsComponentOf<T>);
    if (!o) return nullptr;
    if constexpr (std::is_same_v<T, SceneObject>)
        return static_cast<SceneObject*>(o);
    else if constexpr (std::is_same_v<T, Transform>)
        return &static_cast<SceneObject*>(o)->GetTransform();
    else
        return dynamic_cast<T*>(static_cast<Component*>(o));
}

void WriteReference(const Object* target, JsonWriter& w);

}  // namespace detail

template <class T>
requires(std::is_same_v<T, SceneObject> || std::is_base_of_v<Component, T> ||
         std::is_polymorphic_v<T>) struct FieldCodec<Handle<T>> {
    static constexpr FieldKind KIND = FieldKind::Reference;
    static bool Check(const JsonValue& v, MappingContext& ctx) {
        return detail::CheckObjectReference<T>(v, ctx);
    }
    static void Apply(const JsonValue& v, Handle<T>& out, MappingContext& ctx) {
        T* target = detail::ResolveObjectReference<T>(v, ctx);
        if constexpr (std::is_base_of_v<Object, T>)
            out = Handle<T>(target);
        else
            out = Handle<T>(dynamic_cast<const Object*>(target), target);
    }
    static void Write(const Handle<T>& value, JsonWriter& w) {
        if constexpr (std::is_base_of_v<Object, T>)
            detail::WriteReference(value.Get(), w);
        else
            detail::WriteReference(dynamic_cast<const Object*>(value.Get()), w);
    }
};

template <class T>
requires(std::is_same_v<T, SceneObject> || std::is_same_v<T, Transform> ||
         std::is_base_of_v<Component, T>) struct FieldCodec<T*> {
    static constexpr FieldKind KIND = FieldKind::Reference;
    static bool Check(const JsonValue& v, MappingContext& ctx) {
        return detail::CheckObjectReference<T>(v, ctx);
    }
    static void Apply(const JsonValue& v, T*& out, MappingContext& ctx) {
        out = detail::ResolveObjectReference<T>(v, ctx);
    }
    static void Write(T* const& value, JsonWriter& w) {
        if constexpr (std::is_same_v<T, Transform>)
            detail::WriteReference(value ? &value->GetSceneObject() : nullptr, w);
        else
            detail::WriteReference(value, w);
    }
};

template <Reflected R>
struct FieldCodec<std::shared_ptr<R>> {
    static constexpr FieldKind KIND = FieldKind::Reference;
    static std::shared_ptr<void> Create() { return std::make_shared<R>(); }
    static bool Check(const JsonValue& v, MappingContext& ctx) {
        if (v.IsNull()) return true;
        if (SceneReferenceResolver* r = detail::SceneResolver(ctx))
            return r->CheckRecord(v, TypeOf<R>(), ctx);
        return v.IsObject() ? detail::CheckRecord(v, TypeOf<R>(), ctx)
                            : ctx.Fail("asset references need a package");
    }
    static void Apply(const JsonValue& v, std::shared_ptr<R>& out, MappingContext& ctx) {
        if (v.IsNull()) {
            out.reset();
            return;
        }
        if (SceneReferenceResolver* r = detail::SceneResolver(ctx)) {
            out = std::static_pointer_cast<R>(r->ResolveRecord(v, TypeOf<R>(), &Create));
            return;
        }
        out = std::make_shared<R>();
        detail::ApplyRecord(v, out.get(), TypeOf<R>(), ctx);
    }
    static void Write(const std::shared_ptr<R>& value, JsonWriter& w) {
        if (value)
            detail::WriteRecord(value.get(), TypeOf<R>(), w);
        else
            w.Null();
    }
};

}  // namespace ambient
