/*
 * Implements an object's place in the hierarchy: its path, effective activity, components and
 * moves between parents. An object is active only when its own flag and those of its ancestors are
 * set, so switching or reparenting compares that result before and after, and tells the runtime
 * only when it flipped. Transform::SetParent calls OnParentChanging before it relinks and
 * OnParentChanged after; the two share _wasActiveBeforeReparent.
 */
#include "engine/scene/SceneObject.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

#include "engine/scene/Component.h"
#include "engine/scene/Runtime.h"

namespace ambient {

SceneObject::SceneObject(Runtime& runtime, std::string name)
    : _runtime(&runtime), _name(std::move(name)), _transform(*this) {}

SceneObject::~SceneObject() = default;

std::string SceneObject::Path() const {
    std::string path = _name;
    // Climbs from the object, so each ancestor's name goes in front: "cup" under "table" under
    // "room" gives "room/table/cup".
    for (Transform* t = _transform.Parent(); t; t = t->Parent())
        path = t->GetSceneObject().Name() + "/" + path;
    return path;
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > MAX_LAYER) {
        Log::Error(fmt::format("{}: layer {} is outside 0 to {}; keeping layer {}", Path(), layer, MAX_LAYER,
                               _layer));
        return;
    }
    _layer = layer;
}

bool SceneObject::ActiveInHierarchy() const {
    for (const Transform* t = &_transform; t; t = t->Parent())
        if (!t->GetSceneObject()._activeSelf) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (active == _activeSelf || IsDestroyed()) return;
    // Read before the flag is written. Under an inactive parent the result is false both before
    // and after, so the runtime hears nothing though the flag has changed.
    const bool was = ActiveInHierarchy();
    _activeSelf = active;
    const bool now = ActiveInHierarchy();
    if (was != now && !_template) _runtime->OnHierarchyActiveChanged(*this, now);
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->_owner = this;
    _components.push_back(std::move(component));
    if (!_template) _runtime->Register(*raw);
    return raw;
}

bool SceneObject::VisitComponentsInChildren(bool includeInactive, void* context,
                                            Component::Visitor visit) const {
    if (!includeInactive && !ActiveInHierarchy()) return false;
    // Own components come before the children's, and a visitor that returns true ends the whole
    // walk, the callers' loops included.
    for (auto& c : _components)
        if (!c->IsDestroyed() && visit(context, *c)) return true;
    for (Transform* child : _transform.Children())
        if (child->GetSceneObject().VisitComponentsInChildren(includeInactive, context, visit)) return true;
    return false;
}

void SceneObject::OnParentChanging(SceneObject* newParent) {
    _wasActiveBeforeReparent = ActiveInHierarchy();
    // The old parent is still linked here, so a null parent means the object is leaving the root
    // level.
    if (!_transform.Parent()) _runtime->RemoveRoot(*this);
}

void SceneObject::OnParentChanged() {
    if (Transform* p = _transform.Parent()) {
        SceneObject& parent = p->GetSceneObject();
        if (parent._scene != _scene && !_template) {
            // The object moves with its new parent's scene, children included.
            std::vector<Transform*> stack{&_transform};
            while (!stack.empty()) {
                Transform* t = stack.back();
                stack.pop_back();
                t->GetSceneObject()._scene = parent._scene;
                for (Transform* c : t->Children()) stack.push_back(c);
            }
        }
    } else {
        _runtime->AddRoot(*this);
    }
    const bool now = ActiveInHierarchy();
    if (now != _wasActiveBeforeReparent && !_template) _runtime->OnHierarchyActiveChanged(*this, now);
}

}  // namespace ambient
