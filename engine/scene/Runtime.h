#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldLimitWarnings.h"
#include "engine/scene/RuntimeContext.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneReferenceResolver.h"

namespace ambient {

// Owns the scene objects and runs the frame:
//   host messages → fixed steps (FixedUpdate, then the physics step and its contact notifications)
//   → Update → routines → LateUpdate → rendering → end-of-frame routines → deferred destruction.
// Everything runs on the thread that calls Frame; PostMessage is the one call safe from any thread.
class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime whose objects scene code is working with, on this thread: the one running a frame
    // or a hook, or inside a CurrentScope; otherwise the most recently created one that still exists.
    // The clock (Time) and the random generator (Random) read the current runtime's.
    static Runtime* Current();

    // Makes a runtime current on this thread until the scope ends (hosts wrap each call into a
    // runtime with one, so its state is the one read and written).
    class CurrentScope {
    public:
        explicit CurrentScope(Runtime& runtime);
        ~CurrentScope();
        CurrentScope(const CurrentScope&) = delete;
        CurrentScope& operator=(const CurrentScope&) = delete;

    private:
        Runtime* _previous;
    };

    Clock& GetClock() { return _clock; }
    const Clock& GetClock() const { return _clock; }
    RoutineScheduler& Routines() { return _routines; }
    // This runtime's state of the engine-wide random generator.
    const Random::State& RandomState() const { return _random; }
    // Per-runtime state of the modules built on the scene layer.
    RuntimeContext& Context() { return _context; }
    // The field-limit warnings written since the last scene load (each is written once).
    FieldLimitWarnings& LimitWarnings() { return _limitWarnings; }

    // ---- objects ----
    // A new object in the active scene (or under `parent`, in the parent's scene).
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    SceneObject* CreateObjectInScene(std::string name, Scene& scene);
    // A template object: outside every scene, its components never run.
    SceneObject* CreateTemplate(std::string name);
    // A copy of `original` and its children; named "<name>(Clone)"; placed relative to `parent` as
    // the original is relative to its own parent. The copy is active when the original is.
    SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    SceneObject* Instantiate(const SceneObject& original, const Vector3& position, const Quaternion& rotation,
                             SceneObject* parent = nullptr);
    // Destroyed at the end of the frame.
    void Destroy(SceneObject* object);
    void Destroy(Component* component);
    // Destroyed now: hooks run, handles read as none; memory is freed at the end of the frame.
    void DestroyImmediate(SceneObject* object);
    void DestroyImmediate(Component* component);
    // The object (a root) survives scene loads.
    void DontDestroyOnLoad(SceneObject* object);

    // The first active object with this name, in creation order.
    SceneObject* Find(std::string_view name) const;
    SceneObject* FindIncludingInactive(std::string_view name) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : _components)
            if (c && !c->IsDestroyed() && (includeInactive || c->IsActiveAndEnabled()))
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        FindObjectsOfType(out, includeInactive);
        return out;
    }
    // The same into `out` (cleared first), which keeps its storage: for per-step callers.
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        for (Component* c : _components)
            if (c && !c->IsDestroyed() && (includeInactive || c->IsActiveAndEnabled()))
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    // Every live object in scenes (not templates), in creation order.
    void ForEachObject(const std::function<void(SceneObject&)>& fn) const;

    // ---- scenes ----
    Scene& CreateScene(std::string path, std::string name);
    Scene* ActiveScene() const { return _activeScene; }
    void SetActiveScene(Scene& scene);
    // Destroys every object of the scene now (OnDisable, OnDestroy) and forgets the scene.
    void UnloadScene(Scene& scene);
    std::vector<Scene*> LoadedScenes() const;
    Scene& SurvivorScene() { return *_survivors; }

    // Raised by scene management.
    Event<Scene*, Scene*> activeSceneChanged;
    Event<Scene*> sceneLoaded;
    Event<Scene*> sceneUnloaded;

    // While a batch is open, new components are not awoken; closing the batch awakes them in order.
    // Scene loading fills every field first, then opens the objects.
    void BeginAwakeBatch();
    void EndAwakeBatch();

    // ---- host messages ----
    // Queued; delivered at the start of the next frame to `method` of the components on the first
    // active object named `target`.
    void PostMessage(std::string target, std::string method, std::string text);
    // Input queued outside this runtime (a host layer's own queue), delivered right after the queued
    // messages.
    void SetMessagePump(std::function<void()> pump) { _messagePump = std::move(pump); }
    // Delivers one message now; false when no object or method took it.
    bool DeliverMessage(std::string_view target, std::string_view method, std::string_view text);

    // ---- frame ----
    // Durations are doubles so that a week of 1/60 s frames adds up to exactly a week.
    void Frame(double dt);
    void SetPhysicsStep(std::function<void(float)> step) { _physicsStep = std::move(step); }
    void SetRenderHook(std::function<void()> render) { _render = std::move(render); }
    // Around the render hook: `show` gets the fraction of a fixed step that scene time has run past
    // the last step and may pose objects for drawing; `restore` puts them back before anything else
    // runs, so scripts and the next step never see the drawn poses.
    void SetRenderPoseHooks(std::function<void(float)> show, std::function<void()> restore) {
        _showPoses = std::move(show);
        _restorePoses = std::move(restore);
    }
    bool InFrame() const { return _inFrame; }

    // Logs an exception escaping a hook as an error naming the component and its object.
    void ReportException(const Component* component, std::string_view hook, std::exception_ptr e) const;

private:
    friend class SceneObject;
    friend class Component;

    SceneObject* NewObject(std::string name, Scene* scene, bool isTemplate);
    void Register(Component& c);
    void Awaken(Component& c);
    void ActivateComponents(SceneObject& o);
    void OnHierarchyActiveChanged(SceneObject& o, bool nowActive);
    void Enable(Component& c);
    void Disable(Component& c);
    void DestroyNow(Component& c);
    void DestroyNow(SceneObject& o);
    void DestroyTree(SceneObject& o, bool parentGoing);
    // Runs a hook; a failure escaping it is logged and the caller goes on.
    template <class F>
    void Guarded(Component& c, std::string_view hook, F&& call);
    void RunPendingStarts();
    template <class Hook>
    void ForEachRunning(const std::vector<Component*>& list, Hook hook, std::string_view name);
    void DeliverQueuedMessages();
    void EndOfFrameCleanup();
    void RemoveRoot(SceneObject& o);
    void AddRoot(SceneObject& o);
    SceneObject* Clone(const SceneObject& original, SceneObject* parent, Scene* scene, bool top,
                       CloneMap& map);

    // Makes `runtime` (or none) current on this thread: its clock and random state with it.
    static void MakeCurrent(Runtime* runtime);

    Clock _clock;
    Random::State _random = Random::Seeded(0);
    FieldLimitWarnings _limitWarnings;
    RuntimeContext _context;  // cleared after the objects are gone, so their hooks may still use it
    RoutineScheduler _routines;
    // All in creation order. Destroyed entries stay (marked destroyed) until the end of the frame,
    // when one pass drops them all: destroying is then constant time, not a search per object.
    std::vector<std::unique_ptr<SceneObject>> _objects;
    std::vector<Component*> _components;
    std::vector<Component*> _fixedUpdaters;  // the components that have each per-frame hook
    std::vector<Component*> _updaters;
    std::vector<Component*> _lateUpdaters;
    std::vector<Component*> _pendingStart;
    std::vector<Component*> _pendingAwake;
    std::vector<std::unique_ptr<Component>> _deadComponents;  // destroyed alone; freed at the frame end
    bool _destroyedSinceCleanup = false;
    std::vector<std::shared_ptr<ObjectLife>> _destroyQueue;
    std::vector<std::unique_ptr<Scene>> _scenes;
    Scene* _survivors = nullptr;
    Scene* _activeScene = nullptr;
    int _nextSceneHandle = 1;
    int _awakeBatch = 0;
    std::vector<Transform*> _activationWalk;  // children still to visit, of every level of a walk
    bool _inFrame = false;

    struct Message {
        std::string target, method, text;
    };
    std::mutex _messageMutex;
    std::deque<Message> _messages;
    std::vector<Message> _delivering;

    std::function<void()> _messagePump;
    std::function<void(float)> _physicsStep;
    std::function<void()> _render;
    std::function<void(float)> _showPoses;
    std::function<void()> _restorePoses;
    Runtime* _previousCurrent = nullptr;
};

}  // namespace ambient
