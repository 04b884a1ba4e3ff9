/*
 * Checks how a velocity map is gathered into per-cell values that rise by attack and fade by decay
 * in fixed time steps, and how a single speed is read from them. Each test writes map cells, runs
 * frames of chosen length and reads the accumulated values, which persist from frame to frame.
 * Frame time is summed in _valueTimeSum and paid out in steps of _valueTimeStep, so results depend
 * on the sum and not on single frames.
 */
#include <gtest/gtest.h>

#include "engine/core/StepAccount.h"
#include "radar/motion/RadarMotionTypes.h"
#include "radar/motion/VelocityAggregator.h"
#include "tests/maps/MapTestRig.h"

namespace ambient {
namespace {

using maptest::GridMap;

class VelocityAggregatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRadarMotionTypes();
        SceneObject* o = runtime.CreateObject("Aggregator");
        map = o->AddComponent<GridMap>();
        map->Resize(12, 12);
        aggregator = o->AddComponent<VelocityAggregator>();
        aggregator->_velocityMap = map;
    }
    Runtime runtime;
    GridMap* map = nullptr;
    VelocityAggregator* aggregator = nullptr;
};

TEST_F(VelocityAggregatorTest, AttackThenDecayInFixedSteps) {
    map->At(2, 3) = 1.0f;
    runtime.Frame(0.05);  // one step
    ASSERT_EQ(aggregator->_accumulatedValue.size(), 144u);
    // One step brings the cell halfway to the map's 1. The next step, over an empty map, keeps
    // three quarters: 0.5 × 0.75 = 0.375.
    EXPECT_FLOAT_EQ(aggregator->_accumulatedValue[2 + 3 * 12], 0.5f);
    map->At(2, 3) = 0.0f;
    runtime.Frame(0.05);
    EXPECT_FLOAT_EQ(aggregator->_accumulatedValue[2 + 3 * 12], 0.375f);

    // Short frames add up before a step runs; a long one runs several.
    runtime.Frame(0.03);
    EXPECT_FLOAT_EQ(aggregator->MaxValue(), 0.375f);
    runtime.Frame(0.03);
    EXPECT_FLOAT_EQ(aggregator->MaxValue(), 0.375f * 0.75f);
    runtime.Frame(0.1);
    EXPECT_FLOAT_EQ(aggregator->MaxValue(), 0.375f * 0.75f * 0.75f * 0.75f);

    aggregator->Reset();
    EXPECT_EQ(aggregator->MaxValue(), 0.0f);
}

TEST_F(VelocityAggregatorTest, SpeedFavoursTheStrongerSideBeyondTheDeadBand) {
    // The positive side is weighted by 1.5 before it is compared. 0.3 becomes 0.45 and stays
    // within the dead band of 0.5; 0.8 becomes 1.2 and beats 0.7.
    struct Case {
        float hi, lo, speed;
    } cases[] = {
        {0.4f, -0.45f, 0.6f},  // 0.4 passes 0.5 / 1.5; -0.45 does not pass -0.5
        {0.3f, -0.45f, 0.0f},  // neither passes
        {0.4f, -0.7f, -0.7f},  // the negative side is stronger
        {0.8f, -0.7f, 1.2f},  {0.0f, 0.0f, 0.0f},
    };
    aggregator->_accumulatedValue.assign(144, 0.0f);
    for (const Case& c : cases) {
        aggregator->_accumulatedValue[0] = c.hi;
        aggregator->_accumulatedValue[1] = c.lo;
        EXPECT_FLOAT_EQ(aggregator->GetSpeed(), c.speed) << c.hi << " " << c.lo;
    }
    // With no cells there is no largest or smallest element to read, so all three results must be
    // zero.
    aggregator->_accumulatedValue.clear();
    EXPECT_EQ(aggregator->GetSpeed(), 0.0f);
    EXPECT_EQ(aggregator->MinValue(), 0.0f);
}

TEST_F(VelocityAggregatorTest, FollowsTheMapSizeAndSkipsUnreadyOrShortMaps) {
    map->ready = false;
    runtime.Frame(0.05);
    EXPECT_EQ(aggregator->_accumulatedValue.size(), 1u);

    map->ready = true;
    map->Resize(1, 1, 2.0f);
    runtime.Frame(0.05);
    EXPECT_FLOAT_EQ(aggregator->_accumulatedValue[0], 1.0f) << "a single-cell map still feeds its cell";

    map->Resize(4, 2, 1.0f);
    map->values.resize(5);  // fewer values than cells: decay only
    runtime.Frame(0.05);
    // The array still follows the announced 4 × 2 size, but none of the five values is taken in.
    ASSERT_EQ(aggregator->_accumulatedValue.size(), 8u);
    EXPECT_EQ(aggregator->MaxValue(), 0.0f);

    aggregator->_valueTimeStep = 0.0f;
    runtime.Frame(0.05);  // must return rather than loop
    // A step of zero length would never use up the sum, so the time is dropped instead.
    EXPECT_EQ(aggregator->_valueTimeSum, 0.0f);
}

TEST_F(VelocityAggregatorTest, StepsPerFrameAreBoundedWhateverThePeriod) {
    map->At(0, 0) = 1.0f;
    aggregator->_decayTime = 1e30f;
    aggregator->_attackTime = 1e30f;
    aggregator->_valueTimeStep = 1e-30f;  // too small to be taken off the account in float
    runtime.Frame(0.016);
    EXPECT_LT(aggregator->_valueTimeSum, 2e-30f);

    aggregator->Reset();
    aggregator->_valueTimeSum = 0.0f;
    aggregator->_valueTimeStep = 0.1f;
    aggregator->_attackTime = 1000.0f;  // each step adds 1e-4
    runtime.Frame(1000.0);              // a stall owing 10,000 steps
    // All 10,000 owed steps would bring the cell near 1. The cap stops at MAX_PER_FRAME steps, and
    // the time left over is dropped, not carried into the next frame.
    EXPECT_NEAR(aggregator->MaxValue(), StepAccount::MAX_PER_FRAME * 1e-4f, 1e-6f);
    EXPECT_LT(aggregator->_valueTimeSum, 0.1f);
}

}  // namespace
}  // namespace ambient
