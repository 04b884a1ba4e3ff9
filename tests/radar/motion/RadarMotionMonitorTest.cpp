#include <gtest/gtest.h>

#include <limits>

#include "radar/motion/RadarMotionMonitor.h"
#include "radar/motion/RadarMotionTypes.h"
#include "tests/maps/MapTestRig.h"
#include "tests/support/LogCapture.h"

namespace ambient {
namespace {

using maptest::GridMap;

// A monitor over two controllable maps, stepped with the default fixed step of 0.02 s.
class RadarMotionMonitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRadarMotionTypes();
        SceneObject* o = runtime.CreateObject("Monitor");
        velocity = o->AddComponent<GridMap>();
        depth = o->AddComponent<GridMap>();
        velocity->Resize(12, 12);
        depth->Resize(12, 12);
        monitor = o->AddComponent<RadarMotionMonitor>();
        monitor->_velocityMap = velocity;
        monitor->_depthMap = depth;
        runtime.Frame(0.0);  // before the first frame: the ring is created
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) runtime.Frame(0.02);
    }
    void Moving(int cells) {
        velocity->Resize(12, 12);
        for (int i = 0; i < cells; ++i) velocity->values[static_cast<size_t>(i)] = i % 2 ? -3.0f : 3.0f;
    }

    Runtime runtime;
    GridMap* velocity = nullptr;
    GridMap* depth = nullptr;
    RadarMotionMonitor* monitor = nullptr;
};

TEST_F(RadarMotionMonitorTest, StartsMovingAndSettlesOnceTheRingEmpties) {
    ASSERT_EQ(monitor->_binHasVelocityInFrames, std::vector<int>(4, 144));
    EXPECT_FALSE(monitor->IsStill());
    Steps(1);
    EXPECT_TRUE(monitor->IsMoving()) << "the total still holds the starting 144s";
    EXPECT_FALSE(monitor->IsStill());

    // An empty room: after one full ring the total is 0 + 0 - 144.
    Steps(3);
    EXPECT_FLOAT_EQ(monitor->_binsHaveVelocityAvg, -144.0f);
    EXPECT_TRUE(monitor->IsStill());
    // The moving state outlives the last busy step by 0.2 s of fixed steps.
    EXPECT_TRUE(monitor->IsMoving());
    Steps(10);
    EXPECT_FALSE(monitor->IsMoving());
    EXPECT_EQ(monitor->_movingLifeTime, 0.0f);
}

TEST_F(RadarMotionMonitorTest, MovingCellsAreCountedBeyondTheThresholdInBothDirections) {
    Steps(20);
    ASSERT_FALSE(monitor->IsMoving());
    Moving(4);
    Steps(1);
    EXPECT_TRUE(monitor->IsMoving()) << "4 moving cells exceed the threshold of 3";
    EXPECT_TRUE(monitor->IsStill()) << "the slot read next still holds the quiet count";
    Steps(3);
    EXPECT_FALSE(monitor->IsStill());

    Steps(20);
    monitor->_movingThreshold = 3;  // |v| = 3 no longer counts
    Steps(20);
    EXPECT_FALSE(monitor->IsMoving());
    EXPECT_TRUE(monitor->IsStill());

    // All zero with threshold 0 counts no cell.
    monitor->_movingThreshold = 0;
    velocity->Resize(12, 12);
    Steps(8);
    EXPECT_EQ(monitor->_binHasVelocityInFrames, std::vector<int>(4, 0));
}

TEST_F(RadarMotionMonitorTest, DepthChangeComparesNeighbouringSlotsOfTheRunningTotal) {
    Steps(8);
    EXPECT_FLOAT_EQ(monitor->_binsHaveVelocityAvg, -144.0f);
    // Eight cells of presence appear: the total climbs by 8 / 4 per step until the ring is full.
    for (int i = 0; i < 8; ++i) depth->values[static_cast<size_t>(i)] = 5.0f;
    depth->values[20] = 2.0f;  // not above the threshold
    Steps(1);
    EXPECT_EQ(monitor->_binHasDepthInFrames[0], 8);
    Steps(3);
    EXPECT_FLOAT_EQ(monitor->_binsHaveVelocityAvg, 0.0f + 8.0f - 144.0f);
    // Slot 0 (-142, the oldest) against slot 1 (-140).
    EXPECT_FLOAT_EQ(monitor->DepthChangeValue(), -2.0f);
    EXPECT_FALSE(monitor->IsDepthChange());
    monitor->_depthChangeThresholdInBins = 2.0f;
    EXPECT_TRUE(monitor->IsDepthChange());
}

TEST_F(RadarMotionMonitorTest, InstantMovingNeedsAVelocityBlock) {
    Steps(20);
    EXPECT_FALSE(monitor->IsMoving());
    EXPECT_EQ(monitor->GetVelocityBlock(), nullptr);
    EXPECT_FALSE(monitor->IsInstantMoving()) << "no blocks are ever labelled";
    monitor->checkVelocityBlock = false;
    EXPECT_TRUE(monitor->IsInstantMoving());
    monitor->checkMoving = false;
    Moving(10);
    Steps(1);
    EXPECT_FALSE(monitor->IsMoving());
}

TEST_F(RadarMotionMonitorTest, UnreadyMapsLeaveTheRingAsItIs) {
    velocity->ready = false;
    depth->ready = false;
    Steps(8);
    EXPECT_EQ(monitor->_binHasVelocityInFrames, std::vector<int>(4, 144));
    EXPECT_FLOAT_EQ(monitor->_binsHaveVelocityAvg, 144.0f);
    EXPECT_EQ(monitor->_changingFrame, 0) << "the ring still turns: 8 steps of 4";
}

// The ring's length as authored, within what a ring can hold: none is one frame, and a length that
// would take gigabytes (a typing error) is cut short with a warning naming the field.
TEST_F(RadarMotionMonitorTest, RingLengthIsKeptWithinWhatARingCanHold) {
    struct Case {
        int accumulated;
        size_t ring;
        bool warned;
    };
    for (const Case& c : {Case{0, 1, false}, Case{-5, 1, false}, Case{1000000000, 65536, true},
                          Case{std::numeric_limits<int>::max(), 65536, true}}) {
        SCOPED_TRACE(c.accumulated);
        LogCapture log;
        SceneObject* o = runtime.CreateObject("Other");
        auto* other = o->AddComponent<RadarMotionMonitor>();
        other->_accumulatedFrames = c.accumulated;
        other->_velocityMap = velocity;
        Steps(3);
        EXPECT_EQ(other->_binHasVelocityInFrames.size(), c.ring);
        if (c.ring == 1) {
            EXPECT_TRUE(other->IsStill()) << "a ring of one frame sees the still room at once";
        }
        EXPECT_EQ(log.Count("_accumulatedFrames"), c.warned ? 1u : 0u);
        runtime.Destroy(o);
        Steps(1);
    }
}

}  // namespace
}  // namespace ambient
