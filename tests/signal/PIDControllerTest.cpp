/*
 * Checks the PID controller through its public fields: the defaults, the refusal of time steps
 * that are too small, the point where the derivative term joins in, the limits, and tuning from
 * JSON. Tests that update a controller call init first, which seeds the last value. UpdatePID
 * takes the time step, the current value and the target, so the error is target minus current.
 */
#include "signal/PIDController.h"

#include <gtest/gtest.h>

#include "engine/data/JsonMapper.h"
#include "signal/Exceptions.h"

namespace ambient {
namespace {

TEST(PIDController, StartsWithTheComponentDefaults) {
    PIDController pid;
    EXPECT_EQ(pid.PGain, 1.5f);
    EXPECT_EQ(pid.IGain, 0.02f);
    EXPECT_EQ(pid.DGain, 0.2f);
    EXPECT_EQ(pid.outMin, -0.5f);
    EXPECT_EQ(pid.outMax, 0.5f);
    EXPECT_EQ(pid.ISat, 10.0f);
    EXPECT_EQ(pid.DType, DerivativeType::velocity);
    EXPECT_FALSE(pid.fInitialized);
}

TEST(PIDController, RejectsTimeStepsUpToEpsilonAndChangesNothing) {
    PIDController pid;
    pid.init(2);
    try {
        // The bound itself is refused: 0.001 throws, while the 0.002 further down passes.
        pid.UpdatePID(0.001f, 1, 5);
        FAIL() << "no failure";
    } catch (const ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), "dt");
    }
    EXPECT_THROW(pid.UpdatePID(0, 1, 5), ArgumentOutOfRangeException);
    EXPECT_THROW(pid.UpdatePID(-1, 1, 5), ArgumentOutOfRangeException);
    EXPECT_EQ(pid.iStored, 0);
    // Still the 2 given to init, not the 1 passed in, so the check on dt comes before any state is
    // written.
    EXPECT_EQ(pid.valueLast, 2);
    EXPECT_FALSE(pid.fInitialized);
    EXPECT_NO_THROW(pid.UpdatePID(0.002f, 1, 5));
    EXPECT_TRUE(pid.fInitialized);
}

// Only the derivative term, wide limits: the output is DGain × D.
void DerivativeOnly(PIDController& pid, DerivativeType type) {
    pid.PGain = 0;
    pid.IGain = 0;
    pid.DGain = 1;
    pid.outMin = -1000;
    pid.outMax = 1000;
    pid.DType = type;
    pid.init(0);
}

TEST(PIDController, TheFirstUpdateAfterInitOrResetHasNoDerivative) {
    PIDController velocity;
    DerivativeOnly(velocity, DerivativeType::velocity);
    EXPECT_EQ(velocity.UpdatePID(0.5f, 1, 0), 0);  // rate 2, but no derivative yet
    EXPECT_EQ(velocity.debugVelocity, 2);
    // (2 - 1) / 0.5 is a rate of 2, negated so that the term works against the movement.
    EXPECT_EQ(velocity.UpdatePID(0.5f, 2, 0), -2);  // D = -rate
    velocity.Reset();
    // Without the Reset this would be -(4 - 2) / 0.5 = -4. The next call gives 0 as well, which
    // shows that this one stored 4 as the last value.
    EXPECT_EQ(velocity.UpdatePID(0.5f, 4, 0), 0);
    EXPECT_EQ(velocity.UpdatePID(0.5f, 4, 0), 0);

    PIDController errorRate;
    DerivativeOnly(errorRate, DerivativeType::errorChangeRate);
    errorRate.UpdatePID(0.5f, 0, 1);                // error 1
    EXPECT_EQ(errorRate.UpdatePID(0.5f, 0, 4), 6);  // (4 - 1) / 0.5
}

TEST(PIDController, LimitsTheIntegralAndTheOutput) {
    PIDController pid;
    pid.init(0);
    pid.ISat = 1;
    pid.UpdatePID(1, 0, 5);  // error 5 for 1 s
    EXPECT_EQ(pid.iStored, 1);
    EXPECT_EQ(pid.value, 0.5f);  // 1.5 × 5 + 0.02 × 1 is above outMax
    // The integral goes from 1 to 1 - 50 = -49 and is held at -1, so ISat bounds it on both sides.
    pid.UpdatePID(1, 0, -50);
    EXPECT_EQ(pid.iStored, -1);
    EXPECT_EQ(pid.value, -0.5f);
    // Reset keeps the integral and the last values; init clears them.
    pid.Reset();
    EXPECT_EQ(pid.iStored, -1);
    EXPECT_EQ(pid.errorLast, -50);
    pid.init(3);
    EXPECT_EQ(pid.iStored, 0);
    EXPECT_EQ(pid.errorLast, 0);
    // init stores its argument as the output without limiting it: 3 is above outMax, which is 0.5
    // here.
    EXPECT_EQ(pid.value, 3);
}

TEST(PIDController, TuningIsSetFromJsonWithTheDerivativeTypeByName) {
    PIDController pid;
    JsonMapper::ForThread().FromJsonOverwrite(R"({"PGain": 3, "DType": "errorChangeRate", "outMax": 2})",
                                              pid);
    EXPECT_EQ(pid.PGain, 3);
    EXPECT_EQ(pid.DType, DerivativeType::errorChangeRate);
    EXPECT_EQ(pid.outMax, 2);
    // A key absent from the JSON leaves its field as it was.
    EXPECT_EQ(pid.IGain, 0.02f);
}

}  // namespace
}  // namespace ambient
