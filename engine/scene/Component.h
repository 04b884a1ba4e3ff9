#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"

namespace ambient {

class Runtime;
class SceneObject;
class Transform;

// The per-frame hooks a component type overrides; the runtime calls each hook only on the
// components that have it.
namespace FrameHooks {
constexpr std::uint8_t FIXED_UPDATE = 1;
constexpr std::uint8_t UPDATE = 2;
constexpr std::uint8_t LATE_UPDATE = 4;
constexpr std::uint8_t ALL = 7;
constexpr std::uint8_t UNKNOWN = 0x80;  // not known from the static type: looked up, or all
}  // namespace FrameHooks

// Base of everything attached to a scene object. The runtime calls the hooks in this order:
// Awake (created, or first activated) → OnEnable → Start (once, before the first frame) →
// FixedUpdate / Update / LateUpdate → OnDisable → OnDestroy. OnValidate runs after tuning edits.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;
    // Copies of templates are made through the type registry: a new component, then each registered
    // field copied. No component writes its own copy.
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& GetSceneObject() const { return *_owner; }
    Transform& GetTransform() const;
    Runtime& GetRuntime() const;
    const std::string& Name() const;  // the scene object's name

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // The name the type was registered under (for logs and scene files).
    std::string_view TypeName() const;

    // The first live component of type T (or implementing T) on this object.
    template <class T>
    T* GetComponent() const {
        T* found = nullptr;
        VisitComponents(false, false, &found, [](void* out, Component& c) { return Take<T>(out, c); });
        return found;
    }
    // This object first, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitComponents(true, includeInactive, &found,
                        [](void* out, Component& c) { return Take<T>(out, c); });
        return found;
    }

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnValidate() {}

    bool HasAwoken() const { return _awoken; }
    bool HasStarted() const { return _started; }

    // Calls visit(context, c) for each live component of this object (and, with `children`, of
    // its descendants depth first, inactive ones with includeInactive) until it returns true.
    using Visitor = bool (*)(void* context, Component& c);
    void VisitComponents(bool children, bool includeInactive, void* context, Visitor visit) const;

private:
    friend class SceneObject;
    friend class Runtime;
    template <class T>
    static bool Take(void* out, Component& c) {
        if (auto* t = dynamic_cast<T*>(&c)) {
            *static_cast<T**>(out) = t;
            return true;
        }
        return false;
    }

    SceneObject* _owner = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false;  // OnEnable ran and OnDisable has not
    bool _startQueued = false;
    std::uint8_t _frameHooks = FrameHooks::UNKNOWN;
};

// A hook is overridden when T's name for it is no longer Component's own member.
template <class T>
constexpr std::uint8_t FrameHooksOf() {
    using Base = void (Component::*)();
    return (std::is_same_v<decltype(&T::FixedUpdate), Base> ? 0 : FrameHooks::FIXED_UPDATE) |
           (std::is_same_v<decltype(&T::Update), Base> ? 0 : FrameHooks::UPDATE) |
           (std::is_same_v<decltype(&T::LateUpdate), Base> ? 0 : FrameHooks::LATE_UPDATE);
}

}  // namespace ambient
