#include "engine/core/StepAccount.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ambient {
namespace {

constexpr int CAP = StepAccount::MAX_PER_FRAME;
constexpr float INF = std::numeric_limits<float>::infinity();

TEST(StepAccount, CountsWholeStepsCapsThemAndKeepsTheFraction) {
    struct Case {
        float account, period;
        int due;
        float after;  // the account once `due` periods are taken off it
    } cases[] = {
        {0.06f, 0.05f, 1, 0.06f - 0.05f},
        {0.04f, 0.05f, 0, 0.04f},
        {0.0f, 0.05f, 0, 0.0f},
        {0.1f, 0.05f, 2, 0.0f},
        {1.0e6f, 0.1f, CAP, std::fmod(1.0e6f, 0.1f)},  // a stalled frame: the backlog is dropped
        {0.016f, 1e-30f, CAP, 0.0f},                   // a period the account cannot feel
        {0.016f, 1e-45f, CAP, 0.0f},                   // the smallest float
        {0.016f, 0.0f, 0, 0.016f},
        {0.016f, -1.0f, 0, 0.016f},
        {0.016f, INF, 0, 0.016f},
        {0.016f, NAN, 0, 0.016f},
        {INF, 0.1f, 0, 0.0f},  // a non-finite account is dropped
        {NAN, 0.1f, 0, 0.0f},
    };
    for (const Case& c : cases) {
        float account = c.account;
        const int due = StepAccount::Due(account, c.period);
        EXPECT_EQ(due, c.due) << c.account << " / " << c.period;
        for (int i = 0; i < due; ++i) account -= c.period;
        EXPECT_NEAR(account, c.after, std::max(1e-6f, c.period * 1e-3f)) << c.account << " / " << c.period;
        if (c.period > 0.0f && std::isfinite(c.period)) {
            EXPECT_LT(account, 2 * c.period) << c.account;
        }
    }
}

}  // namespace
}  // namespace ambient
