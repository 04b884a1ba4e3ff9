/*
 * Counts the whole steps owed with one division, trimming the account when the cap is exceeded.
 */
#include "engine/core/StepAccount.h"

#include <cmath>

namespace ambient {

int StepAccount::Due(float& account, float period) {
    if (!std::isfinite(account)) {
        account = 0.0f;
        return 0;
    }
    // The negated comparisons also catch a NaN period.
    if (!(period > 0.0f) || !(account >= period)) return 0;
    const double owed = std::floor(double(account) / double(period));
    if (owed <= double(MAX_PER_FRAME)) return static_cast<int>(owed);
    // With period 1, an account of 100.25 becomes 64.25.
    account = static_cast<float>(std::fmod(double(account), double(period)) + MAX_PER_FRAME * double(period));
    return MAX_PER_FRAME;
}

}  // namespace ambient
