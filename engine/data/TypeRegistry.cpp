/*
 * Holds the store of type and enumeration descriptions, owned in vectors and indexed by name and
 * by C++ type through maps of raw pointers. Adding tests both indexes before changing either, so a
 * duplicate leaves the store as it was. Lookups take the same mutex and give nullptr for an
 * unknown key.
 */
#include "engine/data/TypeRegistry.h"

#include <fmt/format.h>

#include <algorithm>

namespace ambient {

// Built on the first call, so registrations made during static initialisation find it ready
// whichever source file runs first.
TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
    std::lock_guard lock(_mutex);
    if (_byName.count(info->Name()) || _byType.count(info->Type()))
        throw std::logic_error(fmt::format("type {} registered twice", info->Name()));
    const TypeInfo* p = info.get();
    _byName.emplace(p->Name(), p);
    _byType.emplace(p->Type(), p);
    // Moving the unique_ptr leaves the description at its address, so p and the map entries stay
    // valid.
    _types.push_back(std::move(info));
    return *p;
}

const EnumInfo& TypeRegistry::AddEnum(std::unique_ptr<EnumInfo> info) {
    std::lock_guard lock(_mutex);
    if (_enumByName.count(info->Name()) || _enumByType.count(info->Type()))
        throw std::logic_error(fmt::format("enumeration {} registered twice", info->Name()));
    const EnumInfo* p = info.get();
    _enumByName.emplace(p->Name(), p);
    _enumByType.emplace(p->Type(), p);
    _enums.push_back(std::move(info));
    return *p;
}

template <class Map, class Key>
static auto Lookup(std::mutex& mutex, const Map& map, const Key& key) -> typename Map::mapped_type {
    std::lock_guard lock(mutex);
    auto it = map.find(key);
    return it == map.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    return Lookup(_mutex, _byName, name);
}
const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    return Lookup(_mutex, _byType, type);
}
const EnumInfo* TypeRegistry::FindEnum(std::string_view name) const {
    return Lookup(_mutex, _enumByName, name);
}
const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const {
    return Lookup(_mutex, _enumByType, type);
}

std::vector<std::string> TypeRegistry::Names() const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> names;
    for (const auto& t : _types) names.push_back(t->Name());
    // Registration order can vary with static initialisation order; sorting hides that from
    // callers.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace ambient
