/*
 * Ties a component to its owning scene object and runtime: lookups are forwarded to the owner,
 * changes of the enabled flag to the runtime, and routines to its scheduler with the component's
 * address as their owner key. That key is how StopAllRoutines finds them.
 */
#include "engine/scene/Component.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"

namespace ambient {

Transform& Component::GetTransform() const {
    return _owner->GetTransform();
}
Runtime& Component::GetRuntime() const {
    return _owner->GetRuntime();
}
const std::string& Component::Name() const {
    return _owner->Name();
}

void Component::VisitComponents(bool children, bool includeInactive, void* context, Visitor visit) const {
    if (children) {
        _owner->VisitComponentsInChildren(includeInactive, context, visit);
        return;
    }
    // The walk ends as soon as the visitor returns true.
    for (auto& c : _owner->Components())
        if (!c->IsDestroyed() && visit(context, *c)) return;
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && _awoken && !IsDestroyed() && _owner && !_owner->_template &&
           _owner->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled || IsDestroyed()) return;
    _enabled = enabled;
    // Before the component is awake, or on a template, only the flag changes. Enabling under an
    // inactive owner also stops at the flag, while disabling reaches the runtime either way.
    if (!_owner || _owner->_template || !_awoken) return;
    if (enabled && _owner->ActiveInHierarchy())
        GetRuntime().Enable(*this);
    else if (!enabled)
        GetRuntime().Disable(*this);
}

std::string_view Component::TypeName() const {
    if (const ComponentType* t = ComponentRegistry::Instance().Find(*this)) return t->name;
    return typeid(*this).name();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // A refused routine never runs: its frame is destroyed with the parameter, and the caller gets
    // an empty handle that reads as not running.
    if (IsDestroyed() || !_owner || !_owner->ActiveInHierarchy()) return RoutineHandle();
    return GetRuntime().Routines().Start(std::move(routine), this);
}

void Component::StopRoutine(const RoutineHandle& handle) {
    GetRuntime().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    GetRuntime().Routines().StopAll(this);
}

}  // namespace ambient
