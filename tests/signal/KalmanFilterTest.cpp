/*
 * Checks the scalar and vector Kalman filters and the 3x3 matrix inverse that the vector one
 * depends on. Expected values come from hand-worked updates, from a second filter run side by
 * side, or from limits such as zero noise. Below, P is the error covariance, Q the process noise,
 * R the measurement noise and K the gain P / (P + R).
 */
#include <gtest/gtest.h>

#include <cmath>

#include "signal/Exceptions.h"
#include "signal/FloatKalmanFilter.h"
#include "signal/Matrix3x3.h"
#include "signal/StaticProcess.h"
#include "signal/Vector3KalmanFilter.h"

namespace ambient {
namespace {

// Predicts a constant climb, to show that the model's prediction is what the measurement corrects.
struct Climb : IKalmanFilterProcess {
    float Predict(float currentValue, float deltaTime) override { return currentValue + 10 * deltaTime; }
};

// Shared, so a test can keep the pointer and change the settings while a filter is using them.
std::shared_ptr<FloatKalmanFilter::Settings> MakeSettings(float estimate, float covariance, float q,
                                                          float r) {
    return std::make_shared<FloatKalmanFilter::Settings>(
        FloatKalmanFilter::Settings{estimate, covariance, q, r});
}

// Without a process model or Q, the prediction is the last estimate. The first update gives 0 +
// 1/2 × 2 = 1 and leaves P at (1 - 1/2) × 1 = 0.5; the second gives 1 + 1/3 × (4 - 1) = 2.
TEST(FloatKalmanFilter, FollowsTheUpdateEquations) {
    FloatKalmanFilter filter(MakeSettings(0, 1, 0, 1), nullptr);
    EXPECT_FLOAT_EQ(filter.Update(2, 0.5f), 1.0f);  // K = 1 / 2
    EXPECT_FLOAT_EQ(filter.ErrorCovariance(), 0.5f);
    EXPECT_FLOAT_EQ(filter.Update(4, 0.5f), 2.0f);  // K = 0.5 / 1.5
}

// R of 0 makes K equal 1, which also takes P to 0. The nonzero Q lifts P again before the second
// update, which would otherwise divide 0 by 0.
TEST(FloatKalmanFilter, NoMeasurementNoiseReturnsTheMeasurement) {
    FloatKalmanFilter filter(MakeSettings(5, 2, 0.3f, 0), nullptr);
    EXPECT_FLOAT_EQ(filter.Update(-7, 0.02f), -7);
    EXPECT_FLOAT_EQ(filter.Update(11, 0.02f), 11);
}

TEST(FloatKalmanFilter, UsesTheProcessModelAndLiveSettings) {
    auto settings = MakeSettings(0, 1, 0, 1);
    FloatKalmanFilter filter(settings, std::make_unique<Climb>());
    // prediction 10, K = 1 / 2: halfway between the prediction and the measurement
    EXPECT_FLOAT_EQ(filter.Update(0, 1), 5);
    // K becomes 1 at the next update, so the prediction of 5 + 10 = 15 has no influence on the
    // result.
    settings->MeasurementNoise = 0;
    EXPECT_FLOAT_EQ(filter.Update(-3, 1), -3);
    // Settings are required, while a null process is accepted, as the tests above use it.
    EXPECT_THROW(FloatKalmanFilter(nullptr, nullptr), ArgumentNullException);
}

TEST(FloatKalmanFilter, ResetStartsAgainAsANewFilterOnTheSameSettings) {
    auto settings = MakeSettings(0, 1, 0.2f, 0.5f);
    FloatKalmanFilter used(settings, std::make_unique<Climb>());
    // Moves the estimate and covariance well away from their starting values, so a Reset that left
    // either behind would show up below.
    for (int i = 0; i < 20; ++i) used.Update(static_cast<float>(i), 0.1f);
    settings->InitialEstimate = 3;  // read when it starts again, as a new filter reads it
    used.Reset();
    FloatKalmanFilter fresh(settings, std::make_unique<Climb>());
    for (int i = 0; i < 20; ++i) {
        const float m = std::sin(static_cast<float>(i));
        // Exact equality is intended: both filters do the same arithmetic from the same state.
        EXPECT_EQ(used.Update(m, 0.1f), fresh.Update(m, 0.1f)) << i;
        EXPECT_EQ(used.ErrorCovariance(), fresh.ErrorCovariance()) << i;
    }
}

// The limit can't be a fixed determinant: 1e-4 on the whole diagonal has determinant 1e-12 and
// must invert, while 1e-3 beside two entries of 1e4 has 1e5 and must not. What counts is the ratio
// of the entries, here 1 against 1e-7.
TEST(Matrix3x3, InverseRejectsNearlySingularMatrices) {
    struct Case {
        float d0;
        bool invertible;
        float scale = 1;  // the other two diagonal entries
    } cases[] = {{1e-7f, false},
                 {-1e-7f, false},
                 {0, false},
                 {1e-6f, true},
                 {2, true},
                 // Singularity is relative to the matrix's scale: small noises are well conditioned.
                 {0.006f, true, 0.006f},
                 {1e-4f, true, 1e-4f},
                 {1e-9f, false, 1e-2f},
                 {1e-3f, false, 1e4f},
                 {NAN, false},
                 {INFINITY, false}};
    for (const Case& c : cases) {
        const Matrix3x3 m(c.d0, 0, 0, 0, c.scale, 0, 0, 0, c.scale);
        if (c.invertible) {
            EXPECT_NO_THROW(Matrix3x3::Inverse(m)) << c.d0;
        } else {
            try {
                Matrix3x3::Inverse(m);
                // Reached only when Inverse returns normally.
                ADD_FAILURE() << c.d0 << " was inverted";
            } catch (const InvalidOperationException& e) {
                EXPECT_STREQ(e.what(), "Matrix is not invertible");
            }
        }
    }
}

TEST(Matrix3x3, InverseTimesMatrixIsIdentity) {
    const Matrix3x3 m(2, -1, 0.5f, 3, 4, -2, 1, 0.25f, 5);
    const Matrix3x3 product = Matrix3x3::Inverse(m) * m;
    const Matrix3x3 identity = Matrix3x3::Identity();
    // Walks the nine entries as one array, which relies on them lying next to each other from m00
    // on.
    const float* p = &product.m00;
    const float* i = &identity.m00;
    for (int k = 0; k < 9; ++k) EXPECT_NEAR(p[k], i[k], 1e-5f) << k;
}

TEST(Matrix3x3, RowsMultiplyVectors) {
    const Matrix3x3 m(1, 2, 3, 4, 5, 6, 7, 8, 9);
    // The first row gives 1 - 3 = -2. Multiplying by columns instead would give 1 - 7 = -6, so a
    // transposed product fails.
    const Vector3 v = m * Vector3(1, 0, -1);
    EXPECT_EQ(v.x, -2);
    EXPECT_EQ(v.y, -2);
    EXPECT_EQ(v.z, -2);
    // Holds only if the one-argument constructor fills just the diagonal.
    EXPECT_EQ(Matrix3x3(3) - Matrix3x3(1) + Matrix3x3::Identity(), Matrix3x3(3));
}

TEST(Vector3KalmanFilter, FiltersEachAxisLikeTheScalarFilter) {
    Vector3KalmanFilter filter(Vector3(0, 1, 2), 1, 0.1f, 0.5f);
    // The vector filter takes no time step, so the scalar ones are given 1.
    FloatKalmanFilter x(MakeSettings(0, 1, 0.1f, 0.5f), nullptr), z(MakeSettings(2, 1, 0.1f, 0.5f), nullptr);
    const Vector3 measurements[] = {{4, -2, 3}, {5, 0, 3}, {-1, 7, 0}};
    for (const Vector3& m : measurements) {
        const Vector3 s = filter.Update(m);
        EXPECT_NEAR(s.x, x.Update(m.x, 1), 1e-5f);
        EXPECT_NEAR(s.z, z.Update(m.z, 1), 1e-5f);
    }
    EXPECT_EQ(filter.Covariance().m01, 0);
    // With P, Q and R all zero, the matrix to invert is zero too.
    EXPECT_THROW(Vector3KalmanFilter(Vector3(0, 0, 0), 0, 0, 0).Update(Vector3(1, 1, 1)),
                 InvalidOperationException);
    // Ordinary small noises: P + R stays well conditioned however small it gets.
    Vector3KalmanFilter small(Vector3(0, 0, 0), 1, 0.001f, 0.005f);
    // P + R settles near 0.0078 and K near 0.36, so each update removes about a third of the
    // remaining error.
    for (int i = 0; i < 100; ++i) EXPECT_NO_THROW(small.Update(Vector3(1, 2, 3))) << "update " << i;
    EXPECT_NEAR(small.Update(Vector3(1, 2, 3)).z, 3, 1e-3f);
}

}  // namespace
}  // namespace ambient
