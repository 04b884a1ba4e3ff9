/*
 * Posts load and unload requests to a running app, steps its frames, and checks which callbacks
 * the host received, which scene is active and what was logged. A test first waits for the number
 * of callbacks it expects, then often runs some more frames to show that no others follow. The
 * recorded callbacks pile up until a test clears them, so each wait counts from the last clear.
 * The manager is reached through its static pointer, which is set once the rig has created the
 * app.
 */
#include "host/GameManager.h"

#include <sys/stat.h>

#include "engine/package/Package.h"
#include "engine/package/SceneManager.h"
#include "host/facade/AmbientDebug.h"
#include "tests/host/HostRig.h"

namespace ambient::testing {
namespace {

using GameManagerTest = HostRig;

TEST_F(GameManagerTest, LoadReportsSuccessWithTheFirstSceneActive) {
    const std::string path = Write("two.ambpkg", PackageEntries("two", {"FirstRoot", "SecondRoot"}));
    Load(7, path);
    ASSERT_TRUE(RunUntilCalls(1));
    Settle();

    // Comparing the whole list after the extra frames shows that the request got exactly one
    // answer.
    EXPECT_EQ(host.calls, (std::vector<std::string>{Loaded(7)}));
    EXPECT_EQ(ActiveScenePath(), "scenes/S0.json");
    EXPECT_TRUE(Exists("FirstRoot"));
    EXPECT_FALSE(Exists("SecondRoot"));
    ASSERT_TRUE(GameManager::gameManager);
    ASSERT_TRUE(GameManager::gameManager->currentAssetBundle);
    EXPECT_EQ(GameManager::gameManager->currentAssetBundle->Name(), "two");

    // The loader's lines carry its type and routine, the thread, and the texts in order.
    const std::string prefix =
        fmt::format("GameManager-LoadSceneInternal({}): ", AmbientDebug::CurrentThreadId());
    // The prefix holds this test's thread id, so a match also shows that the routine logged from
    // the thread that steps the frames.
    std::vector<std::string> expected = {
        prefix + "LoadSceneInternal - Started", prefix + fmt::format("Loading sceneId 7 path '{}'", path),
        fmt::format("AssetBundle 7 'two' from {} has 'scenes/S0.json,scenes/S1.json'", path), "#",
        prefix + "LoadSceneInternal - Completed"};
    // Walks the log once and advances on each expected line in turn. Other lines may stand in
    // between, but two expected lines in the wrong order leave the count short.
    size_t next = 0;
    for (auto& l : log.lines)
        if (next < expected.size() && l.text == expected[next]) ++next;
    EXPECT_EQ(next, expected.size()) << "missing: " << expected[std::min(next, expected.size() - 1)];
}

TEST_F(GameManagerTest, FailedLoadsReportFailureAndLeaveTheEmptySceneRunning) {
    // The make function creates the bad input in the rig's folder and returns its path. The queued
    // flag tells failures found only after the request entered the queue from those refused on
    // arrival.
    struct Case {
        const char* name;
        std::function<std::string(HostRig&)> make;
        const char* warning;
        bool queued;
    };
    static constexpr const char* NOT_FOUND =
        "Failed to load AssetBundle. AssetBundle not found. sceneId 3 path ";
    const std::vector<Case> cases = {
        {"missing file", [](HostRig& r) { return (r.dir / "nothing.ambpkg").string(); }, NOT_FOUND, false},
        // Only a regular file (links followed) counts as there: anything else would tear the running
        // scene down before failing, or (a FIFO) block the loader for good.
        {"directory",
         [](HostRig& r) {
             std::filesystem::create_directory(r.dir / "folder.ambpkg");
             return (r.dir / "folder.ambpkg").string();
         },
         NOT_FOUND, false},
        {"dangling link",
         [](HostRig& r) {
             std::filesystem::create_symlink(r.dir / "gone.ambpkg", r.dir / "dangling.ambpkg");
             return (r.dir / "dangling.ambpkg").string();
         },
         NOT_FOUND, false},
        {"FIFO",
         [](HostRig& r) {
             ::mkfifo((r.dir / "fifo.ambpkg").c_str(), 0600);
             return (r.dir / "fifo.ambpkg").string();
         },
         NOT_FOUND, false},
        // Cut at the NUL, the path would name a package that loads.
        {"embedded NUL", [](HostRig& r) { return r.Simple("hello") + std::string("\0garbage", 8); },
         NOT_FOUND, false},
        {"unreadable", [](HostRig& r) { return r.WriteBytes("junk.ambpkg", "this is not a zip archive"); },
         "Failed to load AssetBundle. sceneId 3 path ", true},
        {"no scenes", [](HostRig& r) { return r.Write("empty.ambpkg", PackageEntries("empty", {})); },
         "No scenes found in sceneId 3 path ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Start from a running package scene, so replacing it by the empty scene shows.
        Load(1, Simple(std::string("before") + std::to_string(&c - cases.data())));
        // The first load must be answered before the records are cleared, or its callback would be
        // counted as this row's.
        ASSERT_TRUE(RunUntilCalls(1));
        host.calls.clear();
        log.lines.clear();

        const std::string path = c.make(*this);
        Load(3, path);
        // One frame is enough to deliver the message, so a refusal on arrival must already be
        // recorded after it.
        Frame();
        if (!c.queued) {
            // Reported in the frame that delivered the message, before any queue could run.
            EXPECT_EQ(host.calls, (std::vector<std::string>{Failed(3)}));
            EXPECT_EQ(Count("QueueCoroutine"), 0u);
        }
        ASSERT_TRUE(RunUntilCalls(1));
        Settle();
        EXPECT_EQ(host.calls, (std::vector<std::string>{Failed(3)}));
        // The path is part of the expected text, so the warning must name the very file that was
        // asked for, and only once.
        EXPECT_EQ(Count(std::string(c.warning) + path), 1u);
        if (c.queued) {
            // A queued load has already replaced the running scene when it fails, so the empty
            // scene is left. A load refused on arrival never touches the scene, and its root
            // object is still there.
            EXPECT_EQ(ActiveScenePath(), GameManager::EMPTY_SCENE);
        } else {
            EXPECT_TRUE(Exists("before" + std::to_string(&c - cases.data()) + "Root"));
        }
        // The next row begins by waiting for one callback, and a leftover one would end that wait
        // too early.
        host.calls.clear();
    }
}

TEST_F(GameManagerTest, PackageWithoutScenesStaysLoadedUntilTheNextUnload) {
    Load(4, Write("empty.ambpkg", PackageEntries("empty", {})));
    ASSERT_TRUE(RunUntilCalls(1));
    // The load is reported as failed, yet the package itself opened and is still held as the
    // current one.
    ASSERT_TRUE(GameManager::gameManager->currentAssetBundle);
    EXPECT_EQ(GameManager::gameManager->currentAssetBundle->Name(), "empty");

    Unload();
    // The earlier failure is still in the list, so the unload's answer is the second call.
    ASSERT_TRUE(RunUntilCalls(2));
    EXPECT_EQ(host.calls, (std::vector<std::string>{Failed(4), UNLOADED}));
    EXPECT_FALSE(GameManager::gameManager->currentAssetBundle);
    EXPECT_TRUE(app->Packages().GetAllLoadedPackages().empty());
}

TEST_F(GameManagerTest, HostSeesRadarCallbacksAroundLoadsAndUnloads) {
    const std::string radar = Simple("radar", true);
    const std::string plain = Simple("plain");

    Load(1, radar);
    // A radar scene brings two callbacks, one for the load and one from the scene's radar owner.
    ASSERT_TRUE(RunUntilCalls(2));
    Settle();
    // The radar owner's start has no fixed order against the load callback.
    EXPECT_THAT(host.calls, ::testing::UnorderedElementsAre(Loaded(1), RADAR_STARTED));
    host.calls.clear();

    Load(2, plain);
    ASSERT_TRUE(RunUntilCalls(2));
    // Here the order is fixed: the old radar scene is gone before the new load is reported.
    EXPECT_EQ(host.calls, (std::vector<std::string>{RADAR_DESTROYED, Loaded(2)}));
    host.calls.clear();

    Load(3, radar);
    ASSERT_TRUE(RunUntilCalls(2));
    Settle();
    host.calls.clear();
    // The text sent with an unload has no effect on it; the current package is dropped whatever it
    // says.
    Unload("anything");
    ASSERT_TRUE(RunUntilCalls(2));
    Settle();
    EXPECT_EQ(host.calls, (std::vector<std::string>{RADAR_DESTROYED, UNLOADED}));
    EXPECT_EQ(ActiveScenePath(), GameManager::EMPTY_SCENE);
    EXPECT_FALSE(Exists("radarRoot"));
}

TEST_F(GameManagerTest, UnloadWithoutAnyPackageStillCompletes) {
    for (const char* text : {"", "ignored text", "{\"sceneId\": 5}"}) {
        SCOPED_TRACE(text);
        // Without the clear, the previous round's callback would satisfy the wait at once.
        host.calls.clear();
        Unload(text);
        ASSERT_TRUE(RunUntilCalls(1));
        Settle(3);
        EXPECT_EQ(host.calls, (std::vector<std::string>{UNLOADED}));
    }
}

TEST_F(GameManagerTest, HostFailureReachesTheQueueAndTheNextOperationStillRuns) {
    // The rig's host records a call before it throws, so the wait below still sees the failed
    // callback.
    host.failOn = "onUnitySceneLoadedSuccessfully";
    Load(1, Simple("a"));
    ASSERT_TRUE(RunUntilCalls(1));
    Settle(5);
    EXPECT_EQ(Count("host failed"), 2u) << "the load routine and the queue routine both end with the failure";
    // The exception leaves the load routine before it can log its last line.
    EXPECT_EQ(Count("LoadSceneInternal - Completed"), 0u);

    host.failOn.clear();
    Load(2, Simple("b"));
    // The failed callback stays recorded, so the second load's answer brings the count to two.
    ASSERT_TRUE(RunUntilCalls(2));
    EXPECT_EQ(host.calls.back(), Loaded(2));
}

TEST_F(GameManagerTest, StartUpClearsPackagesLeftInMemory) {
    // No message is sent in this test: creating the app is enough to set up the manager and its
    // two helpers.
    EXPECT_TRUE(GameManager::gameManager->loadingQueueManager);
    EXPECT_TRUE(GameManager::gameManager->radarWatchdog);
    EXPECT_EQ(Count("Creating GameManager"), 1u);
    EXPECT_EQ(Count("Found 0 AssetBundle objects"), 1u);
}

}  // namespace
}  // namespace ambient::testing
