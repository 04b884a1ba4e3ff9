/*
 * Tests package and scene loading end to end: archives are written to a temporary folder, loaded
 * through PackageManager and SceneManager, and judged by the objects, errors and log lines that
 * result. Small components such as Probe are registered during static initialisation, so the JSON
 * below can name them and they can record what the loader did to them. A typical test takes
 * GoodEntries, swaps entries with With, writes the file with Write, and polls the operation with
 * Wait, which runs the runtime one frame at a time. A package must be loaded before its scenes can
 * be. Probe's static members outlive a single test, so their state has to be kept in mind when
 * tests are added.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "PackageFixtures.h"
#include "engine/core/FieldLimits.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/package/Package.h"
#include "engine/package/PackageBuilder.h"
#include "engine/package/PackageChecker.h"
#include "engine/package/PackageLoadOperation.h"
#include "engine/package/PackageManager.h"
#include "engine/package/SceneManager.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ReferenceCodecs.h"
#include "engine/scene/Runtime.h"
#include "tests/support/LogCapture.h"

namespace ambient {
namespace {

// The record type behind the "Fast" asset. OnValidate raises Count to at least 1, which lets a
// test see that the hook ran on loaded data: a stored -4 must come out as 1. MaxSpeed is not held.
struct ProbeSettings {
    float MaxSpeed = 2.0f;
    int Count = 3;
    void OnValidate() { Count = std::max(Count, 1); }
};
AMBIENT_DECLARE_TYPE(ProbeSettings);
// These strings are the keys used in the record's JSON, so renaming one here means changing FAST
// and the bad-record case as well.
AMBIENT_REGISTER_TYPE(ProbeSettings, [](auto& t) {
    t.Field("MaxSpeed", &ProbeSettings::MaxSpeed);
    t.Field("Count", &ProbeSettings::Count);
});

// Records what it was given and what the lifecycle did to it.
struct Probe : Component {
    // Constructions minus destructions, counting probes in templates and in the package's dry run
    // as well as those in scenes. Tests compare it with an exact number to prove that a failed
    // load left nothing behind.
    static inline int live = 0;
    // Names in the order in which OnDestroy ran. Tests compare the whole list, so the order
    // matters as much as the contents.
    static inline std::vector<std::string> destroyed;
    Probe() { ++live; }
    ~Probe() override { --live; }

    // The defaults differ from the values FIRST gives to Root (1 against 4.5, 0 against 7, false
    // against true), so a field the loader skipped cannot pass for a loaded one.
    float _speed = 1.0f;
    int _count = 0;
    bool _flag = false;
    std::string _label;
    Handle<SceneObject> _target;
    Handle<Probe> _peer;
    // Shared ownership keeps the record alive after its package is unloaded, and lets two probes
    // that name the same asset be compared by pointer.
    std::shared_ptr<ProbeSettings> _settings;
    // Refers to the template itself, not to a copy, so it goes empty when the package is unloaded
    // together with its objects.
    Handle<SceneObject> _prefab;
    // No test data uses a speed of -1, so finding it here means Awake did not run.
    float speedSeenInAwake = -1.0f;
    bool peerSeenInAwake = false;

    // Takes a snapshot instead of asserting, so a test can check later that fields and references
    // were already in place when Awake was called.
    void Awake() override {
        speedSeenInAwake = _speed;
        peerSeenInAwake = static_cast<bool>(_peer);
    }
    void OnDestroy() override { destroyed.push_back(Name()); }
    // Lifts negative counts to 0 and leaves the rest alone: -3 becomes 0 and 7 stays 7.
    void OnValidate() override { _count = std::max(_count, 0); }
};
AMBIENT_DECLARE_TYPE(Probe);
// The loader accepts these names and no others for a Probe: "_sped" in the bad scenes must be
// refused as an unknown field.
AMBIENT_REGISTER_TYPE(Probe, [](auto& t) {
    t.Field("_speed", &Probe::_speed);
    t.Field("_count", &Probe::_count);
    t.Field("_flag", &Probe::_flag);
    t.Field("_label", &Probe::_label);
    t.Field("_target", &Probe::_target);
    t.Field("_peer", &Probe::_peer);
    t.Field("_settings", &Probe::_settings);
    t.Field("_prefab", &Probe::_prefab);
});

// Throws when made for the n-th time from now (the package check makes one too).
struct ThrowsWhenMade : Component {
    // Set to 1, the next construction throws; set to 2, the first one passes and the second
    // throws. Left at 0 it drops to -1 and nothing is thrown. Because the package check constructs
    // one as well, 2 is the value that lets a package load and then makes its scene fail.
    static inline int countdown = 0;
    ThrowsWhenMade() {
        if (--countdown == 0) throw std::runtime_error("no radar here");
    }
};

// Throws later than ThrowsWhenMade: the object already exists by then, so the loader is expected
// to report the error and carry on.
struct ThrowsInAwake : Component {
    void Awake() override { throw std::runtime_error("awake failed"); }
};

// Holds its scale as the tile components hold their package values.
struct HeldScale : Component {
    float _scale = 1.0f;
    // Values beyond one million either way are pulled back to the limit with a warning, so 3e38
    // ends as 1e6 and -3e38 as -1e6.
    void Awake() override { _scale = LimitMagnitude("HeldScale", "_scale", _scale, 1e6f); }
};
AMBIENT_DECLARE_TYPE(HeldScale);
AMBIENT_REGISTER_TYPE(HeldScale, [](auto& t) { t.Field("_scale", &HeldScale::_scale); });

// The initialiser exists for its side effect: it enters the components under the names that scene
// JSON uses in "type". Loader, further down, is not listed, because the test adds it by its C++
// type and no JSON names it.
const bool registered = [] {
    ComponentRegistry::Instance().Register<Probe>("Probe");
    ComponentRegistry::Instance().Register<HeldScale>("HeldScale");
    ComponentRegistry::Instance().Register<ThrowsWhenMade>("ThrowsWhenMade");
    ComponentRegistry::Instance().Register<ThrowsInAwake>("ThrowsInAwake");
    TypeOf<Probe>();
    return true;
}();

// Scenes and templates refer to assets by the "name" given here, not by the entry path. The order
// counts too, since the round trip test expects scene paths and asset names in the order listed.
const char* MANIFEST = R"({
  "name": "test",
  "scenes": ["scenes/First.json", "scenes/Second.json"],
  "assets": [
    {"name": "Fast", "kind": "record", "type": "ProbeSettings", "entry": "records/fast.json"},
    {"name": "Spinner", "kind": "template", "entry": "templates/spinner.json"},
    {"name": "Dot", "kind": "texture", "entry": "textures/dot.png"}
  ]
})";

// Covers the reference forms in one scene: a plain path, an object with a component, a record
// asset and a template. Root's "_peer" names Other, which comes later in the file, and "_target"
// names an inactive child, so neither file order nor the active flag may stop a reference from
// being made. A single number for "scale" applies to all three axes.
const char* FIRST = R"({
  "objects": [
    {
      "name": "Root",
      "transform": {"position": [1, 2, 3], "scale": 2},
      "components": [{"type": "Probe", "fields": {
        "_speed": 4.5, "_count": 7, "_flag": true, "_label": "root",
        "_target": "Root/Child", "_peer": {"object": "Other", "component": "Probe"},
        "_settings": {"asset": "Fast"},
        "_prefab": {"template": "Spinner"}}}],
      "children": [{"name": "Child", "active": false, "transform": {"position": [0, 1, 0]}}]
    },
    {"name": "Other", "components": [{"type": "Probe", "fields": {"_settings": {"asset": "Fast"}}}]},
    {"template": "Spinner", "name": "Spinner A", "transform": {"position": [5, 0, 0]}}
  ]
})";

// Its probe has no "fields" at all, which must load and leave the defaults.
const char* SECOND = R"({"objects": [{"name": "Second", "components": [{"type": "Probe"}]}]})";
const char* SPINNER =
    R"({"name": "Spinner", "components": [{"type": "Probe", "fields": {"_label": "spin", "_speed": 9}}]})";
const char* FAST = R"({"MaxSpeed": 12.5, "Count": 4})";

using Entries = std::vector<std::pair<std::string, std::string>>;

Entries GoodEntries() {
    return {{"manifest.json", MANIFEST},    {"scenes/First.json", FIRST},
            {"scenes/Second.json", SECOND}, {"templates/spinner.json", SPINNER},
            {"records/fast.json", FAST},    {"textures/dot.png", fixtures::ToString(fixtures::Png(2, 2))}};
}

// Works on its own copy, so the caller's list is untouched. A known name has its text replaced in
// place and keeps its position; an unknown one is appended. Calls can therefore be nested without
// creating a duplicate entry.
Entries With(Entries e, const std::string& name, const std::string& text) {
    for (auto& [n, t] : e)
        if (n == name) {
            t = text;
            return e;
        }
    e.emplace_back(name, text);
    return e;
}

// The good package with a second template, "Twin".
Entries TwinEntries() {
    std::string manifest = MANIFEST;
    // Must match the line in MANIFEST character for character, comma included. Otherwise find
    // returns npos and the new asset is inserted at a meaningless position.
    const std::string spinner =
        R"({"name": "Spinner", "kind": "template", "entry": "templates/spinner.json"},)";
    manifest.insert(manifest.find(spinner) + spinner.size(),
                    R"({"name": "Twin", "kind": "template", "entry": "templates/twin.json"},)");
    return With(With(GoodEntries(), "manifest.json", manifest), "templates/twin.json", R"({"name": "Twin"})");
}

// Gives each test a fresh runtime with its managers, its own folder and a log capture. Write goes
// through the real PackageBuilder and suits sound archives with bad content; WriteBytes stores raw
// bytes and suits archives that are broken themselves.
class PackageLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Probe::destroyed.clear();
        // The folder carries the test's name, so tests of this fixture running at the same time in
        // separate processes do not overwrite each other's packages.
        _dir = std::filesystem::temp_directory_path() /
               ("ambient-loader-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(_dir);
    }
    void TearDown() override { std::filesystem::remove_all(_dir); }

    std::string Write(const std::string& name, const Entries& entries) {
        PackageBuilder b;
        for (auto& [n, t] : entries) b.AddText(n, t);
        const auto path = (_dir / name).string();
        b.Write(path);
        return path;
    }
    std::string WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const auto path = (_dir / name).string();
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before its path is handed to the loader.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }

    // Waits as the main thread would: polling once per frame.
    template <class Op>
    void Wait(const std::shared_ptr<Op>& op) {
        // The limit keeps a stuck load from hanging the run: 2000 rounds with a sleep of 1 ms give
        // at least two seconds. An operation that is already done costs no frame.
        for (int i = 0; i < 2000 && !op->IsDone(); ++i) {
            runtime.Frame(0.02f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A fatal assertion leaves only this helper, not the test that called it, so callers still
        // check the operation or the package themselves.
        ASSERT_TRUE(op->IsDone());
    }

    // Gives a null pointer when the load fails, which callers test for. Tests that need the error
    // text keep the operation themselves instead.
    std::shared_ptr<Package> Load(const std::string& path) {
        auto op = packages.LoadFromFileAsync(path);
        Wait(op);
        return op->GetPackage();
    }

    // Used to show that a failed load or a check leaves no objects in the runtime.
    int SceneObjectCount() {
        int n = 0;
        runtime.ForEachObject([&](SceneObject&) { ++n; });
        return n;
    }

    // The declaration order matters: packages is built on runtime and scenes on packages, and
    // destruction runs the other way round, so neither manager outlives what it refers to.
    Runtime runtime;
    PackageManager packages{runtime};
    SceneManager scenes{packages};
    std::filesystem::path _dir;
    LogCapture _log;
};

// Follows the good package from file to live objects: first what the package reports, then Root's
// transform and children, then the fields, references, shared record and template copy.
TEST_F(PackageLoaderTest, RoundTripFindsObjectsFieldsAndReferences) {
    auto package = Load(Write("test.ambpkg", GoodEntries()));
    ASSERT_TRUE(package);
    EXPECT_EQ(package->Name(), "test");
    EXPECT_EQ(package->GetAllScenePaths(),
              (std::vector<std::string>{"scenes/First.json", "scenes/Second.json"}));
    EXPECT_EQ(package->GetAllAssetNames(), (std::vector<std::string>{"Fast", "Spinner", "Dot"}));
    ASSERT_EQ(packages.GetAllLoadedPackages().size(), 1u);
    const TextureData* dot = package->Content()->FindTexture("Dot");
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->image.width, 2u);

    auto op = scenes.LoadSceneAsync("scenes/First.json");
    Wait(op);
    ASSERT_FALSE(op->Failed()) << op->Error();
    ASSERT_TRUE(op->GetScene());
    EXPECT_EQ(scenes.GetActiveScene(), op->GetScene());
    // The scene's name is the file name without folder and extension: "scenes/First.json" becomes
    // "First".
    EXPECT_EQ(op->GetScene()->Name(), "First");

    SceneObject* root = runtime.Find("Root");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetScene(), op->GetScene());
    EXPECT_FLOAT_EQ(root->GetTransform().LocalPosition().y, 2.0f);
    EXPECT_FLOAT_EQ(root->GetTransform().LocalScale().z, 2.0f);
    // FindChild also returns inactive children, unlike runtime.Find two lines below, so this is
    // how the test reaches Child.
    SceneObject* child = root->FindChild("Child");
    ASSERT_TRUE(child);
    EXPECT_FALSE(child->ActiveSelf());
    EXPECT_EQ(runtime.Find("Child"), nullptr) << "inactive objects are not found";

    auto* probe = root->GetComponent<Probe>();
    ASSERT_TRUE(probe);
    EXPECT_FLOAT_EQ(probe->_speed, 4.5f);
    EXPECT_EQ(probe->_count, 7);
    EXPECT_TRUE(probe->_flag);
    EXPECT_EQ(probe->_label, "root");
    // The path "Root/Child" resolves although Child is inactive, so references do not follow the
    // same rule as runtime.Find.
    EXPECT_EQ(probe->_target.Get(), child);
    SceneObject* other = runtime.Find("Other");
    ASSERT_TRUE(other);
    EXPECT_EQ(probe->_peer.Get(), other->GetComponent<Probe>());
    EXPECT_FLOAT_EQ(probe->speedSeenInAwake, 4.5f) << "fields are filled before Awake";
    EXPECT_TRUE(probe->peerSeenInAwake) << "references are made before Awake";

    ASSERT_TRUE(probe->_settings);
    EXPECT_FLOAT_EQ(probe->_settings->MaxSpeed, 12.5f);
    // Compares the pointers, not the contents: two equal copies of the record would fail here.
    EXPECT_EQ(probe->_settings, other->GetComponent<Probe>()->_settings) << "one record shared by name";

    // The template and its copy must stay distinct objects. The handle field leads to the
    // template, while the scene entry made a copy with its own name and position that still
    // carries the template's "spin" label and speed of 9.
    SceneObject* spinnerTemplate = package->Template("Spinner");
    ASSERT_TRUE(spinnerTemplate);
    EXPECT_TRUE(spinnerTemplate->IsTemplate());
    EXPECT_EQ(probe->_prefab.Get(), spinnerTemplate);
    SceneObject* copy = runtime.Find("Spinner A");
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->IsTemplate());
    EXPECT_FLOAT_EQ(copy->GetTransform().LocalPosition().x, 5.0f);
    ASSERT_TRUE(copy->GetComponent<Probe>());
    EXPECT_EQ(copy->GetComponent<Probe>()->_label, "spin");
    EXPECT_FLOAT_EQ(copy->GetComponent<Probe>()->speedSeenInAwake, 9.0f);
}

// Both limits are inclusive, so exactly 1e6 and -1e6 must load. The quaternion (0, 0, 3, 4) has
// length 5 and is divided down to (0, 0, 0.6, 0.8).
TEST_F(PackageLoaderTest, TransformsAtTheRangesEdgeLoadAndQuaternionsAreMadeUnit) {
    Entries e = With(GoodEntries(), "scenes/First.json", R"({"objects": [
      {"name": "Edge", "transform": {"position": [1e6, -1e6, 0], "scale": [1e6, -1e6, 0],
                                     "rotation": [0, 0, 1e6]}},
      {"name": "Long", "transform": {"rotation": [0, 0, 3, 4]}},
      {"name": "Unit", "transform": {"rotation": [0, 0.6, 0, 0.8]}}]})");
    ASSERT_TRUE(Load(Write("edge.ambpkg", e)));
    auto op = scenes.LoadSceneAsync("scenes/First.json");
    Wait(op);
    ASSERT_FALSE(op->Failed()) << op->Error();
    const Transform& edge = runtime.Find("Edge")->GetTransform();
    EXPECT_EQ(edge.LocalPosition().y, -1e6f);
    EXPECT_EQ(edge.LocalScale().x, 1e6f);
    const Quaternion q = runtime.Find("Long")->GetTransform().LocalRotation();
    EXPECT_FLOAT_EQ(q.z, 0.6f);
    EXPECT_FLOAT_EQ(q.w, 0.8f);
    const Quaternion u = runtime.Find("Unit")->GetTransform().LocalRotation();
    // An exact comparison on purpose: 0.36 + 0.64 is already length 1, and dividing again could
    // change the last bit.
    EXPECT_EQ(u.y, 0.6f) << "a unit quaternion is kept as written";
    EXPECT_EQ(u.w, 0.8f);
}

// Layers are the object's own: a template's copy keeps the template's layers, and a layer given
// with the instance changes the copy's root alone.
TEST_F(PackageLoaderTest, LayersLoadAndTemplateCopiesKeepThemUnlessTheInstanceGivesOne) {
    Entries e = With(GoodEntries(), "templates/spinner.json",
                     R"({"name": "Spinner", "layer": 5, "children": [{"name": "Arm", "layer": 6}]})");
    // "Whole" shows that 4.0 counts as a whole number, while 1.5 is refused among the bad scenes.
    // "Moved" gives layer 0 outright, which must replace the template's 5 and not be taken for a
    // missing value.
    e = With(e, "scenes/First.json", R"({"objects": [
      {"name": "Unset", "children": [{"name": "Top", "layer": 31}]},
      {"name": "Whole", "layer": 4.0},
      {"template": "Spinner", "name": "Kept"},
      {"template": "Spinner", "name": "Moved", "layer": 0}]})");
    ASSERT_TRUE(Load(Write("layers.ambpkg", e)));
    auto op = scenes.LoadSceneAsync("scenes/First.json");
    Wait(op);
    ASSERT_FALSE(op->Failed()) << op->Error();
    const std::vector<std::pair<const char*, int>> expected = {
        {"Unset", 0},    {"Unset/Top", 31}, {"Whole", 4},    {"Kept", 5},
        {"Kept/Arm", 6}, {"Moved", 0},      {"Moved/Arm", 6}};
    // Arm keeps layer 6 under both copies, which shows that the instance's layer does not spread
    // to children. "Unset" falls back to 0 even though its child has a layer.
    for (const auto& [path, layer] : expected) {
        SceneObject* o = runtime.Find(path);
        ASSERT_TRUE(o) << path;
        EXPECT_EQ(o->Layer(), layer) << path;
    }
}

TEST_F(PackageLoaderTest, EditHookClampsHoldForLoadedRecordsAndComponents) {
    // Out-of-range values that an edit would have clamped: a shared record, an inline record, a
    // component's own field.
    Entries e = With(GoodEntries(), "records/fast.json", R"({"MaxSpeed": 1, "Count": -4})");
    // The first probe takes the record by asset name, the second writes it directly inside the
    // field. Both ways must run the record's hook: Count -4 and Count -9 both end as 1, and the
    // component's own "_count" of -3 ends as 0.
    e = With(e, "scenes/Second.json", R"({"objects": [
        {"name": "Shared", "components": [{"type": "Probe", "fields": {"_count": -3, "_settings": {"asset": "Fast"}}}]},
        {"name": "Inline", "components": [{"type": "Probe", "fields": {"_settings": {"Count": -9}}}]}]})");
    ASSERT_TRUE(Load(Write("clamps.ambpkg", e)));
    auto op = scenes.LoadSceneAsync("scenes/Second.json");
    Wait(op);
    ASSERT_FALSE(op->Failed()) << op->Error();
    auto* shared = runtime.Find("Shared")->GetComponent<Probe>();
    auto* inline_ = runtime.Find("Inline")->GetComponent<Probe>();
    EXPECT_EQ(shared->_count, 0);
    ASSERT_TRUE(shared->_settings && inline_->_settings);
    EXPECT_EQ(shared->_settings->Count, 1);
    EXPECT_EQ(inline_->_settings->Count, 1);
}

// Fixes the order of a scene change: the active scene switches first, then the old one is
// unloaded, then the new one is reported as loaded. Code listening to these events can depend on
// that order.
TEST_F(PackageLoaderTest, SceneLoadsReplaceEachOtherWithEventsAndDestroyHooks) {
    ASSERT_TRUE(Load(Write("test.ambpkg", GoodEntries())));
    std::vector<std::string> events;
    runtime.activeSceneChanged.Add([&](Scene* from, Scene* to) {
        events.push_back("active " + (from ? from->Name() : std::string("-")) + " -> " + to->Name());
    });
    runtime.sceneUnloaded.Add([&](Scene* s) { events.push_back("unloaded " + s->Name()); });
    runtime.sceneLoaded.Add([&](Scene* s) { events.push_back("loaded " + s->Name()); });

    // Survivor carries a Probe so that destroying it would show up in the destroyed list. Its
    // absence from both lists below, together with the two lookups, proves that it outlived the
    // changes.
    SceneObject* survivor = runtime.CreateObject("Survivor");
    survivor->AddComponent<Probe>();
    runtime.DontDestroyOnLoad(survivor);

    Wait(scenes.LoadSceneAsync("scenes/First.json"));
    Wait(scenes.LoadSceneAsync("scenes/Second.json"));
    EXPECT_EQ(runtime.Find("Root"), nullptr);
    EXPECT_TRUE(runtime.Find("Second"));
    EXPECT_EQ(runtime.Find("Survivor"), survivor);
    // OnDestroy runs in the order the objects appear in the scene file, and the template's own
    // probe is not among them.
    EXPECT_EQ(Probe::destroyed, (std::vector<std::string>{"Root", "Other", "Spinner A"}));

    Probe::destroyed.clear();
    // The empty scene loads although the manifest does not list it, and it still replaces the
    // current scene with the full set of events.
    auto empty = scenes.LoadSceneAsync(std::string(SceneManager::EMPTY_SCENE_PATH));
    Wait(empty);
    EXPECT_FALSE(empty->Failed());
    EXPECT_EQ(Probe::destroyed, (std::vector<std::string>{"Second"}));
    EXPECT_EQ(runtime.LoadedScenes().size(), 1u);
    EXPECT_EQ(runtime.Find("Survivor"), survivor);

    EXPECT_EQ(events,
              (std::vector<std::string>{"active Startup -> First", "unloaded Startup", "loaded First",
                                        "active First -> Second", "unloaded First", "loaded Second",
                                        "active Second -> Empty", "unloaded Second", "loaded Empty"}));
}

// One bad number in a template is carried by all its copies; a wall of a hundred tiles warned a
// hundred times. Each warning comes once per scene load, every copy's value is still held, and
// another field's or value's warning is its own.
TEST_F(PackageLoaderTest, AHeldTemplateFieldWarnsOncePerLoad) {
    std::string manifest = MANIFEST;
    const std::string spinner =
        R"({"name": "Spinner", "kind": "template", "entry": "templates/spinner.json"},)";
    manifest.insert(manifest.find(spinner) + spinner.size(),
                    R"({"name": "Tile", "kind": "template", "entry": "templates/tile.json"},)");
    // Three copies of Tile share one value of 3e38, and "Odd" has its own of -3e38. That makes
    // four components to hold but only two different warnings.
    const Entries entries =
        With(With(With(GoodEntries(), "manifest.json", manifest), "templates/tile.json",
                  R"({"name": "Tile", "components": [{"type": "HeldScale", "fields": {"_scale": 3e38}}]})"),
             "scenes/Second.json",
             R"({"objects": [{"template": "Tile"}, {"template": "Tile"}, {"template": "Tile"},
                {"name": "Odd", "components": [{"type": "HeldScale", "fields": {"_scale": -3e38}}]}]})");
    ASSERT_TRUE(Load(Write("test.ambpkg", entries)));
    // The expected lines spell out the exact wording, so a change to the text or number format of
    // the warning has to be repeated here.
    const char* high = "HeldScale: _scale 3e+38 is outside -1e+06 to 1e+06; keeping 1e+06";
    const char* low = "HeldScale: _scale -3e+38 is outside -1e+06 to 1e+06; keeping -1e+06";
    // The log keeps its lines between rounds, so each count must equal the round number: 1 after
    // the first load and 2 after the second. A count stuck at 1 would mean that the suppression
    // outlived its load.
    for (int load = 1; load <= 2; ++load) {
        auto op = scenes.LoadSceneAsync("scenes/Second.json");
        Wait(op);
        ASSERT_FALSE(op->Failed()) << op->Error();
        int copies = 0;
        runtime.ForEachObject([&](SceneObject& o) {
            if (auto* h = o.GetComponent<HeldScale>()) {
                EXPECT_EQ(std::fabs(h->_scale), 1e6f) << o.Name();
                ++copies;
            }
        });
        // Three tiles and Odd. The template itself is not visited, or the count would be 5.
        EXPECT_EQ(copies, 4);
        EXPECT_EQ(_log.Count(high), size_t(load));
        EXPECT_EQ(_log.Count(low), size_t(load));
    }
}

// Runs the same file twice, first keeping the package's objects and then destroying them. The
// second round also proves that an unloaded package gives its name free again.
TEST_F(PackageLoaderTest, UnloadWithAndWithoutObjects) {
    const std::string path = Write("test.ambpkg", GoodEntries());
    for (bool withObjects : {false, true}) {
        SCOPED_TRACE(withObjects ? "with objects" : "without objects");
        auto package = Load(path);
        ASSERT_TRUE(package) << "the same package loads again once unloaded";
        Wait(scenes.LoadSceneAsync("scenes/First.json"));
        // A handle, not a plain pointer, because the template may be destroyed below and the
        // handle can then still be asked whether its object exists.
        Handle<SceneObject> spinner(package->Template("Spinner"));
        auto settings = runtime.Find("Root")->GetComponent<Probe>()->_settings;
        ASSERT_TRUE(spinner);

        package->Unload(withObjects);
        EXPECT_FALSE(package->IsLoaded());
        EXPECT_TRUE(packages.GetAllLoadedPackages().empty());
        EXPECT_EQ(packages.FindScenePackage("scenes/First.json"), nullptr);
        // Without objects the template stays alive after the unload; with objects it is destroyed
        // and the handle turns false.
        EXPECT_EQ(static_cast<bool>(spinner), !withObjects);
        EXPECT_TRUE(runtime.Find("Root")) << "scene objects belong to the scene, not the package";
        EXPECT_FLOAT_EQ(settings->MaxSpeed, 12.5f) << "a field keeps its record";
        // Read without Wait: no loaded package offers this scene, so the operation has failed by
        // the time it is returned.
        EXPECT_TRUE(scenes.LoadSceneAsync("scenes/Second.json")->Failed());
        // Clears the objects of First, which the unload left in place, so that the next round
        // starts without an old Root.
        Wait(scenes.LoadSceneAsync(std::string(SceneManager::EMPTY_SCENE_PATH)));
    }
}

// Packages are told apart by the name in their manifest, not by file: loading "test" twice is
// refused while "other" is welcome. Both list scenes/Second.json, so a shared scene path alone
// does not stop a load.
TEST_F(PackageLoaderTest, UnloadAllAndSameNameTwice) {
    const std::string path = Write("test.ambpkg", GoodEntries());
    auto first = Load(path);
    ASSERT_TRUE(first);
    auto again = packages.LoadFromFileAsync(path);
    Wait(again);
    EXPECT_TRUE(again->Failed());
    EXPECT_NE(again->Error().find("already loaded"), std::string::npos) << again->Error();
    ASSERT_TRUE(Load(Write("other.ambpkg", With(GoodEntries(), "manifest.json",
                                                R"({"name": "other", "scenes": ["scenes/Second.json"]})"))));
    EXPECT_EQ(packages.GetAllLoadedPackages().size(), 2u);
    packages.UnloadAllPackages(true);
    EXPECT_TRUE(packages.GetAllLoadedPackages().empty());
    // The test's own pointer keeps the package object valid after the unload, so it can still be
    // asked for its state.
    EXPECT_FALSE(first->IsLoaded());
    packages.ClearCache();
}

TEST_F(PackageLoaderTest, EveryBadArchiveFailsTheLoadAndLeavesNothing) {
    auto cases = fixtures::BadArchives();
    // Added here and not in the fixtures because it has no bytes to write: the loop only builds a
    // path and creates no file for it.
    cases.push_back({"missing", {}, "file not found", ""});
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.name);
        const std::string path = bad.name == "missing" ? (_dir / "missing.ambpkg").string()
                                                       : WriteBytes(bad.name + ".ambpkg", bad.bytes);
        auto op = packages.LoadFromFileAsync(path);
        Wait(op);
        EXPECT_TRUE(op->Failed());
        EXPECT_FALSE(op->GetPackage());
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the message begins with the path.
        EXPECT_EQ(op->Error().rfind(path, 0), 0u) << op->Error();
        EXPECT_NE(op->Error().find(bad.expected), std::string::npos) << op->Error();
        EXPECT_TRUE(packages.GetAllLoadedPackages().empty());
    }
    // The log gathers over the whole loop, so the total must equal the number of cases: one error
    // line for each failure, neither missing nor doubled.
    EXPECT_EQ(_log.Count(LogLevel::Error), cases.size()) << "each failure is logged";
}

// One broken package and where its error must point. An empty object or field means that this part
// is not checked; the entry must always follow the path at the start of the message.
struct BadScene {
    std::string name;
    Entries entries;
    std::string entry, object, field, expected;
};

std::vector<BadScene> BadScenes() {
    // Puts the component two levels down, so an error has to give the full path "Root/Holder" and
    // not just a name. "Other" has no components on purpose and serves as the target of the
    // failing "_peer" references.
    auto scene = [](const std::string& components) {
        return R"({"objects": [{"name": "Root", "children": [{"name": "Holder", "components": [)" +
               components + R"(]}]}, {"name": "Other"}]})";
    };
    const std::string first = "scenes/First.json";
    // Takes the raw text of the transform's members, so a case can use either a single number or
    // an array.
    auto transform = [](const std::string& values) {
        return R"({"objects": [{"name": "Root", "transform": {)" + values + "}}]}";
    };
    // Each row lists name, entries, entry, object, field and expected text. The numbers sit on
    // chosen sides of a limit: 3e38 still fits a float but is out of range, while 1e39 and 1e300
    // do not fit one at all. Layer 4294967304 is 2^32 + 8, which would pass as layer 8 if it were
    // cut to 32 bits before the check. In the two cycle cases the error names the entry that
    // closes the circle, twin.json, since Spinner is made first.
    return {
        {"unknown component type", With(GoodEntries(), first, scene(R"({"type": "NoSuchThing"})")), first,
         "Root/Holder", "", "unknown component type 'NoSuchThing'"},
        {"unknown field", With(GoodEntries(), first, scene(R"({"type": "Probe", "fields": {"_sped": 1}})")),
         first, "Root/Holder", "_sped", "unknown field of Probe"},
        {"wrong field type",
         With(GoodEntries(), first, scene(R"({"type": "Probe", "fields": {"_count": "many"}})")), first,
         "Root/Holder", "_count", "expected integer"},
        {"dangling object reference",
         With(GoodEntries(), first,
              scene(R"({"type": "Probe", "fields": {"_target": {"object": "Root/Nobody"}}})")),
         first, "Root/Holder", "_target", "Root/Nobody"},
        {"reference to an object where a component is wanted",
         With(GoodEntries(), first, scene(R"({"type": "Probe", "fields": {"_peer": {"object": "Other"}}})")),
         first, "Root/Holder", "_peer", "another type"},
        {"reference to a component the object does not have",
         With(GoodEntries(), first,
              scene(R"({"type": "Probe", "fields": {"_peer": {"object": "Other", "component": "Probe"}}})")),
         first, "Root/Holder", "_peer", "'Other' has no component Probe"},
        {"dangling asset reference",
         With(GoodEntries(), first,
              scene(R"({"type": "Probe", "fields": {"_settings": {"asset": "Slow"}}})")),
         first, "Root/Holder", "_settings", "'Slow'"},
        {"asset of the wrong kind",
         With(GoodEntries(), first, scene(R"({"type": "Probe", "fields": {"_settings": {"asset": "Dot"}}})")),
         first, "Root/Holder", "_settings", "not a ProbeSettings record"},
        {"dangling template",
         With(GoodEntries(), first, R"({"objects": [{"template": "Nope", "name": "X"}]})"), first, "X", "",
         "template 'Nope'"},
        {"bad field in a template",
         With(GoodEntries(), "templates/spinner.json",
              R"({"name": "Spinner", "components": [{"type": "Probe", "fields": {"_flag": 3}}]})"),
         "templates/spinner.json", "Spinner", "_flag", "expected true or false"},
        // Made on first use, each template would wait for the other: a cycle, named as one.
        {"templates holding each other",
         With(With(TwinEntries(), "templates/spinner.json",
                   R"({"name": "Spinner", "children": [{"template": "Twin", "name": "T"}]})"),
              "templates/twin.json",
              R"({"name": "Twin", "children": [{"template": "Spinner", "name": "S"}]})"),
         "templates/twin.json", "Twin/S", "", "the templates form a cycle: Spinner -> Twin -> Spinner"},
        {"templates naming each other",
         With(
             With(
                 TwinEntries(), "templates/spinner.json",
                 R"({"name": "Spinner", "components": [{"type": "Probe", "fields": {"_prefab": {"template": "Twin"}}}]})"),
             "templates/twin.json",
             R"({"name": "Twin", "components": [{"type": "Probe", "fields": {"_prefab": {"template": "Spinner"}}}]})"),
         "templates/twin.json", "Twin", "_prefab", "the templates form a cycle: Spinner -> Twin -> Spinner"},
        {"bad record", With(GoodEntries(), "records/fast.json", R"({"MaxSpeed": "fast"})"),
         "records/fast.json", "", "MaxSpeed", "expected number"},
        {"malformed scene", With(GoodEntries(), first, R"({"objects": [)"), first, "", "", "malformed JSON"},
        // Transform values beyond the scene's range compose to inf - inf = NaN in the world poses.
        {"position at 3e38", With(GoodEntries(), first, transform(R"("position": [0, 3e38, 0])")), first,
         "Root", "transform.position", "3e+38 is outside -1e+06 to 1e+06"},
        {"position beyond a float", With(GoodEntries(), first, transform(R"("position": [-1e300, 0, 0])")),
         first, "Root", "transform.position", "-1e+300 is outside"},
        {"scale as one number", With(GoodEntries(), first, transform(R"("scale": -3e38)")), first, "Root",
         "transform.scale", "-3e+38 is outside"},
        {"scale as a vector", With(GoodEntries(), first, transform(R"("scale": [1, 1, 1.5e6])")), first,
         "Root", "transform.scale", "1.5e+06 is outside"},
        {"euler angles", With(GoodEntries(), first, transform(R"("rotation": [0, 0, 3e38])")), first, "Root",
         "transform.rotation", "3e+38 is outside"},
        {"quaternion of length 0", With(GoodEntries(), first, transform(R"("rotation": [0, 0, 0, 0])")),
         first, "Root", "transform.rotation", "length 0"},
        {"quaternion beyond a float", With(GoodEntries(), first, transform(R"("rotation": [0, 0, 1e39, 1])")),
         first, "Root", "transform.rotation", "1e+39 is outside"},
        {"position in a template",
         With(
             GoodEntries(), "templates/spinner.json",
             R"({"name": "Spinner", "children": [{"name": "Arm", "transform": {"position": [3e38, 0, 0]}}]})"),
         "templates/spinner.json", "Spinner/Arm", "transform.position", "3e+38 is outside"},
        // A layer is a bit of a camera's 32-bit mask: anything else would shift past the mask.
        {"layer 32", With(GoodEntries(), first, R"({"objects": [{"name": "Root", "layer": 32}]})"), first,
         "Root", "layer", "'layer' must be a whole number from 0 to 31"},
        {"negative layer", With(GoodEntries(), first, R"({"objects": [{"name": "Root", "layer": -1}]})"),
         first, "Root", "layer", "from 0 to 31"},
        {"layer beyond an int",
         With(GoodEntries(), first, R"({"objects": [{"name": "Root", "layer": 4294967304}]})"), first, "Root",
         "layer", "from 0 to 31"},
        {"fractional layer", With(GoodEntries(), first, R"({"objects": [{"name": "Root", "layer": 1.5}]})"),
         first, "Root", "layer", "from 0 to 31"},
        {"layer as text", With(GoodEntries(), first, R"({"objects": [{"name": "Root", "layer": "8"}]})"),
         first, "Root", "layer", "from 0 to 31"},
        {"layer of a template's child",
         With(GoodEntries(), "templates/spinner.json",
              R"({"name": "Spinner", "children": [{"name": "Arm", "layer": true}]})"),
         "templates/spinner.json", "Spinner/Arm", "layer", "from 0 to 31"},
        {"position of a template's copy",
         With(
             GoodEntries(), first,
             R"({"objects": [{"template": "Spinner", "name": "X", "transform": {"position": [0, 0, -3e38]}}]})"),
         first, "X", "transform.position", "-3e+38 is outside"},
    };
}

// The load itself must fail, without any scene being asked for, because a package's scenes and
// templates are tried out while it loads.
TEST_F(PackageLoaderTest, EveryBadSceneFailsNamingEntryObjectAndField) {
    for (const BadScene& bad : BadScenes()) {
        SCOPED_TRACE(bad.name);
        // Counted afresh for each case, so that leftovers are blamed on the case that made them.
        const int before = SceneObjectCount();
        const std::string path = Write("bad.ambpkg", bad.entries);
        auto op = packages.LoadFromFileAsync(path);
        Wait(op);
        ASSERT_TRUE(op->Failed());
        const std::string& e = op->Error();
        // The message must begin with the path, a colon and the entry, in that order.
        EXPECT_EQ(e.rfind(path + ": " + bad.entry, 0), 0u) << e;
        if (!bad.object.empty()) {
            EXPECT_NE(e.find("object '" + bad.object + "'"), std::string::npos) << e;
        }
        if (!bad.field.empty()) {
            EXPECT_NE(e.find("field '" + bad.field + "'"), std::string::npos) << e;
        }
        EXPECT_NE(e.find(bad.expected), std::string::npos) << e;
        EXPECT_TRUE(packages.GetAllLoadedPackages().empty());
        EXPECT_EQ(SceneObjectCount(), before);
        // The cases share one file name, so the file is removed before the next is written.
        std::filesystem::remove(path);
    }
    // One more frame lets any destruction that was put off finish before the probes are counted.
    runtime.Frame(0.02f);
    EXPECT_EQ(Probe::live, 0) << "no template or probe of a failed package survives";
}

// Unlike a load, which reports a single error, the check gathers all of them. Four are expected:
// A's unknown type, B's fractional "_count" and missing "_target", and C's "active" given as text.
// They come in scene order, so the last belongs to Second.
TEST_F(PackageLoaderTest, CheckerReportsEveryProblemOfAPackage) {
    Entries e = With(GoodEntries(), "scenes/First.json",
                     R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]},
                                     {"name": "B", "components": [{"type": "Probe", "fields": {"_count": 1.5, "_target": {"object": "Z"}}}]}]})");
    e = With(e, "scenes/Second.json", R"({"objects": [{"name": "C", "active": "yes"}]})");
    const auto problems = PackageChecker::Check(Write("check.ambpkg", e), &runtime);
    ASSERT_EQ(problems.size(), 4u);
    EXPECT_EQ(problems[0].Object(), "A");
    EXPECT_EQ(problems[3].Entry(), "scenes/Second.json");
    EXPECT_TRUE(PackageChecker::Check(Write("good.ambpkg", GoodEntries()), &runtime).empty());
    EXPECT_EQ(SceneObjectCount(), 0) << "the check's dry run leaves nothing";
    runtime.Frame(0.02f);
    EXPECT_EQ(Probe::live, 0);
}

// Objects with probes stand before Radar, nested and as a template copy, so there is something
// half built to take down when its constructor throws.
TEST_F(PackageLoaderTest, ComponentThrowingWhileMadeFailsTheLoadAndLeavesNothing) {
    const std::string first = "scenes/First.json";
    const std::string path = Write("test.ambpkg", With(GoodEntries(), first, R"({"objects": [
        {"name": "Before", "components": [{"type": "Probe"}], "children": [{"name": "Inner", "components": [{"type": "Probe"}]}]},
        {"template": "Spinner", "name": "Copy"},
        {"name": "Radar", "components": [{"type": "ThrowsWhenMade"}]},
        {"name": "After", "components": [{"type": "Probe"}]}]})"));
    // Caught by the package's own dry run of the scene: the package does not load.
    ThrowsWhenMade::countdown = 1;
    auto load = packages.LoadFromFileAsync(path);
    Wait(load);
    ASSERT_TRUE(load->Failed());
    EXPECT_NE(load->Error().find(first + ": object 'Radar'"), std::string::npos) << load->Error();
    EXPECT_NE(load->Error().find("no radar here"), std::string::npos) << load->Error();
    EXPECT_EQ(SceneObjectCount(), 0);
    runtime.Frame(0.02f);
    EXPECT_EQ(Probe::live, 0);

    // Failing only when the scene itself loads: the scene load fails and an empty scene runs.
    ThrowsWhenMade::countdown = 2;
    // The dry run uses up the first construction, so the package loads; the second comes with the
    // scene itself.
    auto package = Load(path);
    ASSERT_TRUE(package);
    // Puts an awake probe in place, so the failing load has an old scene to replace. Second holds
    // no ThrowsWhenMade, so the countdown is not touched.
    Wait(scenes.LoadSceneAsync("scenes/Second.json"));
    Probe::destroyed.clear();
    auto op = scenes.LoadSceneAsync(first);
    Wait(op);
    ASSERT_TRUE(op->Failed());
    EXPECT_NE(op->Error().find("object 'Radar'"), std::string::npos) << op->Error();
    // The old scene's probe is destroyed although its replacement failed, so a failed load does
    // not bring the previous scene back.
    EXPECT_EQ(Probe::destroyed, (std::vector<std::string>{"Second"}))
        << "unawoken components get no OnDestroy";
    EXPECT_EQ(SceneObjectCount(), 0);
    ASSERT_TRUE(scenes.GetActiveScene());
    EXPECT_TRUE(scenes.GetActiveScene()->RootObjects().empty());
    runtime.Frame(0.02f);
    // The package is still loaded and owns the Spinner template, whose probe accounts for the one.
    EXPECT_EQ(Probe::live, 1) << "only the template's probe is left";
}

// An exception in Awake costs less than one in a constructor: it is logged, the load counts as a
// success, and the other objects stay usable.
TEST_F(PackageLoaderTest, ComponentThrowingInAwakeIsReportedAndTheSceneLoads) {
    auto package = Load(Write("test.ambpkg", With(GoodEntries(), "scenes/First.json", R"({"objects": [
        {"name": "Bad", "components": [{"type": "ThrowsInAwake"}]}, {"name": "Good", "components": [{"type": "Probe"}]}]})")));
    auto op = scenes.LoadSceneAsync("scenes/First.json");
    Wait(op);
    EXPECT_FALSE(op->Failed());
    EXPECT_TRUE(runtime.Find("Good"));
    EXPECT_GT(_log.Count(LogLevel::Error), 0u);
}

// Loads from inside a routine, as the scene loader does.
struct Loader : Component {
    std::string path;
    std::vector<std::string> steps;
    // Each wait hands control back to the runtime until the operation is done, so the steps show
    // how far the routine got. After a failed package load it stops with two steps, since there is
    // no package to take a scene path from.
    Routine Run() {
        auto op = PackageManager::Current()->LoadFromFileAsync(path);
        steps.push_back("waiting");
        co_await WaitFor(op);
        steps.push_back(op->GetPackage() ? "package " + op->GetPackage()->Name() : "failed " + op->Error());
        if (!op->GetPackage()) co_return;
        // Takes the first path in the manifest's order, which is scenes/First.json for the good
        // package.
        auto scene = SceneManager::Current()->LoadSceneAsync(op->GetPackage()->GetAllScenePaths().front());
        co_await WaitFor(scene);
        steps.push_back(scene->Failed() ? "scene failed" : "scene " + scene->GetScene()->Name());
    }
};

TEST_F(PackageLoaderTest, RoutineWaitsForPackageAndSceneLoads) {
    const std::string good = Write("test.ambpkg", GoodEntries());
    for (const std::string& path : {good, (_dir / "absent.ambpkg").string()}) {
        SceneObject* host = runtime.CreateObject("Host");
        // Needed because the routine loads a scene: without this the scene change would destroy
        // Host, and the waiting routine with it.
        runtime.DontDestroyOnLoad(host);
        auto* loader = host->AddComponent<Loader>();
        loader->path = path;
        RoutineHandle h = loader->StartRoutine(loader->Run());
        // Polls by hand because Wait expects an operation with IsDone, and a routine handle offers
        // IsRunning instead.
        for (int i = 0; i < 2000 && h.IsRunning(); ++i) {
            runtime.Frame(0.02f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(h.IsRunning());
        // A fatal check, since the failure branch below reads steps[1].
        ASSERT_GE(loader->steps.size(), 2u);
        EXPECT_EQ(loader->steps[0], "waiting");
        if (path == good) {
            EXPECT_EQ(loader->steps, (std::vector<std::string>{"waiting", "package test", "scene First"}));
            EXPECT_TRUE(runtime.Find("Root"));
        } else {
            EXPECT_NE(loader->steps[1].find("file not found"), std::string::npos) << loader->steps[1];
        }
        // Host survives scene changes, so it has to be removed by hand before the next round
        // creates another.
        runtime.DestroyImmediate(host);
    }
}

}  // namespace
}  // namespace ambient
