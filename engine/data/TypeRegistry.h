#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/data/EnumInfo.h"
#include "engine/data/TypeInfo.h"

namespace ambient {

// Every registered record, component and enumeration, by name and by C++ type. Registration and
// lookup are locked because packages load on a worker thread; mapping a known T goes through
// TypeOf<T>() and never touches the registry.
class TypeRegistry {
public:
    static TypeRegistry& Get();

    // Creates T's description once and fills it through describe(TypeBuilder<T>&).
    template <class T, class F>
    const TypeInfo& Register(std::string name, F&& describe) {
        auto info = std::make_unique<TypeInfo>(std::move(name), typeid(T));
        TypeBuilder<T> builder(*info);
        describe(builder);
        return Add(std::move(info));
    }

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    const EnumInfo* FindEnum(std::string_view name) const;
    const EnumInfo* FindEnum(std::type_index type) const;
    std::vector<std::string> Names() const;

    // A second registration under a taken name or type throws std::logic_error.
    const TypeInfo& Add(std::unique_ptr<TypeInfo> info);
    const EnumInfo& AddEnum(std::unique_ptr<EnumInfo> info);

private:
    TypeRegistry() = default;
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    mutable std::mutex _mutex;
    std::vector<std::unique_ptr<TypeInfo>> _types;
    std::vector<std::unique_ptr<EnumInfo>> _enums;
    std::unordered_map<std::string, const TypeInfo*, NameHash, std::equal_to<>> _byName;
    std::unordered_map<std::type_index, const TypeInfo*> _byType;
    std::unordered_map<std::string, const EnumInfo*, NameHash, std::equal_to<>> _enumByName;
    std::unordered_map<std::type_index, const EnumInfo*> _enumByType;
};

}  // namespace ambient

#define AMBIENT_DATA_CONCAT2(a, b) a##b
#define AMBIENT_DATA_CONCAT(a, b) AMBIENT_DATA_CONCAT2(a, b)

// In the type's .cpp, in the type's namespace. The type name must be a plain identifier: the macro
// also defines the symbol `ambientKeep_<Type>` through which the build keeps the object linked
// (cmake/LinkRegisteredTypes.cmake).
//
//   AMBIENT_REGISTER_TYPE(BoidSettings, [](auto& t) { t.Field("MaxSpeed", &BoidSettings::MaxSpeed); });
#define AMBIENT_REGISTER_TYPE(Type, ...) AMBIENT_REGISTER_TYPE_NAMED(Type, #Type, __VA_ARGS__)

#define AMBIENT_REGISTER_TYPE_NAMED(Type, typeName, ...)                                                   \
    const ::ambient::TypeInfo& DescribeType(::ambient::TypeTag<Type>) {                                    \
        static const ::ambient::TypeInfo& info =                                                           \
            ::ambient::TypeRegistry::Get().Register<Type>(typeName, __VA_ARGS__);                          \
        return info;                                                                                       \
    }                                                                                                      \
    [[maybe_unused]] static const ::ambient::TypeInfo& AMBIENT_DATA_CONCAT(ambientRegistered_, __LINE__) = \
        DescribeType(::ambient::TypeTag<Type>{});                                                          \
    extern "C" void AMBIENT_DATA_CONCAT(ambientKeep_, Type)() {}                                           \
    extern "C" void AMBIENT_DATA_CONCAT(ambientKeep_, Type)()
