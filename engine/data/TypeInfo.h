#pragma once
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/data/FieldCodec.h"
#include "engine/data/ValueCodecs.h"

namespace ambient {

class TypeInfo;

// The record a field shares with others (a package's tuning record held by pointer): where it is,
// its type, and its edit hook. Empty for every other field.
struct SharedRecordView {
    void* record = nullptr;
    const TypeInfo* type = nullptr;
    void (*edited)(void* record) = nullptr;
};

// One registered field: its name as scene files and host messages spell it, and its codec.
class FieldInfo {
public:
    FieldInfo(std::string name, FieldKind kind, std::type_index type)
        : _name(std::move(name)), _kind(kind), _type(type) {}
    virtual ~FieldInfo() = default;

    const std::string& Name() const { return _name; }
    FieldKind Kind() const { return _kind; }
    std::type_index Type() const { return _type; }

    virtual bool Check(const JsonValue& value, MappingContext& ctx) const = 0;
    virtual void Apply(const JsonValue& value, void* object, MappingContext& ctx) const = 0;
    virtual void Write(const void* object, JsonWriter& w) const = 0;
    // The field inside object (an instance of the registering type).
    virtual void* Address(void* object) const = 0;
    // Sets the field of `to` to that of `from` (both instances of the registering type).
    virtual void Copy(const void* from, void* to) const = 0;
    // The shared record this field of `object` points at, for tools that edit it in place.
    virtual SharedRecordView Shared(void* object) const { return {}; }

    // Typed access; nullptr when the field is not an M.
    template <class M>
    M* Get(void* object) const {
        return _type == std::type_index(typeid(M)) ? static_cast<M*>(Address(object)) : nullptr;
    }

private:
    std::string _name;
    FieldKind _kind;
    std::type_index _type;
};

// A method the host may call by name with one text argument.
struct MethodInfo {
    std::string name;
    std::function<void(void* object, std::string_view text)> invoke;
};

// The description of one registered C++ type: its name, its fields in registration order and its
// host-callable methods. Objects are passed as void* that point at the registered type itself.
class TypeInfo {
public:
    TypeInfo(std::string name, std::type_index type) : _name(std::move(name)), _type(type) {}
    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;

    const std::string& Name() const { return _name; }
    std::type_index Type() const { return _type; }

    const std::vector<std::unique_ptr<FieldInfo>>& Fields() const { return _fields; }
    const FieldInfo* FindField(std::string_view name) const;
    const std::vector<MethodInfo>& Methods() const { return _methods; }
    const MethodInfo* FindMethod(std::string_view name) const;

    // Sets every registered field of `to` to that of `from` (both of this type).
    void CopyFields(const void* from, void* to) const {
        for (const auto& f : _fields) f->Copy(from, to);
    }

    // Calls the named method; false (and nothing called) when the type has no such method.
    bool Invoke(void* object, std::string_view method, std::string_view text) const;

    // Registration; names must be unique within the type (std::logic_error otherwise).
    void AddField(std::unique_ptr<FieldInfo> field);
    void AddMethod(MethodInfo method);

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::string _name;
    std::type_index _type;
    std::vector<std::unique_ptr<FieldInfo>> _fields;
    // The fields' names side by side: a record of a few fields is found faster by comparing lengths
    // and bytes than by hashing the key.
    std::vector<std::string_view> _names;
    std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> _fieldIndex;
    std::vector<MethodInfo> _methods;
};

namespace detail {

template <class Owner, class M>
class MemberField final : public FieldInfo {
public:
    MemberField(std::string name, M Owner::*member)
        : FieldInfo(std::move(name), FieldCodec<M>::KIND, typeid(M)), _member(member) {}
    bool Check(const JsonValue& value, MappingContext& ctx) const override {
        return FieldCodec<M>::Check(value, ctx);
    }
    void Apply(const JsonValue& value, void* object, MappingContext& ctx) const override {
        FieldCodec<M>::Apply(value, static_cast<Owner*>(object)->*_member, ctx);
    }
    void Write(const void* object, JsonWriter& w) const override {
        FieldCodec<M>::Write(static_cast<const Owner*>(object)->*_member, w);
    }
    void* Address(void* object) const override { return &(static_cast<Owner*>(object)->*_member); }
    void Copy(const void* from, void* to) const override {
        static_cast<Owner*>(to)->*_member = static_cast<const Owner*>(from)->*_member;
    }
    SharedRecordView Shared(void* object) const override {
        if constexpr (requires(M & m) { FieldCodec<M>::Shared(m); })
            return FieldCodec<M>::Shared(static_cast<Owner*>(object)->*_member);
        else
            return {};
    }

private:
    M Owner::*_member;
};

// A base class's field seen through the derived type (the object pointer is adjusted).
template <class Derived, class Base>
class InheritedField final : public FieldInfo {
public:
    explicit InheritedField(const FieldInfo& base)
        : FieldInfo(base.Name(), base.Kind(), base.Type()), _base(base) {}
    bool Check(const JsonValue& value, MappingContext& ctx) const override { return _base.Check(value, ctx); }
    void Apply(const JsonValue& value, void* object, MappingContext& ctx) const override {
        _base.Apply(value, Up(object), ctx);
    }
    void Write(const void* object, JsonWriter& w) const override {
        _base.Write(static_cast<const Base*>(static_cast<const Derived*>(object)), w);
    }
    void* Address(void* object) const override { return _base.Address(Up(object)); }
    void Copy(const void* from, void* to) const override {
        _base.Copy(static_cast<const Base*>(static_cast<const Derived*>(from)), Up(to));
    }
    SharedRecordView Shared(void* object) const override { return _base.Shared(Up(object)); }

private:
    static Base* Up(void* object) { return static_cast<Base*>(static_cast<Derived*>(object)); }
    const FieldInfo& _base;
};

}  // namespace detail

// Handed to a type's describe function: t.Field("MaxSpeed", &BoidSettings::MaxSpeed).
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    template <class M, class C>
    requires std::is_base_of_v<C, T> TypeBuilder& Field(std::string name, M C::*member) {
        static_assert(HasFieldCodec<M>,
                      "no FieldCodec for this field type: include the header that defines it");
        static_assert(std::is_copy_assignable_v<M>, "template copies copy every field by assignment");
        M T::*own = member;
        _info.AddField(std::make_unique<detail::MemberField<T, M>>(std::move(name), own));
        return *this;
    }

    template <class C>
    requires std::is_base_of_v<C, T> TypeBuilder& Method(std::string name, void (C::*fn)(std::string_view)) {
        _info.AddMethod(
            {std::move(name), [fn](void* o, std::string_view text) { (static_cast<T*>(o)->*fn)(text); }});
        return *this;
    }
    template <class C>
    requires std::is_base_of_v<C, T> TypeBuilder& Method(std::string name,
                                                         void (C::*fn)(const std::string&)) {
        _info.AddMethod({std::move(name), [fn](void* o, std::string_view text) {
                             (static_cast<T*>(o)->*fn)(std::string(text));
                         }});
        return *this;
    }

    // Takes over the fields and methods registered for base class B.
    template <Reflected B>
    requires std::is_base_of_v<B, T> TypeBuilder& Base() {
        const TypeInfo& base = TypeOf<B>();
        for (const auto& f : base.Fields())
            _info.AddField(std::make_unique<detail::InheritedField<T, B>>(*f));
        for (const auto& m : base.Methods()) {
            auto invoke = m.invoke;
            _info.AddMethod({m.name, [invoke](void* o, std::string_view text) {
                                 invoke(static_cast<B*>(static_cast<T*>(o)), text);
                             }});
        }
        return *this;
    }

    TypeInfo& Info() { return _info; }

private:
    TypeInfo& _info;
};

}  // namespace ambient
