/*
 * Tests coroutine routines run by a runtime's scheduler: when waits resume, how nested routines
 * order their steps and pass on exceptions, what stops them, and how their storage is pooled.
 * Small components provide the routines and record what happened in a trace, a sum or a list of
 * addresses. A started routine runs at once to its first wait, and later steps come from the calls
 * to Frame. The pool tests warm a runtime up first, then require its statistics to hold still.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Runtime.h"
#include "tests/support/LogCapture.h"

using namespace ambient;

namespace {

struct Worker : Component {
    std::vector<std::string> trace;
    int frameSeen = -1;
    bool flag = false;

    // Stores the number of the frame that resumed it, so a test can tell exactly when the wait
    // ended.
    Routine WaitOneSecond() {
        co_await WaitSeconds(1.0);
        frameSeen = static_cast<int>(GetRuntime().GetClock().FrameCount());
    }
    Routine Child(int n) {
        trace.push_back("child" + std::to_string(n) + ".begin");
        co_await NextFrame();
        trace.push_back("child" + std::to_string(n) + ".end");
    }
    Routine Parent() {
        trace.push_back("parent.begin");
        co_await Child(1);
        trace.push_back("parent.mid");
        co_await Child(2);
        trace.push_back("parent.end");
    }
    // Waits first, so that the exception is thrown while a frame resumes the routine and not
    // inside StartRoutine.
    Routine Failing() {
        co_await NextFrame();
        throw std::runtime_error("routine failed");
    }
    Routine CatchesNested() {
        try {
            co_await Failing();
        } catch (const std::exception& e) {
            trace.push_back(std::string("caught ") + e.what());
        }
    }
    // Ticks before each wait, so n frames after the start leave n + 1 ticks.
    Routine Forever() {
        for (;;) {
            trace.push_back("tick");
            co_await NextFrame();
        }
    }
    Routine WaitFlag() {
        co_await WaitUntil([this] { return flag; });
        trace.push_back("flag");
        co_await EndOfFrame();
        trace.push_back("eof");
    }
    // Marks the late update of each frame in the trace, so routine steps can be placed before or
    // after it.
    void LateUpdate() override { trace.push_back("late"); }
};

TEST(RoutineTest, WaitOneSecondWithThreeTenthFramesResumesOnTheFourthFrame) {
    Runtime rt;
    auto* w = rt.CreateObject("W")->AddComponent<Worker>();
    w->StartRoutine(w->WaitOneSecond());
    // Scene time reaches 0.3, 0.6, 0.9 and then 1.2 s, so the fourth frame is the first past one
    // second. The two further frames would expose a late resume.
    for (int i = 0; i < 6; ++i) rt.Frame(0.3f);
    EXPECT_EQ(w->frameSeen, 4);
}

TEST(RoutineTest, NestedRoutinesRunInOrderAndPassFailuresOn) {
    Runtime rt;
    auto* w = rt.CreateObject("W")->AddComponent<Worker>();
    RoutineHandle h = w->StartRoutine(w->Parent());
    // No frame has run yet: starting the parent also ran the child up to its first wait.
    EXPECT_EQ(w->trace, (std::vector<std::string>{"parent.begin", "child1.begin"}));
    EXPECT_TRUE(h.IsRunning());
    // The first frame ends child 1 and goes straight on through the parent into child 2; the
    // second ends child 2 and the parent. Passing from child to parent costs no extra frame.
    rt.Frame(0.016f);
    rt.Frame(0.016f);
    // Only the order of the routine steps matters here, so the late update marks are dropped.
    std::erase(w->trace, "late");
    EXPECT_EQ(w->trace, (std::vector<std::string>{"parent.begin", "child1.begin", "child1.end", "parent.mid",
                                                  "child2.begin", "child2.end", "parent.end"}));
    EXPECT_FALSE(h.IsRunning());

    w->trace.clear();
    w->StartRoutine(w->CatchesNested());
    rt.Frame(0.016f);
    // At the front because the routine resumes before the late update of the same frame adds its
    // mark.
    EXPECT_EQ(w->trace.front(), "caught routine failed");
}

TEST(RoutineTest, UncaughtFailureIsLoggedAndOthersGoOn) {
    LogCapture log;
    Runtime rt;
    auto* w = rt.CreateObject("W")->AddComponent<Worker>();
    w->StartRoutine(w->Failing());
    w->StartRoutine(w->Forever());
    rt.Frame(0.016f);
    rt.Frame(0.016f);
    // One tick at the start and one in each of the two frames: the other routine's exception did
    // not stop this one.
    EXPECT_EQ(std::count(w->trace.begin(), w->trace.end(), "tick"), 3);
    EXPECT_TRUE(log.Contains("Exception in Worker") || log.Contains("routine failed"));
}

TEST(RoutineTest, StopsWithOwnerDeactivationDestructionAndOnRequest) {
    Runtime rt;
    SceneObject* o = rt.CreateObject("W");
    auto* w = o->AddComponent<Worker>();
    RoutineHandle h = w->StartRoutine(w->Forever());
    rt.Frame(0.016f);
    o->SetActive(false);
    // Deactivation stops the routine at once, without waiting for a frame, and activating the
    // object again does not bring it back.
    EXPECT_FALSE(h.IsRunning());
    o->SetActive(true);
    EXPECT_EQ(rt.Routines().CountFor(w), 0u);

    RoutineHandle h2 = w->StartRoutine(w->Forever());
    w->StopRoutine(h2);
    EXPECT_FALSE(h2.IsRunning());

    w->StartRoutine(w->Parent());
    w->StartRoutine(w->Forever());
    // A parent waiting on its child counts as one routine, so Parent and Forever make two.
    EXPECT_EQ(rt.Routines().CountFor(w), 2u);
    rt.DestroyImmediate(o);
    EXPECT_EQ(rt.Routines().Count(), 0u);
    // A frame after the destruction would touch the dead component if a routine of it were still
    // scheduled.
    rt.Frame(0.016f);
}

TEST(RoutineTest, WaitUntilAndEndOfFrame) {
    Runtime rt;
    auto* w = rt.CreateObject("W")->AddComponent<Worker>();
    w->StartRoutine(w->WaitFlag());
    rt.Frame(0.016f);
    EXPECT_EQ(std::count(w->trace.begin(), w->trace.end(), "flag"), 0);
    w->flag = true;
    // Removes the late update mark of the first frame, leaving only the order within the second.
    w->trace.clear();
    rt.Frame(0.016f);
    // The condition is seen after Update, the end of frame after the after-frame hooks.
    EXPECT_EQ(w->trace, (std::vector<std::string>{"flag", "late", "eof"}));
}

}  // namespace

namespace {

// Starts a short nested routine every frame, as a fish's dive does.
struct Diver : Component {
    std::vector<const void*> frames;
    Routine Step() { co_await NextFrame(); }
    Routine Dive() {
        co_await Step();
        co_await WaitSeconds(0.05);
    }
    void Update() override {
        Routine r = Dive();
        // Noted before the move hands the routine over. The address is only compared later, not
        // followed, so it may outlive the coroutine frame.
        frames.push_back(r.GetHandle().address());
        StartRoutine(std::move(r));
    }
};

}  // namespace

TEST(RoutineTest, SteadyFramesReuseTheRuntimesRoutineStorage) {
    Runtime rt;
    auto* diver = rt.CreateObject("diver")->AddComponent<Diver>();
    // A dive lasts only a few frames of 0.02 s, so after 20 frames as many dives end as begin and
    // the number of blocks in use has settled.
    for (int i = 0; i < 20; ++i) rt.Frame(0.02);
    const size_t warm = rt.Routines().Pool().BlocksInUse();
    EXPECT_GT(warm, 0u) << "frames made during a frame come from the runtime's pool";
    diver->frames.clear();
    for (int i = 0; i < 200; ++i) rt.Frame(0.02);
    EXPECT_EQ(rt.Routines().Pool().BlocksInUse(), warm) << "finished routines give their storage back";
    // std::unique drops only neighbouring duplicates, so the addresses are sorted first. The 200
    // dives must share at most 8 of them.
    std::sort(diver->frames.begin(), diver->frames.end());
    const auto distinct = std::unique(diver->frames.begin(), diver->frames.end()) - diver->frames.begin();
    EXPECT_LE(distinct, 8) << "a handful of frames serve every dive";
}

TEST(RoutineTest, AFrameOutlivingItsRuntimeIsFreedSafely) {
    Routine outside;
    {
        Runtime rt;
        rt.CreateObject("diver")->AddComponent<Diver>();
        rt.Frame(0.02);
        struct Keeper : Component {
            Routine* out = nullptr;
            Routine Hold() { co_await NextFrame(); }
            // Creates one routine without starting it. Being made during a frame, its storage
            // comes from this runtime's pool, while the Routine that owns it lives outside the
            // runtime's scope.
            void Update() override {
                if (out && !out->Valid()) *out = Hold();
            }
        };
        rt.CreateObject("keeper")->AddComponent<Keeper>()->out = &outside;
        rt.Frame(0.02);
        ASSERT_TRUE(outside.Valid());
    }
    outside = Routine();  // back into a pool whose runtime is gone (ASan checks the rest)
}

namespace {

// Routines whose frames fall in different size classes: each keeps `N` bytes across its waits.
struct Sizes : Component {
    int sum = 0;
    template <size_t N>
    Routine Hold(int frames) {
        // Written before the waits and read after them, so the array has to live in the coroutine
        // frame and makes it at least about N bytes. Each finished routine adds 1 to sum.
        std::array<char, N> pad{};
        pad[N - 1] = 1;
        for (int i = 0; i < frames; ++i) co_await NextFrame();
        sum += pad[N - 1];
    }
    // `count` of each size at once, each living 1 to 3 frames.
    void StartBatch(int count) {
        // The shifted remainders give the sizes different lifetimes, so blocks are returned in a
        // mixed order: for i = 0 the waits are 1, 2, 3 and 1 frames.
        for (int i = 0; i < count; ++i) {
            StartRoutine(Hold<8>(1 + i % 3));
            StartRoutine(Hold<300>(1 + (i + 1) % 3));
            StartRoutine(Hold<1200>(1 + (i + 2) % 3));
            StartRoutine(Hold<3000>(1 + i % 2));
        }
    }
};

RoutinePool::Statistics RunBatches(Runtime& rt, Sizes& s, int batches, int count) {
    for (int b = 0; b < batches; ++b) {
        s.StartBatch(count);
        // Four frames outlast the longest routine's three, so each batch has ended before the next
        // starts and before the statistics are read.
        for (int i = 0; i < 4; ++i) rt.Frame(0.02);
    }
    return rt.Routines().Pool().Stats();
}

}  // namespace

TEST(RoutineTest, AWarmedPoolStartsRoutinesOfEverySizeWithoutGrowing) {
    Runtime rt;
    auto* s = rt.CreateObject("sizes")->AddComponent<Sizes>();
    rt.Frame(0.02);
    const RoutinePool::Statistics warm = RunBatches(rt, *s, 1, 4);
    EXPECT_GT(warm.blocksCarved, 0u);
    // Batches do not overlap, so 200 more need no more blocks at once than the first did.
    const RoutinePool::Statistics later = RunBatches(rt, *s, 200, 4);
    EXPECT_EQ(later.blocksCarved, warm.blocksCarved) << "recycled by size class";
    EXPECT_EQ(later.heapAllocations, warm.heapAllocations);
    EXPECT_EQ(later.bytesReserved, warm.bytesReserved);
    EXPECT_EQ(later.blocksInUse, warm.blocksInUse) << "only the scheduler's spare records stay in use";
    // 201 batches of 4 routines in each of 4 sizes, adding 1 each: 3216, so every routine ran to
    // its end.
    EXPECT_EQ(s->sum, 201 * 4 * 4);
}

TEST(RoutineTest, ANewPeakAfterWarmUpIsCarvedFromTheRoomThePoolHolds) {
    Runtime rt;
    RoutinePool& pool = rt.Routines().Pool();
    const std::array<size_t, 4> sizes{24, 200, 900, 3000};
    // Allocates everything before freeing anything, so count blocks of each size are in use at the
    // same time and set the peak.
    auto cycle = [&](int count) {
        std::vector<void*> blocks;
        for (int i = 0; i < count; ++i)
            for (size_t size : sizes) blocks.push_back(RoutinePool::Allocate(&pool, size));
        for (void* p : blocks) RoutinePool::Free(p);
    };
    cycle(2);
    const RoutinePool::Statistics warm = pool.Stats();
    EXPECT_EQ(warm.heapAllocations, 1u) << "one chunk holds them";
    for (int i = 0; i < 100; ++i) cycle(2);
    EXPECT_EQ(pool.Stats().blocksCarved, warm.blocksCarved);
    cycle(3);  // one more of each at once than ever before
    // Two blocks of each size are recycled and the third is new: four carved, one for each size.
    EXPECT_EQ(pool.Stats().blocksCarved, warm.blocksCarved + sizes.size());
    EXPECT_EQ(pool.Stats().heapAllocations, warm.heapAllocations) << "no heap for a new peak";
    cycle(40);  // far past the chunk: the next one is as large as all before it
    const RoutinePool::Statistics big = pool.Stats();
    EXPECT_LE(big.heapAllocations, warm.heapAllocations + 4);
    // The 40 blocks of each size were held together, so the pool must have reserved at least 40 *
    // 4124 = 164960 bytes.
    EXPECT_GE(big.bytesReserved, 40 * (24 + 200 + 900 + 3000));
    cycle(40);
    EXPECT_EQ(pool.Stats().heapAllocations, big.heapAllocations);
    // Too large for any size class: the heap, counted, and freed there.
    RoutinePool::Free(RoutinePool::Allocate(&pool, RoutinePool::GRANULE * RoutinePool::CLASSES + 1));
    EXPECT_EQ(pool.Stats().heapAllocations, big.heapAllocations + 1);
    EXPECT_EQ(pool.BlocksInUse(), 0u);
}

TEST(RoutineTest, TwoRuntimesKeepTheirRoutineStorageApart) {
    Runtime a;
    auto* sa = a.CreateObject("sizes")->AddComponent<Sizes>();
    a.Frame(0.02);
    RunBatches(a, *sa, 2, 4);
    Runtime b;
    auto* sb = b.CreateObject("sizes")->AddComponent<Sizes>();
    b.Frame(0.02);
    // Read after a has finished its own batches, so a change during b's run could only come from
    // b.
    const RoutinePool::Statistics aWarm = a.Routines().Pool().Stats();
    // b's routines start in b's frames, in a's hooks' frames when a calls its hooks.
    const RoutinePool::Statistics bWarm = RunBatches(b, *sb, 3, 4);
    EXPECT_GT(bWarm.blocksCarved, 0u) << "b carves its own";
    EXPECT_EQ(a.Routines().Pool().Stats().blocksCarved, aWarm.blocksCarved) << "nothing of a's taken";
    // Made outside any frame, a frame comes from the pool of the runtime current then.
    const size_t aIdle = a.Routines().Pool().BlocksInUse(), bIdle = b.Routines().Pool().BlocksInUse();
    {
        // Makes a current until the block ends; this, not the component's owner, decides which
        // pool new coroutine frames come from.
        Runtime::CurrentScope scope(a);
        sa->StartBatch(1);
        EXPECT_GT(a.Routines().Pool().BlocksInUse(), aIdle);
        EXPECT_EQ(b.Routines().Pool().BlocksInUse(), bIdle);
        const size_t aBusy = a.Routines().Pool().BlocksInUse();
        sb->StartBatch(1);  // b's routines made while a is current: their frames are a's
        // A batch of one starts four routines, one of each size: four coroutine frames from a, and
        // four status blocks from b, whose scheduler runs them.
        EXPECT_EQ(a.Routines().Pool().BlocksInUse(), aBusy + 4);
        EXPECT_EQ(b.Routines().Pool().BlocksInUse(), bIdle + 4) << "their status blocks are b's";
    }
    // Both runtimes must advance: b's scheduler finishes the routines whose coroutine frames lie
    // in a's pool, and those blocks must go back to a.
    for (int i = 0; i < 4; ++i) {
        a.Frame(0.02);
        b.Frame(0.02);
    }
    EXPECT_EQ(a.Routines().Pool().BlocksInUse(), aIdle) << "every block back to the pool it came from";
    EXPECT_EQ(b.Routines().Pool().BlocksInUse(), bIdle);
    EXPECT_EQ(b.Routines().Pool().Stats().blocksCarved, bWarm.blocksCarved);
}
