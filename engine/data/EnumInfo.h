#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/data/Reflect.h"

namespace ambient {

// The names of an enumeration's values, so JSON can give a value by name or by number.
class EnumInfo {
public:
    struct Entry {
        std::string name;
        std::int64_t value;
    };

    EnumInfo(std::string name, std::type_index type, std::vector<Entry> entries)
        : _name(std::move(name)), _type(type), _entries(std::move(entries)) {}

    const std::string& Name() const { return _name; }
    std::type_index Type() const { return _type; }
    const std::vector<Entry>& Entries() const { return _entries; }

    bool FindValue(std::string_view name, std::int64_t& value) const;
    // Nullptr for a value that has no name.
    const std::string* FindName(std::int64_t value) const;

    // Creates the description once and enters it in the type registry.
    static const EnumInfo& Register(std::string name, std::type_index type, std::vector<Entry> entries);

    template <class E>
    static const EnumInfo& Register(std::string name,
                                    std::initializer_list<std::pair<const char*, E>> values) {
        std::vector<Entry> entries;
        for (const auto& [n, v] : values) entries.push_back({n, static_cast<std::int64_t>(v)});
        return Register(std::move(name), typeid(E), std::move(entries));
    }

private:
    std::string _name;
    std::type_index _type;
    std::vector<Entry> _entries;
};

}  // namespace ambient

#define AMBIENT_ENUM_CONCAT2(a, b) a##b
#define AMBIENT_ENUM_CONCAT(a, b) AMBIENT_ENUM_CONCAT2(a, b)

// In the header, at namespace scope after the enumeration (in its namespace):
//   AMBIENT_ENUM(TrackingPoint, {"Raw", TrackingPoint::Raw}, {"Smoothed", TrackingPoint::Smoothed})
// The describe function is inline, and a per-file variable registers the names as soon as any
// file that includes the header is linked, so lookups by name find it before first use.
#define AMBIENT_ENUM(E, ...) AMBIENT_ENUM_NAMED(E, #E, __VA_ARGS__)

#define AMBIENT_ENUM_NAMED(E, enumName, ...)                                                                \
    inline const ::ambient::EnumInfo& DescribeEnum(::ambient::TypeTag<E>) {                                 \
        static const ::ambient::EnumInfo& info = ::ambient::EnumInfo::Register<E>(enumName, {__VA_ARGS__}); \
        return info;                                                                                        \
    }                                                                                                       \
    [[maybe_unused]] static const ::ambient::EnumInfo& AMBIENT_ENUM_CONCAT(                                 \
        ambientEnumRegistered_, __COUNTER__) = DescribeEnum(::ambient::TypeTag<E>{});
