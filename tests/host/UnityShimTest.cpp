/*
 * Posts load and unload requests to the shim as a host would and checks the callbacks and log
 * lines that come back, also for malformed data, without a loader and without a host. Other tests
 * cover the singletons, both for a duplicate inside one app and for a second app beside the first.
 * The parsing of scene data is tested by itself, with no app. Requests are worked off over frames,
 * so the tests run until an expected callback or log line, or settle before checking that nothing
 * was sent.
 */
#include "host/UnityShim.h"

#include "engine/data/JsonError.h"
#include "engine/data/JsonMapper.h"
#include "host/GameManager.h"
#include "host/SceneData.h"
#include "tests/host/HostRig.h"

namespace ambient::testing {
namespace {

// Fields the JSON leaves out read as 0 and an empty path, unknown fields are skipped, and the
// smallest 64-bit id comes through unchanged.
TEST(SceneDataTest, FillsAFreshRecordByFieldName) {
    struct Case {
        const char* json;
        int64_t id;
        const char* path;
    };
    for (const Case& c : std::vector<Case>{
             {R"({"sceneId": 7, "assetBundlePath": "/data/koi.ambpkg"})", 7, "/data/koi.ambpkg"},
             {R"({"assetBundlePath": "/p"})", 0, "/p"},
             {R"({"sceneId": -9223372036854775808})", INT64_MIN, ""},
             {R"({"sceneId": 3, "extra": [1, 2], "assetBundlePath": "x"})", 3, "x"},
         }) {
        SCOPED_TRACE(c.json);
        // A new record for each case, so that a 0 or an empty path is the record's own default and
        // not left over from the case before.
        SceneData d;
        FromJsonOverwrite(c.json, d);
        EXPECT_EQ(d.sceneId, c.id);
        EXPECT_EQ(d.assetBundlePath, c.path);
    }
    SceneData d;
    EXPECT_THROW(FromJsonOverwrite(R"({"sceneId": 7,)", d), JsonParseError);
}

using UnityShimTest = HostRig;

TEST_F(UnityShimTest, LoadWithoutSceneIdReportsIdZero) {
    // Written out by hand to leave sceneId out; the doubled braces are format escapes for single
    // ones.
    app->PostMessage("UnityShim", "LoadScene", fmt::format(R"({{"assetBundlePath": "{}"}})", Simple("a")));
    ASSERT_TRUE(RunUntilCalls(1));
    EXPECT_EQ(host.calls, (std::vector<std::string>{Loaded(0)}));
    EXPECT_EQ(Count("LoadScene {\"assetBundlePath\""), 1u);
}

TEST_F(UnityShimTest, MalformedSceneDataIsDroppedWithoutCallback) {
    // The text breaks off before the path. Although an id can be read in it, not even a failure
    // callback is sent for it.
    app->PostMessage("UnityShim", "LoadScene", R"({"sceneId": 1, "assetBundlePath": )");
    Settle(5);
    EXPECT_TRUE(host.calls.empty());
    // The request is dropped before anything is queued.
    EXPECT_EQ(Count("QueueCoroutine"), 0u);
    bool error = false;
    // The level and the name have to be found on the same line.
    for (auto& l : log.lines)
        error |= l.level == LogLevel::Error && l.text.find("UnityShim") != std::string::npos;
    EXPECT_TRUE(error);
}

TEST_F(UnityShimTest, SecondInstanceDestroysItsOwnObject) {
    struct Case {
        const char* warning;
        std::function<void(SceneObject&)> add;
        // A function rather than a pointer, so that the singleton is read again after the
        // duplicate has been added.
        std::function<const Component*()> slot;
    };
    const std::vector<Case> cases = {
        {"Dupe UnityShim", [](SceneObject& o) { o.AddComponent<UnityShim>(); },
         [] { return static_cast<const Component*>(UnityShim::unityShim.Get()); }},
        {"Dupe GameManager", [](SceneObject& o) { o.AddComponent<GameManager>(); },
         [] { return static_cast<const Component*>(GameManager::gameManager.Get()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        const Component* first = c.slot();
        ASSERT_NE(first, nullptr);
        SceneObject* dupe = app->GetRuntime().CreateObject("Dupe");
        // The handle turns false once the object is gone, when the raw pointer may no longer be
        // used.
        Handle<SceneObject> dupeHandle(dupe);
        c.add(*dupe);
        Frame();
        EXPECT_EQ(Count(c.warning), 1u);
        EXPECT_FALSE(dupeHandle) << "the second instance's object is destroyed";
        EXPECT_EQ(c.slot(), first);
    }
    // The first ones are still in charge.
    Load(1, Simple("a"));
    ASSERT_TRUE(RunUntilCalls(1));
    EXPECT_EQ(host.calls, (std::vector<std::string>{Loaded(1)}));
}

TEST_F(UnityShimTest, ASecondAppInTheProcessHasSingletonsOfItsOwn) {
    RecordingHost otherHost;
    AmbientApp other(&otherHost);
    // The second app started while the first was alive, and neither singleton took the other for a
    // duplicate.
    EXPECT_EQ(Count("Dupe"), 0u);
    const auto slots = [](AmbientApp& a) {
        // The singletons are looked up in the current runtime, so the app's own runtime has to be
        // current while they are read.
        Runtime::CurrentScope current(a.GetRuntime());
        return std::pair<const Component*, const Component*>(UnityShim::unityShim.Get(),
                                                             GameManager::gameManager.Get());
    };
    const auto mine = slots(*app), theirs = slots(other);
    EXPECT_TRUE(mine.first && mine.second && theirs.first && theirs.second);
    EXPECT_NE(mine.first, theirs.first);
    EXPECT_NE(mine.second, theirs.second);
    EXPECT_EQ(&mine.first->GetRuntime(), &app->GetRuntime());
    EXPECT_EQ(&theirs.second->GetRuntime(), &other.GetRuntime());
}

TEST_F(UnityShimTest, RequestsWithoutALoaderAreDroppedAfterTheirWarnings) {
    app->GetRuntime().Destroy(app->GetRuntime().Find(UnityShim::GAME_MANAGER_OBJECT_NAME));
    // Lets the destruction take effect before the requests arrive.
    Frame();
    Load(1, Simple("a"));
    Unload();
    Settle(5);
    EXPECT_TRUE(host.calls.empty());
    // Two requests, a load and an unload, each write every one of these warnings once.
    EXPECT_EQ(Count("UnityShim-ObtainGameManagerComponent"), 2u);
    EXPECT_EQ(Count("Unable to locate game manager object"), 2u);
    EXPECT_EQ(Count("Unable to locate game manager component"), 2u);
}

TEST_F(UnityShimTest, WithoutAHostEveryCallbackIsOnlyLogged) {
    app->SetHost(nullptr);
    // This load fails and the next one brings a radar scene, so that with the unload all five
    // kinds of callback come up.
    Load(1, (dir / "missing.ambpkg").string());
    Load(2, Simple("a", true));
    ASSERT_TRUE(RunUntil([&] { return Count("sendOnUnitySceneLoadedSuccessfully") == 1; }));
    Unload();
    ASSERT_TRUE(RunUntil([&] { return Count("sendOnUnityUnloadRequestCompleted") == 1; }));
    EXPECT_TRUE(host.calls.empty());
    for (const char* line : {"sendOnUnitySceneLoadingFailure", "sendOnRadarEnabledSceneStarted",
                             "sendOnRadarEnabledSceneDestroyed"})
        EXPECT_EQ(Count(line), 1u) << line;
}

TEST_F(UnityShimTest, SceneEventsAreLogged) {
    Load(1, Simple("a"));
    ASSERT_TRUE(RunUntilCalls(1));
    EXPECT_GE(Count("From '"), 1u);
    EXPECT_GE(Count("UnityShim-OnSceneLoaded"), 1u);
    // No unload is posted here; the event comes with the load itself.
    EXPECT_GE(Count("UnityShim-OnSceneUnloaded"), 1u);
}

}  // namespace
}  // namespace ambient::testing
