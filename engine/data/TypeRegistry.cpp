#include "engine/data/TypeRegistry.h"

#include <fmt/format.h>

#include <algorithm>

namespace ambient {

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

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    std::lock_guard lock(_mutex);
    auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    std::lock_guard lock(_mutex);
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::FindEnum(std::string_view name) const {
    std::lock_guard lock(_mutex);
    auto it = _enumByName.find(name);
    return it == _enumByName.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const {
    std::lock_guard lock(_mutex);
    auto it = _enumByType.find(type);
    return it == _enumByType.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::Names() const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> names;
    for (const auto& t : _types) names.push_back(t->Name());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace ambient
