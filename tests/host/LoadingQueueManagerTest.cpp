/*
 * Drives scene loads and unloads through the rig and checks, from the host's recorded callbacks
 * and the log, which of them run and in what order. One test works the semaphore directly. The
 * others post requests, run until a number of callbacks or a log line is reached, and settle
 * before comparing the whole call list, so that a surplus callback fails too.
 */
#include "host/LoadingQueueManager.h"

#include "tests/host/HostRig.h"

namespace ambient::testing {
namespace {

constexpr std::string_view CANCELLED_LOAD =
    "Cancellation for a current operation 'LoadSceneInternal' is already requested";

TEST(SemaphoreSlimTest, PermitGoesToWaitersInTheOrderTheyLinedUp) {
    SemaphoreSlim s(1, 1);
    auto a = s.Enqueue();
    auto b = s.Enqueue();
    auto c = s.Enqueue();
    EXPECT_FALSE(s.TryAcquire(b)) << "b is behind a";
    EXPECT_TRUE(s.TryAcquire(a));
    EXPECT_FALSE(s.TryAcquire(b)) << "no permit free";
    // With b withdrawn, c is next in line; a ticket left behind would block it for good.
    s.Withdraw(b);
    s.Release();
    EXPECT_TRUE(s.TryAcquire(c));
    s.Release();
    // The count is back at its maximum of 1, so a further release throws and leaves it at 1.
    EXPECT_THROW(s.Release(), std::logic_error);
    EXPECT_EQ(s.CurrentCount(), 1);
    EXPECT_EQ(s.WaitingCount(), 0u);
}

using LoadingQueueManagerTest = HostRig;

TEST_F(LoadingQueueManagerTest, SecondLoadInTheSameFrameSupersedesTheFirst) {
    Load(1, Simple("a"));
    Load(2, Simple("b"));
    ASSERT_TRUE(RunUntilCalls(1));
    Settle();
    EXPECT_EQ(host.calls, (std::vector<std::string>{Loaded(2)}));
    EXPECT_EQ(Count(CANCELLED_LOAD), 1u);
    EXPECT_TRUE(Exists("bRoot"));
}

TEST_F(LoadingQueueManagerTest, OperationThatHasStartedRunsToItsEnd) {
    Load(1, Simple("a"));
    // This log line shows that load 1 has started, so load 2 can only wait behind it.
    ASSERT_TRUE(RunUntil([&] { return Count("Loading sceneId 1 path") == 1; }));
    ASSERT_TRUE(host.calls.empty()) << "the package load takes at least one more frame";
    Load(2, Simple("b"));
    ASSERT_TRUE(RunUntilCalls(2));
    Settle();
    EXPECT_EQ(host.calls, (std::vector<std::string>{Loaded(1), Loaded(2)}));
    EXPECT_EQ(Count("Cancellation for a current operation"), 0u);
}

TEST_F(LoadingQueueManagerTest, OnlyTheLastOfSeveralWaitingOperationsRuns) {
    Load(1, Simple("a"));
    ASSERT_TRUE(RunUntil([&] { return Count("Processing 'LoadSceneInternal'...") == 1; }));
    Load(2, Simple("b"));
    // Lets load 2 line up behind the running load in a frame of its own, before load 3 replaces
    // it.
    Frame();
    Load(3, Simple("c"));
    ASSERT_TRUE(RunUntilCalls(2));
    Settle();
    EXPECT_EQ(host.calls, (std::vector<std::string>{Loaded(1), Loaded(3)}));
    EXPECT_EQ(Count(CANCELLED_LOAD), 1u);
    EXPECT_TRUE(Exists("cRoot"));
}

TEST_F(LoadingQueueManagerTest, UnloadDuringALoadRunsAfterIt) {
    Load(1, Simple("a"));
    ASSERT_TRUE(RunUntil([&] { return Count("Processing 'LoadSceneInternal'...") == 1; }));
    Unload();
    ASSERT_TRUE(RunUntilCalls(2));
    Settle();
    EXPECT_EQ(host.calls, (std::vector<std::string>{Loaded(1), UNLOADED}));
    EXPECT_FALSE(Exists("aRoot"));
}

TEST_F(LoadingQueueManagerTest, MissingFileFailsAtOnceWithoutCancellingAWaitingLoad) {
    Load(1, Simple("a"));
    Load(2, (dir / "missing.ambpkg").string());
    ASSERT_TRUE(RunUntilCalls(2));
    Settle();
    // The failure comes first although it was requested second: it does not wait for load 1.
    EXPECT_EQ(host.calls, (std::vector<std::string>{Failed(2), Loaded(1)}));
    EXPECT_EQ(Count("Cancellation for a current operation"), 0u);
}

TEST_F(LoadingQueueManagerTest, NestedUnloadOfALoadTakesNoPermitAndSendsNoCallback) {
    Load(1, Simple("a"));
    ASSERT_TRUE(RunUntilCalls(1));
    Load(2, Simple("b"));
    ASSERT_TRUE(RunUntilCalls(2));
    Settle();
    EXPECT_EQ(host.calls, (std::vector<std::string>{Loaded(1), Loaded(2)}));
    EXPECT_EQ(Count("UnLoadCurrentSceneAndAssetBundle completed"), 2u);
    const LoadingQueueManager* queue = GameManager::gameManager->loadingQueueManager.Get();
    ASSERT_TRUE(queue);
    // The only permit is back. A nested unload that asked for one would wait on the load that
    // holds it.
    EXPECT_EQ(queue->loadSceneSemaphore.CurrentCount(), 1);
    EXPECT_EQ(queue->loadSceneSemaphore.WaitingCount(), 0u);
}

}  // namespace
}  // namespace ambient::testing
