/*
 * Owns the objects, scenes and component lists of one running world and drives their lifecycle.
 * Register puts a component in the lists for the hooks it overrides, and Frame then runs messages,
 * starts, fixed steps, updates, routines, drawing and cleanup in that order. Hooks go through
 * Guarded, which makes this runtime current and logs what they throw. The lists hold raw pointers,
 * so destroying only marks and detaches; memory is freed in EndOfFrameCleanup, once the lists have
 * dropped the dead entries, or in the destructor.
 */
#include "engine/scene/Runtime.h"

#include <algorithm>
#include <mutex>

#include <fmt/format.h>

#include "engine/core/FieldLimits.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"

namespace ambient {

namespace {
// Each thread has its own current runtime.
thread_local Runtime* g_current = nullptr;

// Every live runtime, for handing "most recently created" on when one in the middle goes.
std::mutex g_liveMutex;
std::vector<Runtime*> g_live;

std::string DescribeException(std::exception_ptr e) {
    try {
        // Rethrowing is how the type behind an exception_ptr is found.
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "unknown exception";
    }
}
}  // namespace

Runtime* Runtime::Current() {
    return g_current;
}

// Switches the clock, random source and routine pool together with the pointer, so a hook does not
// mix the state of two runtimes. The old value is not kept here; callers that must return to it
// save g_current first.
void Runtime::MakeCurrent(Runtime* runtime) {
    g_current = runtime;
    Time::SetCurrent(runtime ? &runtime->_clock : nullptr);
    Random::SetCurrent(runtime ? &runtime->_random : nullptr);
    // Routine frames made while a runtime is current (in its frames, hooks and scopes) come from
    // its own pool; with none current, from the heap.
    RoutinePool::SetCurrent(runtime ? &runtime->_routines.Pool() : nullptr);
}

// Scopes nest because each one remembers what it replaced. They must end in reverse order, on the
// thread that opened them.
Runtime::CurrentScope::CurrentScope(Runtime& runtime) : _previous(g_current) {
    MakeCurrent(&runtime);
}
Runtime::CurrentScope::~CurrentScope() {
    MakeCurrent(_previous);
}

Runtime::Runtime() {
    {
        std::lock_guard lock(g_liveMutex);
        // The destructor hands "current" back along this chain.
        _previousCurrent = g_current;
        g_live.push_back(this);
    }
    MakeCurrent(this);
    SetFieldLimitFilter(&FieldLimitWarnings::FirstForCurrentRuntime);
    // The survivors' scene has handle 0. UnloadScene and SetActiveScene ignore it, and
    // LoadedScenes leaves it out.
    _scenes.push_back(std::make_unique<Scene>(0, "DontDestroyOnLoad", "DontDestroyOnLoad"));
    _survivors = _scenes.back().get();
    _activeScene = &CreateScene("Startup", "Startup");
    // The owner comes back as a void pointer, so it must have gone in as a Component*; a pointer
    // to another base or derived type would make this cast wrong.
    _routines.SetFailureHandler([this](const void* owner, std::exception_ptr e) {
        ReportException(static_cast<const Component*>(owner), "routine", e);
    });
}

Runtime::~Runtime() {
    // What is current afterwards: as before, unless it was this one (then what was before it).
    Runtime* outer = g_current == this ? nullptr : g_current;
    const bool wasCurrent = g_current == this;
    // Destruction hooks (a radar owner telling the host it goes) run with this runtime current.
    MakeCurrent(this);
    // Routines stop before any object goes, so none is resumed on a half-destroyed owner.
    _routines.StopEverything();
    // Destruction hooks still run for what is left, survivors last.
    for (auto& s : _scenes)
        if (s.get() != _survivors) {
            // A copy of the list, since each DestroyNow takes its root out of the scene.
            auto roots = s->RootObjects();
            for (SceneObject* o : roots) DestroyNow(*o);
        }
    {
        auto roots = _survivors->RootObjects();
        for (SceneObject* o : roots) DestroyNow(*o);
    }
    // Templates are in no scene's root list, so the loops above miss them. The index and the fresh
    // size allow for hooks that create objects.
    for (size_t i = 0; i < _objects.size(); ++i)
        if (_objects[i]->_template) DestroyNow(*_objects[i]);
    _deadComponents.clear();
    _objects.clear();
    // Cleared after the objects are freed, so component destructors can still reach the
    // per-runtime state.
    _context.Clear();
    {
        std::lock_guard lock(g_liveMutex);
        // With A, B and C made in that order, destroying B changes C's predecessor from B to A, so
        // C later hands back to A.
        std::erase(g_live, this);
        // Whoever was made after this one falls back to what was current before it.
        for (Runtime* r : g_live)
            if (r->_previousCurrent == this) r->_previousCurrent = _previousCurrent;
        // Read under the lock, because another runtime's destructor may rewrite this field.
        if (wasCurrent) outer = _previousCurrent;
    }
    MakeCurrent(outer);
}

void Runtime::ReportException(const Component* component, std::string_view hook, std::exception_ptr e) const {
    if (component) {
        Log::Error(fmt::format("Exception in {}.{} on '{}': {}", component->TypeName(), hook,
                               component->GetSceneObject().Path(), DescribeException(e)));
    } else {
        Log::Error(fmt::format("Exception in {}: {}", hook, DescribeException(e)));
    }
}

// ---------------------------------------------------------------- objects

template <class F>
void Runtime::Guarded(Component& c, std::string_view hook, F&& call) {
    // Hooks may run outside a frame (an object created or destroyed by a host call, a test); they
    // still read and write their own runtime's state.
    Runtime* const previous = g_current;
    if (previous != this) MakeCurrent(this);
    try {
        call();
    } catch (...) {
        // The exception stops here, so one failing hook neither ends the pass over the other
        // components nor skips the restore below.
        ReportException(&c, hook, std::current_exception());
    }
    if (previous != this) MakeCurrent(previous);
}

SceneObject* Runtime::NewObject(std::string name, Scene* scene, bool isTemplate) {
    auto o = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
    SceneObject* raw = o.get();
    raw->_template = isTemplate;
    // A template has no scene and is not added as a root. Other new objects start as roots, and
    // CreateObject or Clone gives them a parent afterwards.
    raw->_scene = isTemplate ? nullptr : scene;
    _objects.push_back(std::move(o));
    if (!isTemplate) AddRoot(*raw);
    return raw;
}

SceneObject* Runtime::CreateObject(std::string name, SceneObject* parent) {
    const bool isTemplate = parent && parent->_template;
    Scene* scene = parent ? parent->_scene : _activeScene;
    // Unloading the last ordinary scene leaves no active one, so an object made then needs a scene
    // of its own.
    if (!scene && !isTemplate) scene = &CreateScene("Untitled", "Untitled");
    SceneObject* o = NewObject(std::move(name), scene, isTemplate);
    if (parent) o->_transform.SetParent(&parent->_transform, false);
    return o;
}

SceneObject* Runtime::CreateObjectInScene(std::string name, Scene& scene) {
    return NewObject(std::move(name), &scene, false);
}

SceneObject* Runtime::CreateTemplate(std::string name) {
    return NewObject(std::move(name), nullptr, true);
}

void Runtime::AddRoot(SceneObject& o) {
    // The scene pointer decides which root list is used, so it must be set before this call.
    if (o._scene && !o.IsDestroyed()) o._scene->AddRoot(o);
}

void Runtime::RemoveRoot(SceneObject& o) {
    if (o._scene) o._scene->RemoveRoot(o);
}

void Runtime::Register(Component& c) {
    _components.push_back(&c);
    if (c._frameHooks == FrameHooks::UNKNOWN) {
        const ComponentType* type = ComponentRegistry::Instance().Find(c);
        // An unregistered type is put in all three lists: it may get empty calls, but no override
        // is missed.
        c._frameHooks = type ? type->frameHooks : FrameHooks::ALL;
    }
    // The value is a bit mask: 5 is FIXED_UPDATE (1) plus LATE_UPDATE (4), so such a component
    // joins two of the three lists.
    if (c._frameHooks & FrameHooks::FIXED_UPDATE) _fixedUpdaters.push_back(&c);
    if (c._frameHooks & FrameHooks::UPDATE) _updaters.push_back(&c);
    if (c._frameHooks & FrameHooks::LATE_UPDATE) _lateUpdaters.push_back(&c);
    // Inside a batch, waking waits until the whole copy is built and its handles are remapped.
    if (_awakeBatch > 0) {
        _pendingAwake.push_back(&c);
        return;
    }
    // A component on an inactive object is awoken later, by OnHierarchyActiveChanged.
    if (c._owner->ActiveInHierarchy()) Awaken(c);
}

void Runtime::Awaken(Component& c) {
    if (c._awoken || c.IsDestroyed()) return;
    // Set before the call, so a hook that toggles its own object cannot run Awake twice.
    c._awoken = true;
    Guarded(c, "Awake", [&] { c.Awake(); });
    // Awake may have destroyed or disabled the component or deactivated its object, so everything
    // is checked again.
    if (!c.IsDestroyed() && c._enabled && c._owner->ActiveInHierarchy()) Enable(c);
}

void Runtime::Enable(Component& c) {
    if (c._enabledCalled || c.IsDestroyed()) return;
    c._enabledCalled = true;
    Guarded(c, "OnEnable", [&] { c.OnEnable(); });
    // Start is queued once. If the component is disabled when its turn comes, RunPendingStarts
    // clears the flag and the next Enable queues it again.
    if (!c._started && !c._startQueued && !c.IsDestroyed()) {
        c._startQueued = true;
        _pendingStart.push_back(&c);
    }
}

void Runtime::Disable(Component& c) {
    // OnDisable runs only after an OnEnable, so repeated calls do nothing. The flag drops before
    // the hook, which keeps a hook that destroys its own component from coming back in.
    if (!c._enabledCalled) return;
    c._enabledCalled = false;
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
}

void Runtime::OnHierarchyActiveChanged(SceneObject& o, bool nowActive) {
    if (o.IsDestroyed()) return;
    // Walked by index because a hook may add components and move the list's storage.
    for (size_t i = 0; i < o._components.size(); ++i) {
        Component& c = *o._components[i];
        if (c.IsDestroyed()) continue;
        if (nowActive) {
            if (_awakeBatch > 0 && !c._awoken) continue;  // awoken when the batch closes
            if (!c._awoken)
                Awaken(c);
            else if (c._enabled)
                Enable(c);
        } else {
            Disable(c);
            // Disable alone leaves routines running; they stop here because the whole object went
            // inactive.
            _routines.StopAll(&c);
        }
    }
    // Children whose own flag is off do not change. The hooks may reparent, so the children of the
    // moment are walked from a list that every level of the walk shares (by index: deeper levels
    // append to it) and that keeps its room from one activation to the next.
    const size_t first = _activationWalk.size();
    const auto& children = o._transform.Children();
    _activationWalk.insert(_activationWalk.end(), children.begin(), children.end());
    const size_t last = _activationWalk.size();
    for (size_t i = first; i < last; ++i) {
        SceneObject& child = _activationWalk[i]->GetSceneObject();
        if (child._activeSelf) OnHierarchyActiveChanged(child, nowActive);
    }
    // With two children, this level uses slots 0 and 1. A child with three of its own appends
    // slots 2 to 4 and cuts back to 2 before this loop goes on.
    _activationWalk.resize(first);
}

void Runtime::BeginAwakeBatch() {
    ++_awakeBatch;
}

void Runtime::EndAwakeBatch() {
    // Batches nest, and only the outermost end wakes anything. An end without a begin is ignored.
    if (_awakeBatch == 0 || --_awakeBatch > 0) return;
    // Moved out first, since an Awake may instantiate more and fill the member list again while
    // this loop runs.
    auto pending = std::move(_pendingAwake);
    _pendingAwake.clear();
    // Components copied into a template were queued too, and this test keeps them asleep. Inactive
    // ones wait for their first activation.
    for (Component* c : pending)
        if (!c->IsDestroyed() && !c->_owner->_template && c->_owner->ActiveInHierarchy()) Awaken(*c);
}

// Copies one object, then its children, and records each original with its copy in `map`. Only the
// top copy is renamed: "Tile" with a child "Leaf" gives "Tile(Clone)" and "Leaf".
SceneObject* Runtime::Clone(const SceneObject& original, SceneObject* parent, Scene* scene, bool top,
                            CloneMap& map) {
    // A copy made under a template is part of that template: its components do not run either.
    SceneObject* o =
        NewObject(top ? original._name + "(Clone)" : original._name, scene, parent && parent->_template);
    o->_activeSelf = original._activeSelf;
    o->_layer = original._layer;
    map.emplace_back(&original, o);
    // Before any component is added, so that taking the parent runs no hook.
    if (parent) o->_transform.SetParent(&parent->_transform, false);
    const Transform& from = original._transform;
    o->_transform.SetLocalPose(from.LocalPosition(), from.LocalRotation(), from.LocalScale());
    const ComponentRegistry& registry = ComponentRegistry::Instance();
    for (auto& c : original._components) {
        if (c->IsDestroyed()) continue;
        const ComponentType* type = registry.Find(*c);
        std::unique_ptr<Component> copy = type && type->copy ? type->copy(*c) : nullptr;
        if (!copy) {
            Log::Warning(fmt::format("Instantiate '{}': component {} cannot be copied", original.Path(),
                                     c->TypeName()));
            continue;
        }
        // A new component starts enabled, so the original's flag is carried over by hand.
        copy->_enabled = c->_enabled;
        // Recorded before ownership moves to the object on the next line.
        map.emplace_back(c.get(), copy.get());
        o->AddComponent(std::move(copy));
    }
    for (Transform* child : original._transform.Children())
        if (!child->GetSceneObject().IsDestroyed()) Clone(child->GetSceneObject(), o, scene, false, map);
    return o;
}

// Works in two steps inside one awake batch: the whole tree is copied, then handles are remapped.
// A field may name an object that is copied later, so remapping during the copy would miss it.
SceneObject* Runtime::Instantiate(const SceneObject& original, SceneObject* parent) {
    if (original.IsDestroyed()) return nullptr;
    Scene* scene = parent ? parent->_scene : _activeScene;
    CloneMap map;
    BeginAwakeBatch();
    SceneObject* copy =
        Clone(original, parent && !parent->IsDestroyed() ? parent : nullptr, scene, true, map);
    const ComponentRegistry& registry = ComponentRegistry::Instance();
    // Entries for scene objects fail the cast and are passed over. Handles to anything outside the
    // copied tree keep their target.
    for (auto& [from, to] : map)
        if (auto* c = dynamic_cast<Component*>(to))
            if (const ComponentType* type = registry.Find(*c); type && type->remap) type->remap(*c, map);
    EndAwakeBatch();
    return copy;
}

SceneObject* Runtime::Instantiate(const SceneObject& original, const Vector3& position,
                                  const Quaternion& rotation, SceneObject* parent) {
    // The outer batch delays Awake until the pose is set: the inner Instantiate only lowers the
    // count from 2 to 1.
    BeginAwakeBatch();
    SceneObject* copy = Instantiate(original, parent);
    if (copy) {
        copy->_transform.SetPosition(position);
        copy->_transform.SetRotation(rotation);
    }
    EndAwakeBatch();
    return copy;
}

// Takes effect in EndOfFrameCleanup; until then the object stays live. The queue holds the shared
// life record, not a pointer, so an entry stays readable even if its object is freed first.
void Runtime::Destroy(SceneObject* object) {
    if (object && !object->IsDestroyed()) _destroyQueue.push_back(object->Life());
}

void Runtime::Destroy(Component* component) {
    if (component && !component->IsDestroyed()) _destroyQueue.push_back(component->Life());
}

// Runs the hooks and marks the tree now, but its memory stays until cleanup.
void Runtime::DestroyImmediate(SceneObject* object) {
    if (object) DestroyNow(*object);
}

void Runtime::DestroyImmediate(Component* component) {
    if (component) DestroyNow(*component);
}

void Runtime::DestroyNow(Component& c) {
    if (c.IsDestroyed()) return;
    Disable(c);
    // A component that never awoke gets no OnDestroy.
    if (c._awoken) {
        Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
    }
    // After the hook, so routines that OnDestroy started are stopped too.
    _routines.StopAll(&c);
    c.MarkDestroyed();
    _destroyedSinceCleanup = true;
    // Alone (not with its object): the component leaves its object now, its memory at the frame end.
    SceneObject& owner = *c._owner;
    if (!owner.IsDestroyed()) {
        auto& list = owner._components;
        for (auto i = list.begin(); i != list.end(); ++i)
            if (i->get() == &c) {
                // Only ownership moves, not the component, so raw pointers to it in the update
                // lists stay valid until cleanup drops them.
                _deadComponents.push_back(std::move(*i));
                list.erase(i);
                break;
            }
    }
}

void Runtime::DestroyNow(SceneObject& o) {
    DestroyTree(o, false);
}

// A child whose parent goes too stays in the parent's list: both are freed together, and leaving
// one by one would search the list once per child.
void Runtime::DestroyTree(SceneObject& o, bool parentGoing) {
    if (o.IsDestroyed()) return;
    // Components first, so their hooks still see the whole hierarchy.
    for (size_t i = 0; i < o._components.size(); ++i) {
        Component& c = *o._components[i];
        if (c.IsDestroyed()) continue;
        Disable(c);
    }
    // A second pass, so every component of the object has been disabled before the first OnDestroy
    // runs.
    for (size_t i = 0; i < o._components.size(); ++i) {
        Component& c = *o._components[i];
        if (c.IsDestroyed()) continue;
        if (c._awoken) {
            Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
        }
        _routines.StopAll(&c);
    }
    // Copied, because hooks further down may change the child list.
    auto children = o._transform.Children();
    for (Transform* t : children) DestroyTree(t->GetSceneObject(), true);
    // Marked after the children, so their hooks still see a live parent.
    o.MarkDestroyed();
    _destroyedSinceCleanup = true;
    for (auto& c : o._components)
        if (!c->IsDestroyed()) c->MarkDestroyed();
    // Destroying B in A > B > C detaches B from A, while C stays in B's list.
    if (!o._transform._parent)
        RemoveRoot(o);
    else if (!parentGoing)
        o._transform.DetachFromParent();
}

void Runtime::DontDestroyOnLoad(SceneObject* object) {
    if (!object || object->IsDestroyed() || object->_template) return;
    // Scenes list roots only, so naming a child moves its whole hierarchy.
    SceneObject* root = &object->_transform.Root().GetSceneObject();
    if (root->_scene == _survivors) return;
    // Must come before `_scene` changes below, since RemoveRoot uses it to find the list to leave.
    RemoveRoot(*root);
    std::vector<Transform*> stack{&root->_transform};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->GetSceneObject()._scene = _survivors;
        t->GetSceneObject()._surviveLoads = true;
        for (Transform* c : t->Children()) stack.push_back(c);
    }
    AddRoot(*root);
}

// Searches in creation order, so the oldest active match wins. A name with a slash is compared
// with the full path, any other with the object's own name.
SceneObject* Runtime::Find(std::string_view name) const {
    const bool path = name.find('/') != std::string_view::npos;
    for (auto& o : _objects)
        if (o && !o->IsDestroyed() && !o->_template && (path ? o->Path() == name : o->_name == name) &&
            o->ActiveInHierarchy())
            return o.get();
    return nullptr;
}

SceneObject* Runtime::FindIncludingInactive(std::string_view name) const {
    for (auto& o : _objects)
        if (o && !o->IsDestroyed() && !o->_template && o->_name == name) return o.get();
    return nullptr;
}

void Runtime::ForEachObject(const std::function<void(SceneObject&)>& fn) const {
    // By index with a fresh size, so `fn` may create objects, and these are visited as well.
    for (size_t i = 0; i < _objects.size(); ++i) {
        SceneObject* o = _objects[i].get();
        if (o && !o->IsDestroyed() && !o->_template) fn(*o);
    }
}

// ---------------------------------------------------------------- scenes

Scene& Runtime::CreateScene(std::string path, std::string name) {
    _scenes.push_back(std::make_unique<Scene>(_nextSceneHandle++, std::move(path), std::move(name)));
    return *_scenes.back();
}

void Runtime::SetActiveScene(Scene& scene) {
    if (&scene == _activeScene || &scene == _survivors) return;
    Scene* old = _activeScene;
    _activeScene = &scene;
    // The old scene is null if the last one was unloaded before.
    activeSceneChanged.Invoke(old, &scene);
}

void Runtime::UnloadScene(Scene& scene) {
    if (&scene == _survivors) return;
    auto roots = scene.RootObjects();
    for (SceneObject* o : roots) DestroyNow(*o);
    scene._loaded = false;
    // Looked up only after the hooks have run, since they may have added or removed scenes and
    // made an earlier iterator invalid.
    auto it = std::find_if(_scenes.begin(), _scenes.end(), [&](auto& s) { return s.get() == &scene; });
    if (it == _scenes.end()) return;
    // Kept alive to the end of the method, so sceneUnloaded listeners get a valid pointer; they
    // must not keep it.
    std::unique_ptr<Scene> dead = std::move(*it);
    _scenes.erase(it);
    if (_activeScene == &scene) {
        _activeScene = nullptr;
        for (auto& s : _scenes)
            if (s.get() != _survivors) {
                _activeScene = s.get();
                break;
            }
    }
    sceneUnloaded.Invoke(dead.get());
}

std::vector<Scene*> Runtime::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : _scenes)
        if (s.get() != _survivors) out.push_back(s.get());
    return out;
}

// ---------------------------------------------------------------- messages

void Runtime::PostMessage(std::string target, std::string method, std::string text) {
    // Posting only queues under the lock; the message is delivered at the start of a frame.
    std::lock_guard lock(_messageMutex);
    _messages.push_back(Message{std::move(target), std::move(method), std::move(text)});
}

bool Runtime::DeliverMessage(std::string_view target, std::string_view method, std::string_view text) {
    SceneObject* o = Find(target);
    if (!o) {
        Log::Warning(fmt::format("Message {} to '{}': no active object of that name", method, target));
        return false;
    }
    const ComponentRegistry& registry = ComponentRegistry::Instance();
    bool delivered = false;
    for (size_t i = 0; i < o->_components.size(); ++i) {
        Component* c = o->_components[i].get();
        if (c->IsDestroyed()) continue;
        const ComponentType* type = registry.Find(*c);
        if (!type || !type->info || !type->info->FindMethod(method)) continue;
        // Set before the call, so a method that throws still counts as delivered. Every live
        // component with the method gets the message.
        delivered = true;
        Guarded(*c, method, [&] { type->info->Invoke(type->self(*c), method, text); });
    }
    if (!delivered) Log::Warning(fmt::format("Message {} to '{}': no component takes it", method, target));
    return delivered;
}

void Runtime::DeliverQueuedMessages() {
    {
        // The lock is held only while the queue is moved out, so a handler may post; its message
        // waits for the next delivery.
        std::lock_guard lock(_messageMutex);
        _delivering.clear();
        while (!_messages.empty()) {
            _delivering.push_back(std::move(_messages.front()));
            _messages.pop_front();
        }
    }
    for (Message& m : _delivering) DeliverMessage(m.target, m.method, m.text);
    _delivering.clear();
    if (_messagePump) _messagePump();
}

// ---------------------------------------------------------------- frame

void Runtime::RunPendingStarts() {
    // Repeats until nothing is queued, so components that a Start creates or enables are started
    // in the same call.
    while (!_pendingStart.empty()) {
        auto batch = std::move(_pendingStart);
        _pendingStart.clear();
        for (Component* c : batch) {
            if (c->IsDestroyed()) continue;
            c->_startQueued = false;
            if (c->_started || !c->IsActiveAndEnabled()) continue;
            c->_started = true;
            Guarded(*c, "Start", [&] { c->Start(); });
        }
    }
}

template <class Hook>
void Runtime::ForEachRunning(const std::vector<Component*>& list, Hook hook, std::string_view name) {
    // Components created during the pass run from the next one.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        // No frame hook runs before Start. A component created during Update therefore gets its
        // first one after a later RunPendingStarts.
        if (!c->_started || !c->IsActiveAndEnabled()) continue;
        Guarded(*c, name, [&] { hook(*c); });
    }
}

void Runtime::Frame(double dt) {
    CurrentScope scope(*this);
    _inFrame = true;
    _clock.BeginFrame(dt);
    // Set before any hook, so routines started by messages or Start already see this frame's time.
    _routines.SetClock(_clock.FrameCount(), _clock.Now());

    // Messages go first, so that components they create can start in this same frame.
    DeliverQueuedMessages();
    RunPendingStarts();

    // May be 0, in which case the frame has no FixedUpdate, or several when the frame was long.
    const int steps = _clock.FixedStepsDue();
    for (int i = 0; i < steps; ++i) {
        _clock.BeginFixedStep();
        // Forces added by the fixed-step hooks act in this same physics step.
        ForEachRunning(
            _fixedUpdaters, [](Component& c) { c.FixedUpdate(); }, "FixedUpdate");
        if (_physicsStep) _physicsStep(_clock.FixedDeltaTime());
        _clock.EndFixedStep();
        // Components made in a fixed step start before the next step and before Update.
        RunPendingStarts();
    }

    ForEachRunning(
        _updaters, [](Component& c) { c.Update(); }, "Update");
    // Between the two passes, so LateUpdate sees what the routines changed.
    _routines.ResumeFrame();
    ForEachRunning(
        _lateUpdaters, [](Component& c) { c.LateUpdate(); }, "LateUpdate");
    if (_render) {
        if (_showPoses) _showPoses(static_cast<float>(_clock.FixedStepFraction()));
        // Put back even when drawing fails, so the frame goes on with the physics poses.
        struct Restore {
            const std::function<void()>& restore;
            ~Restore() {
                if (restore) restore();
            }
        } restore{_restorePoses};
        _render();
    }
    // Runs with the physics poses restored and before cleanup, so these routines can still use
    // objects queued for destruction.
    _routines.ResumeEndOfFrame();
    EndOfFrameCleanup();
    _inFrame = false;
}

void Runtime::EndOfFrameCleanup() {
    // Destroying may queue more (a destruction hook calling Destroy); those go too.
    for (size_t i = 0; i < _destroyQueue.size(); ++i) {
        // A copy, because a hook that queues more may move the vector's storage.
        std::shared_ptr<ObjectLife> life = _destroyQueue[i];
        // Skips an entry queued twice or already destroyed along with its parent.
        if (life->destroyed || !life->object) continue;
        if (auto* c = dynamic_cast<Component*>(life->object))
            DestroyNow(*c);
        else if (auto* o = dynamic_cast<SceneObject*>(life->object))
            DestroyNow(*o);
    }
    _destroyQueue.clear();
    // DestroyImmediate sets this flag too, so frames without any destruction skip the list scans.
    if (!_destroyedSinceCleanup) return;
    _destroyedSinceCleanup = false;
    // Every list drops what was destroyed before any of it is freed.
    auto destroyed = [](const Component* c) { return c->IsDestroyed(); };
    // The test reads the component itself, so this must run while the dead ones are still
    // allocated.
    for (auto* list :
         {&_components, &_fixedUpdaters, &_updaters, &_lateUpdaters, &_pendingStart, &_pendingAwake})
        std::erase_if(*list, destroyed);
    _deadComponents.clear();
    // Freeing an object also frees the components still in its list.
    std::erase_if(_objects, [](const std::unique_ptr<SceneObject>& o) { return o->IsDestroyed(); });
}

}  // namespace ambient
