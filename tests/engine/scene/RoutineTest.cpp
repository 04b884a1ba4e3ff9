#include <gtest/gtest.h>

#include <algorithm>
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
    void LateUpdate() override { trace.push_back("late"); }
};

TEST(RoutineTest, WaitOneSecondWithThreeTenthFramesResumesOnTheFourthFrame) {
    Runtime rt;
    auto* w = rt.CreateObject("W")->AddComponent<Worker>();
    w->StartRoutine(w->WaitOneSecond());
    for (int i = 0; i < 6; ++i) rt.Frame(0.3f);
    EXPECT_EQ(w->frameSeen, 4);
}

TEST(RoutineTest, NestedRoutinesRunInOrderAndPassFailuresOn) {
    Runtime rt;
    auto* w = rt.CreateObject("W")->AddComponent<Worker>();
    RoutineHandle h = w->StartRoutine(w->Parent());
    EXPECT_EQ(w->trace, (std::vector<std::string>{"parent.begin", "child1.begin"}));
    EXPECT_TRUE(h.IsRunning());
    rt.Frame(0.016f);
    rt.Frame(0.016f);
    std::erase(w->trace, "late");
    EXPECT_EQ(w->trace, (std::vector<std::string>{"parent.begin", "child1.begin", "child1.end", "parent.mid",
                                                  "child2.begin", "child2.end", "parent.end"}));
    EXPECT_FALSE(h.IsRunning());

    w->trace.clear();
    w->StartRoutine(w->CatchesNested());
    rt.Frame(0.016f);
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
    EXPECT_FALSE(h.IsRunning());
    o->SetActive(true);
    EXPECT_EQ(rt.Routines().CountFor(w), 0u);

    RoutineHandle h2 = w->StartRoutine(w->Forever());
    w->StopRoutine(h2);
    EXPECT_FALSE(h2.IsRunning());

    w->StartRoutine(w->Parent());
    w->StartRoutine(w->Forever());
    EXPECT_EQ(rt.Routines().CountFor(w), 2u);
    rt.DestroyImmediate(o);
    EXPECT_EQ(rt.Routines().Count(), 0u);
    rt.Frame(0.016f);
}

TEST(RoutineTest, WaitUntilAndEndOfFrame) {
    Runtime rt;
    auto* w = rt.CreateObject("W")->AddComponent<Worker>();
    w->StartRoutine(w->WaitFlag());
    rt.Frame(0.016f);
    EXPECT_EQ(std::count(w->trace.begin(), w->trace.end(), "flag"), 0);
    w->flag = true;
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
        frames.push_back(r.GetHandle().address());
        StartRoutine(std::move(r));
    }
};

}  // namespace

TEST(RoutineTest, SteadyFramesReuseTheRuntimesRoutineStorage) {
    Runtime rt;
    auto* diver = rt.CreateObject("diver")->AddComponent<Diver>();
    for (int i = 0; i < 20; ++i) rt.Frame(0.02);
    const size_t warm = rt.Routines().Pool().BlocksInUse();
    EXPECT_GT(warm, 0u) << "frames made during a frame come from the runtime's pool";
    diver->frames.clear();
    for (int i = 0; i < 200; ++i) rt.Frame(0.02);
    EXPECT_EQ(rt.Routines().Pool().BlocksInUse(), warm) << "finished routines give their storage back";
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

// Lands now and then, as a dragonfly does, and buzzes while it rests: from a pool of its own,
// prepared at start.
struct Lander : Component {
    OwnRoutinePool own{RoutinePool::Create()};
    const void* prepared = nullptr;
    Routine Buzz() {
        for (;;) co_await WaitSeconds(0.05);
    }
    void Start() override {
        RoutinePool::Scope scope(own.get());
        Routine r = Buzz();
        prepared = r.GetHandle().address();
        RoutineScheduler::Prepare(std::move(r));
    }
    const void* Land(RoutineHandle* handle = nullptr) {
        RoutinePool::Scope scope(own.get());
        Routine r = Buzz();
        const void* frame = r.GetHandle().address();
        RoutineHandle h = StartRoutine(std::move(r));
        if (handle) *handle = h;
        return frame;
    }
};

}  // namespace

TEST(RoutineTest, AComponentsOwnPoolServesItsRestartsWhateverElseRuns) {
    Runtime rt;
    rt.CreateObject("diver")->AddComponent<Diver>();
    auto* lander = rt.CreateObject("lander")->AddComponent<Lander>();
    rt.Frame(0.02);
    ASSERT_NE(lander->prepared, nullptr);
    EXPECT_EQ(lander->own->BlocksInUse(), 0u) << "preparing leaves nothing in use";
    for (int i = 0; i < 50; ++i) {
        const size_t shared = rt.Routines().Pool().BlocksInUse();
        EXPECT_EQ(lander->Land(), lander->prepared) << "landing " << i << " reuses the prepared frame";
        EXPECT_EQ(lander->own->BlocksInUse(), 2u) << "the frame and its status block";
        EXPECT_EQ(rt.Routines().Pool().BlocksInUse(), shared) << "nothing taken from the runtime's pool";
        rt.Frame(0.02);
        lander->StopAllRoutines();
        EXPECT_EQ(lander->own->BlocksInUse(), 0u);
    }
    RoutineHandle kept;
    lander->Land(&kept);
    rt.DestroyImmediate(lander);  // released while buzzing: the pool lives on in the status kept
    EXPECT_FALSE(kept.IsRunning());
    rt.Frame(0.02);
    kept = RoutineHandle();  // its last block back (ASan checks the rest)
}
