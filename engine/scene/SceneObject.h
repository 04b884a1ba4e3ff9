#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace ambient {

class Component;
class Runtime;
class Scene;

// A named node of a scene: active flag, transform and components. Created and destroyed through the
// Runtime. A template is a scene object outside every scene: its components never run, and copies of
// it are made with Runtime::Instantiate.
class SceneObject : public Object {
public:
    ~SceneObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    // "parent/child" path from the root, for messages.
    std::string Path() const;

    // Which cameras draw the object's renderers: a camera draws layer n when bit n of its culling
    // mask is set. Layers run 0 to MAX_LAYER; 0, the default, is drawn by every camera left at its
    // default mask.
    static constexpr int MAX_LAYER = 31;
    int Layer() const { return _layer; }
    // A layer outside 0 to MAX_LAYER is logged and the object keeps its layer.
    void SetLayer(int layer);

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    Scene* GetScene() const { return _scene; }
    Runtime& GetRuntime() const { return *_runtime; }
    bool IsTemplate() const { return _template; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        raw->_frameHooks = FrameHooksOf<T>();
        AddComponent(std::move(c));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> component);

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // The first live component of type T (or implementing T).
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : _components)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    // This object first, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitComponentsInChildren(includeInactive, &found,
                                  [](void* out, Component& c) { return Component::Take<T>(out, c); });
        return found;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        GetComponents(out);
        for (Transform* child : _transform.Children())
            child->GetSceneObject().GetComponentsInChildren(out, includeInactive);
    }

    SceneObject* FindChild(std::string_view nameOrPath) const {
        Transform* t = _transform.Find(nameOrPath);
        return t ? &t->GetSceneObject() : nullptr;
    }

    SceneObject(Runtime& runtime, std::string name);  // through Runtime::CreateObject

    // Component::VisitComponents over this object and its descendants; true when visit took one.
    bool VisitComponentsInChildren(bool includeInactive, void* context, Component::Visitor visit) const;

private:
    friend class Runtime;
    friend class Component;
    friend class Transform;
    friend class Scene;
    static constexpr std::size_t NOT_A_ROOT = static_cast<std::size_t>(-1);
    void OnParentChanging(SceneObject* newParent);
    void OnParentChanged();
    bool _wasActiveBeforeReparent = false;

    Runtime* _runtime;
    std::string _name;
    bool _activeSelf = true;
    int _layer = 0;
    bool _template = false;
    bool _surviveLoads = false;
    Scene* _scene = nullptr;
    std::size_t _rootIndex = NOT_A_ROOT;  // place in the scene's root list
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
};

}  // namespace ambient
