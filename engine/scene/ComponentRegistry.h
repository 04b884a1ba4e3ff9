#pragma once
#include <functional>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/data/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/HandleCodec.h"

namespace ambient {

// Component types by the names scene files and host messages use.
struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    // Copy of a component for template instantiation: a new one with every registered field copied.
    std::function<std::unique_ptr<Component>(const Component&)> copy;
    // After copying a template: point references into the original hierarchy at the copy's objects.
    std::function<void(Component&, const CloneMap&)> remap;
    // The address of the component as its own type, for field access by the type registry.
    std::function<void*(Component&)> self;
    // Which per-frame hooks the type overrides.
    std::uint8_t frameHooks = FrameHooks::ALL;
    // Fields and host-callable methods; none for types registered without a description.
    const TypeInfo* info = nullptr;
    // Problems that only the type can see in its filled fields (names that must match the object's
    // hierarchy, ...), as (field path, message); set for types with a static
    // `CheckFields(const T&, FieldProblems&)`. A package whose scene or template has any is refused
    // before anything wakes.
    using FieldProblems = std::vector<std::pair<std::string, std::string>>;
    std::function<void(const Component&, FieldProblems&)> check;
};

// Process-wide. A type's entry is complete once Register returns and never changes afterwards, so
// runtimes on several threads may register and look up at once.
class ComponentRegistry {
public:
    static ComponentRegistry& Instance();

    // Registering a type again keeps its first entry; module registration may run more than once.
    template <class T>
    const ComponentType& Register(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        if constexpr (Reflected<T>) TypeOf<T>();  // described before the registry's lock is taken
        return Add(std::move(name), typeid(T), [](ComponentType& t) {
            if constexpr (std::is_default_constructible_v<T>) {
                t.create = [] { return std::make_unique<T>(); };
                t.copy = [](const Component& c) -> std::unique_ptr<Component> {
                    auto copy = std::make_unique<T>();
                    if constexpr (Reflected<T>) TypeOf<T>().CopyFields(static_cast<const T*>(&c), copy.get());
                    return copy;
                };
            }
            t.self = [](Component& c) -> void* { return static_cast<T*>(&c); };
            t.frameHooks = FrameHooksOf<T>();
            if constexpr (requires(const T& c, ComponentType::FieldProblems& p) { T::CheckFields(c, p); })
                t.check = [](const Component& c, ComponentType::FieldProblems& p) {
                    T::CheckFields(static_cast<const T&>(c), p);
                };
            if constexpr (Reflected<T>) {
                t.info = &TypeOf<T>();
                t.remap = [](Component& c, const CloneMap& map) {
                    RemapHandles(&TypeOf<T>(), static_cast<T*>(&c), map);
                };
            }
        });
    }

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;
    const ComponentType* Find(const Component& c) const { return Find(typeid(c)); }
    std::vector<std::string> Names() const;

    // Points the handle fields of a copied component at the copy's objects.
    static void RemapHandles(const TypeInfo* info, void* self, const CloneMap& map);

private:
    // Fills a new entry under the lock; an existing one is returned as it is.
    const ComponentType& Add(std::string name, std::type_index type, void (*fill)(ComponentType&));
    mutable std::shared_mutex _mutex;
    std::vector<std::unique_ptr<ComponentType>> _types;
    std::unordered_map<std::string, ComponentType*> _byName;
    std::unordered_map<std::type_index, ComponentType*> _byType;
};

}  // namespace ambient

// In the component's .cpp: registers its fields and methods with the type registry (as
// AMBIENT_REGISTER_TYPE does) and the component itself, so scene files can create it by name.
//   AMBIENT_REGISTER_COMPONENT(RadarData, [](auto& t) { t.Field("useFastSpatial",
//   &RadarData::useFastSpatial); });
#define AMBIENT_REGISTER_COMPONENT(Type, ...)                                    \
    AMBIENT_REGISTER_TYPE(Type, __VA_ARGS__);                                    \
    [[maybe_unused]] static const ::ambient::ComponentType& AMBIENT_DATA_CONCAT( \
        ambientComponent_, __LINE__) = ::ambient::ComponentRegistry::Instance().Register<Type>(#Type)
