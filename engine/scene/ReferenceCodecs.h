#pragma once
// Tuning records shared through a package as fields: std::shared_ptr<R> for a registered record R.
// Include this header in the .cpp that registers such a field. A scene file writes
//   {"asset": "KoiBoids"}   the package's record of that name, one instance for every field naming it
//   {...}                   the record's fields inline, a record of this field's own
//   null                    none
// Object, component and template references are Handle<T> fields (engine/scene/HandleCodec.h).
#include <memory>

#include "engine/data/FieldCodec.h"
#include "engine/data/JsonValue.h"
#include "engine/data/MappingContext.h"
#include "engine/data/TypeInfo.h"
#include "engine/scene/SceneReferenceResolver.h"

namespace ambient {

// A resolver that also serves shared records (the package loader's): object references, and the
// package's records.
class PackageReferenceResolver : public SceneReferenceResolver {
public:
    using RecordFactory = std::shared_ptr<void> (*)();
    // {"asset": name} naming a record of this type, or the record's fields inline.
    virtual bool CheckRecord(const JsonValue& value, const TypeInfo& type, MappingContext& ctx) = 0;
    virtual std::shared_ptr<void> ResolveRecord(const JsonValue& value, const TypeInfo& type,
                                                RecordFactory create) = 0;
};

template <Reflected R>
struct FieldCodec<std::shared_ptr<R>> {
    static constexpr FieldKind KIND = FieldKind::Reference;
    static std::shared_ptr<void> Create() { return std::make_shared<R>(); }
    static PackageReferenceResolver* Resolver(MappingContext& ctx) {
        return dynamic_cast<PackageReferenceResolver*>(ctx.Resolver());
    }
    static bool Check(const JsonValue& v, MappingContext& ctx) {
        if (v.IsNull()) return true;
        if (PackageReferenceResolver* r = Resolver(ctx)) return r->CheckRecord(v, TypeOf<R>(), ctx);
        return v.IsObject() ? detail::CheckRecord(v, TypeOf<R>(), ctx)
                            : ctx.Fail("asset references need a package");
    }
    static void Apply(const JsonValue& v, std::shared_ptr<R>& out, MappingContext& ctx) {
        if (v.IsNull()) {
            out.reset();
            return;
        }
        if (PackageReferenceResolver* r = Resolver(ctx)) {
            out = std::static_pointer_cast<R>(r->ResolveRecord(v, TypeOf<R>(), &Create));
        } else {
            out = std::make_shared<R>();
            detail::ApplyRecord(v, out.get(), TypeOf<R>(), ctx);
        }
        if (out) RunEditHook(*out);
    }
    static SharedRecordView Shared(std::shared_ptr<R>& value) {
        if (!value) return {};
        return {value.get(), &TypeOf<R>(), [](void* record) { RunEditHook(*static_cast<R*>(record)); }};
    }
    static void Write(const std::shared_ptr<R>& value, JsonWriter& w) {
        if (value)
            detail::WriteRecord(value.get(), TypeOf<R>(), w);
        else
            w.Null();
    }
};

}  // namespace ambient
