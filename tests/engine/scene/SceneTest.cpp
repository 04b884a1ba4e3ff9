/*
 * Exercises the life of scene objects and components through a Runtime: hook order, activation,
 * destruction, messages, copying from templates and scene unloading. Recorder appends each hook it
 * receives to the global g_events, and the tests compare that list with the exact order they
 * expect, clearing it between steps. Adding a component or changing its active state runs hooks at
 * once, while Start, the updates, posted messages and deferred destruction wait for Frame. The
 * last test leaves scenes aside and checks the per-runtime context store.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/JsonMapper.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"
#include "tests/support/LogCapture.h"

using namespace ambient;

namespace {

std::vector<std::string> g_events;

// The tag is read when a hook runs, not when the component is added. A tag assigned after
// AddComponent on an active object therefore misses Awake and OnEnable, which are logged as "r",
// and shows only in later events.
struct Recorder : Component {
    AMBIENT_REFLECT(Recorder);
    std::string tag = "r";
    void Awake() override { g_events.push_back(tag + ".Awake"); }
    void OnEnable() override { g_events.push_back(tag + ".OnEnable"); }
    void Start() override { g_events.push_back(tag + ".Start"); }
    void FixedUpdate() override { g_events.push_back(tag + ".FixedUpdate"); }
    void Update() override { g_events.push_back(tag + ".Update"); }
    void LateUpdate() override { g_events.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { g_events.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_events.push_back(tag + ".OnDestroy"); }
};

struct Thrower : Component {
    void Update() override { throw std::runtime_error("boom"); }
};

struct Greeter : Component {
    AMBIENT_REFLECT(Greeter);
    std::string last;
    int calls = 0;
    void Hello(std::string_view text) {
        last = std::string(text);
        // Counted before the throw, so a call that fails still shows in calls.
        ++calls;
        if (text == "bad") throw std::runtime_error("bad text");
    }
};

AMBIENT_REGISTER_COMPONENT(Recorder, [](auto& t) { t.Field("tag", &Recorder::tag); });
AMBIENT_REGISTER_COMPONENT(Greeter, [](auto& t) { t.Method("Hello", &Greeter::Hello); });

struct Tail : Component {
    AMBIENT_REFLECT(Tail);
    Handle<SceneObject> fin;
    Handle<SceneObject> pond;
    std::vector<Handle<SceneObject>> bones;
};
AMBIENT_REGISTER_COMPONENT(Tail, [](auto& t) {
    t.Field("fin", &Tail::fin);
    t.Field("pond", &Tail::pond);
    t.Field("bones", &Tail::bones);
});

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_events.clear();
        // Runs before every test, so registering the same type under the same name again has to be
        // harmless when several tests share a process.
        ComponentRegistry::Instance().Register<Thrower>("Thrower");
    }
};

TEST_F(SceneTest, LifecycleAndFrameOrder) {
    Runtime rt;
    rt.GetClock().SetFixedDeltaTime(0.02f);
    SceneObject* o = rt.CreateObject("A");
    o->AddComponent<Recorder>();
    EXPECT_EQ(g_events, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    g_events.clear();
    rt.Frame(0.02f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
    g_events.clear();
    rt.Frame(0.05f);  // two fixed steps are due, with 0.01 s carried over
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"r.FixedUpdate", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
    g_events.clear();
    // The 0.01 s carried over plus this 0.01 s makes one full step of 0.02 s, so FixedUpdate runs
    // once.
    rt.Frame(0.01f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"r.FixedUpdate", "r.Update", "r.LateUpdate"}));
    g_events.clear();
    o->SetActive(false);
    // Adds no event, since the object is inactive, but the fixed step's time is still used up.
    // That is why the 0.001 s frame below has no FixedUpdate.
    rt.Frame(0.02f);
    o->SetActive(true);
    rt.Destroy(o);
    EXPECT_FALSE(o->IsDestroyed());  // deferred to the end of the frame
    rt.Frame(0.001f);
    // Start is missing because it ran in the first frame and enabling again does not repeat it.
    // The object marked for destruction still gets its Update and LateUpdate before OnDisable and
    // OnDestroy.
    EXPECT_EQ(g_events, (std::vector<std::string>{"r.OnDisable", "r.OnEnable", "r.Update", "r.LateUpdate",
                                                  "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(SceneTest, InactiveObjectsAwakeWhenFirstActivated) {
    Runtime rt;
    SceneObject* parent = rt.CreateObject("P");
    SceneObject* child = rt.CreateObject("C", parent);
    parent->SetActive(false);
    // The child is active itself but its parent is not, so Awake is held back until the whole
    // chain above it is active.
    auto* r = child->AddComponent<Recorder>();
    EXPECT_TRUE(g_events.empty());
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    r->SetEnabled(false);
    EXPECT_EQ(g_events.back(), "r.OnDisable");
    rt.Frame(0.016f);
    EXPECT_EQ(g_events.back(), "r.OnDisable");  // a disabled component neither starts nor updates
}

TEST_F(SceneTest, HandlesReadAsNoneAfterDestruction) {
    Runtime rt;
    SceneObject* o = rt.CreateObject("A");
    Handle<Recorder> h = o->AddComponent<Recorder>();
    Handle<SceneObject> ho = o;
    static Handle<Recorder> slot;  // a static slot outlives its owner
    // Assigned apart from the declaration because a static's initializer runs only once per
    // process; a repeated run of this test would otherwise start with an empty handle.
    slot = h;
    ASSERT_TRUE(h);
    rt.DestroyImmediate(o);
    EXPECT_FALSE(h);
    EXPECT_FALSE(ho);
    EXPECT_FALSE(slot);
    EXPECT_EQ(h.Get(), nullptr);
    rt.Frame(0.016f);  // memory is gone now; the handles must still say none
    EXPECT_FALSE(slot);
    EXPECT_EQ(rt.Find("A"), nullptr);
}

TEST_F(SceneTest, ExceptionInHookIsLoggedAndFrameGoesOn) {
    LogCapture log;
    Runtime rt;
    SceneObject* o = rt.CreateObject("Bad");
    // Added before the Recorder so that its exception comes first in the update pass and the
    // Recorder's later hooks prove the pass went on.
    o->AddComponent<Thrower>();
    o->AddComponent<Recorder>();
    rt.Frame(0.016f);
    EXPECT_TRUE(log.Contains("Exception in Thrower.Update on 'Bad': boom"));
    EXPECT_EQ(g_events.back(), "r.LateUpdate");
}

TEST_F(SceneTest, MessagesAreDeliveredBetweenFramesToRegisteredMethods) {
    LogCapture log;
    Runtime rt;
    SceneObject* o = rt.CreateObject("Target");
    auto* g = o->AddComponent<Greeter>();
    rt.PostMessage("Target", "Hello", "one");
    // Posting only queues the message; Hello runs inside the next Frame.
    EXPECT_EQ(g->calls, 0);
    rt.Frame(0.016f);
    EXPECT_EQ(g->last, "one");
    rt.PostMessage("Nobody", "Hello", "x");
    rt.PostMessage("Target", "Missing", "x");
    rt.PostMessage("Target", "Hello", "bad");
    rt.Frame(0.016f);
    // Counts "one" and "bad". The two undeliverable messages queued ahead of "bad" did not stop it
    // from arriving in the same frame.
    EXPECT_EQ(g->calls, 2);
    EXPECT_TRUE(log.Contains("no active object"));
    EXPECT_TRUE(log.Contains("no component takes it"));
    EXPECT_TRUE(log.Contains("Exception in Greeter.Hello on 'Target': bad text"));
}

TEST_F(SceneTest, InstantiateCopiesFieldsNamesAndPlacement) {
    Runtime rt;
    SceneObject* tmpl = rt.CreateTemplate("Fish");
    tmpl->GetTransform().SetLocalPosition(Vector3(1, 2, 3));
    auto* rec = tmpl->AddComponent<Recorder>();
    rec->tag = "copy";
    // A child created under a template becomes part of the template, with no separate call to mark
    // it.
    SceneObject* fin = rt.CreateObject("Fin", tmpl);
    EXPECT_TRUE(fin->IsTemplate());
    EXPECT_TRUE(g_events.empty());  // template components never run
    tmpl->SetLayer(8);
    fin->SetLayer(SceneObject::MAX_LAYER);
    {
        LogCapture log;
        // Both values lie just outside the range, -1 below 0 and 32 above 31. Each logs an error
        // and leaves the layer at 31, which the copy is checked for later.
        for (int bad : {-1, SceneObject::MAX_LAYER + 1}) fin->SetLayer(bad);
        EXPECT_EQ(log.Count(LogLevel::Error), 2u);
        EXPECT_TRUE(log.Contains("Fish/Fin: layer 32 is outside 0 to 31; keeping layer 31"));
    }

    SceneObject* parent = rt.CreateObject("Pond");
    parent->GetTransform().SetLocalPosition(Vector3(10, 0, 0));
    SceneObject* copy = rt.Instantiate(*tmpl, parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Fish(Clone)");
    EXPECT_EQ(copy->FindChild("Fin")->Name(), "Fin");
    // The copy keeps its local x of 1 under a parent at x 10, giving 11 in the world.
    EXPECT_FLOAT_EQ(copy->GetTransform().Position().x, 11.0f);
    EXPECT_EQ(copy->GetComponent<Recorder>()->tag, "copy");
    EXPECT_EQ(copy->Layer(), 8);
    EXPECT_EQ(copy->FindChild("Fin")->Layer(), SceneObject::MAX_LAYER);
    // The events carry "copy" and not the default "r", so fields are filled in before Awake runs.
    // Code in Awake can rely on the template's values.
    EXPECT_EQ(g_events, (std::vector<std::string>{"copy.Awake", "copy.OnEnable"}));
    EXPECT_EQ(rt.Find("Fish(Clone)"), copy);

    // References into the template point at the copy's own objects; others stay.
    auto* tail = tmpl->AddComponent<Tail>();
    tail->fin = fin;
    tail->pond = parent;
    // Covers handles inside a list, including one to the template's root: in the copy, bones[0]
    // must be the new Fin and bones[1] the new root itself.
    tail->bones = {fin, tmpl};
    tmpl->AddComponent<Thrower>()->SetEnabled(false);  // copied switched off, so it never throws
    SceneObject* second = rt.Instantiate(*tmpl);
    ASSERT_NE(second->GetComponent<Thrower>(), nullptr);
    EXPECT_FALSE(second->GetComponent<Thrower>()->Enabled());
    auto* copiedTail = second->GetComponent<Tail>();
    EXPECT_EQ(copiedTail->fin.Get(), second->FindChild("Fin"));
    EXPECT_EQ(copiedTail->pond.Get(), parent);
    ASSERT_EQ(copiedTail->bones.size(), 2u);
    EXPECT_EQ(copiedTail->bones[0].Get(), second->FindChild("Fin"));
    EXPECT_EQ(copiedTail->bones[1].Get(), second);
    // The second copy is a root object with a Fin of its own, so the path has to start at Pond to
    // name the first copy's child.
    EXPECT_EQ(rt.Find("Pond/Fish(Clone)/Fin"), copy->FindChild("Fin"));
}

TEST_F(SceneTest, SurvivorsOutliveSceneUnload) {
    Runtime rt;
    Scene* first = rt.ActiveScene();
    SceneObject* keep = rt.CreateObject("GameObject");
    // Takes the object out of the fate of the scene it was created in; without this call it would
    // go the way of "Gone" when that scene unloads.
    rt.DontDestroyOnLoad(keep);
    keep->AddComponent<Recorder>()->tag = "keep";
    SceneObject* gone = rt.CreateObject("Gone");
    gone->AddComponent<Recorder>()->tag = "gone";
    std::vector<std::string> unloaded;
    rt.sceneUnloaded.Add([&](Scene* s) { unloaded.push_back(s->Path()); });
    Scene& next = rt.CreateScene("next", "next");
    // The new scene is made active before the old one is unloaded, so the runtime has an active
    // scene throughout.
    rt.SetActiveScene(next);
    rt.UnloadScene(*first);
    // The handler reads the path from the Scene pointer, so the scene must still be readable while
    // sceneUnloaded is raised.
    EXPECT_EQ(unloaded, std::vector<std::string>{"Startup"});
    EXPECT_EQ(rt.Find("Gone"), nullptr);
    EXPECT_EQ(rt.Find("GameObject"), keep);
    EXPECT_EQ(g_events.back(), "gone.OnDestroy");
    EXPECT_EQ(rt.FindObjectsOfType<Recorder>().size(), 1u);
}

}  // namespace

namespace {
// Logs its id on destruction. The list is one static shared with CountedB, whose destructor runs
// this one too, so a single list shows the order across both types.
struct Counted {
    static inline std::vector<int> destroyed;
    int id = 0;
    ~Counted() { destroyed.push_back(id); }
};
struct CountedB : Counted {};
}  // namespace

TEST(RuntimeContextTest, OneValuePerTypeAndRuntimeDestroyedLastFirst) {
    Counted::destroyed.clear();
    {
        Runtime a;
        Runtime b;
        a.Context().Get<Counted>().id = 1;
        // CountedB gets its own value although it derives from Counted: the lookup goes by exact
        // type, and the id of 1 set above stays untouched.
        a.Context().Get<CountedB>().id = 2;
        b.Context().Get<Counted>().id = 3;
        EXPECT_EQ(a.Context().Get<Counted>().id, 1);
        // Find only looks and returns null for a type that Get has not yet created in that
        // runtime.
        EXPECT_EQ(b.Context().Find<CountedB>(), nullptr);
        EXPECT_EQ(&a.Context().Get<Counted>(), a.Context().Find<Counted>());
    }
    // Locals are destroyed in reverse order, so b goes first with 3. Then a destroys its values
    // from last created to first, 2 before 1.
    EXPECT_EQ(Counted::destroyed, (std::vector<int>{3, 2, 1}));
}
