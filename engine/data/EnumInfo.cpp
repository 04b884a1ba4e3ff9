/*
 * Looks up enumeration entries by linear scan, so the first match wins among duplicates, and hands
 * new descriptions to the type registry.
 */
#include "engine/data/EnumInfo.h"

#include <memory>

#include "engine/data/TypeRegistry.h"

namespace ambient {

bool EnumInfo::FindValue(std::string_view name, std::int64_t& value) const {
    for (const Entry& e : _entries) {
        if (e.name == name) {
            value = e.value;
            return true;
        }
    }
    // On failure the caller's value is left untouched.
    return false;
}

const std::string* EnumInfo::FindName(std::int64_t value) const {
    for (const Entry& e : _entries)
        if (e.value == value) return &e.name;
    return nullptr;
}

const EnumInfo& EnumInfo::Register(std::string name, std::type_index type, std::vector<Entry> entries) {
    // Ownership moves to the registry.
    return TypeRegistry::Get().AddEnum(std::make_unique<EnumInfo>(std::move(name), type, std::move(entries)));
}

}  // namespace ambient
