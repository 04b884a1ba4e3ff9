/*
 * Keeps one entry per component type, reachable by C++ type and by registered name. Entries are
 * allocated one by one, so the references handed out stay valid as the list grows. Adding takes
 * the lock alone while lookups share it.
 */
#include "engine/scene/ComponentRegistry.h"

namespace ambient {

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

const ComponentType& ComponentRegistry::Add(std::string name, std::type_index type,
                                            void (*fill)(ComponentType&)) {
    std::unique_lock lock(_mutex);
    // A repeated registration ends here: the new name is dropped and `fill` is not called.
    if (auto it = _byType.find(type); it != _byType.end()) return *it->second;
    auto t = std::make_unique<ComponentType>();
    t->name = std::move(name);
    t->type = type;
    fill(*t);
    ComponentType* raw = t.get();
    _types.push_back(std::move(t));
    // If two types use one name, the later takes it; the earlier is still found by type.
    _byName[raw->name] = raw;
    _byType[type] = raw;
    return *raw;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    std::shared_lock lock(_mutex);
    auto it = _byName.find(std::string(name));
    return it == _byName.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    std::shared_lock lock(_mutex);
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
}

void ComponentRegistry::RemapHandles(const TypeInfo* info, void* self, const CloneMap& map) {
    if (!info) return;
    // Fields whose type has no registered remap, such as numbers, stay as copied.
    for (const auto& field : info->Fields())
        if (auto remap = HandleFieldTypes::Find(field->Type())) remap(field->Address(self), map);
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::shared_lock lock(_mutex);
    std::vector<std::string> names;
    for (auto& t : _types) names.push_back(t->name);
    return names;
}

}  // namespace ambient
