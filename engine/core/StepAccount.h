#pragma once

namespace ambient {

// Time owed to a step of fixed period, paid off in whole steps on each frame. The steps owed are
// counted as an integer from the account, not by taking the period off until it runs out: a period
// too small to change the account in float arithmetic would keep the frame in that loop for good.
// At most MAX_PER_FRAME steps are due in one frame; owed steps beyond that are dropped, as the
// fixed-step clock drops them, and the fraction of a period that is left stays owed.
class StepAccount {
public:
    static constexpr int MAX_PER_FRAME = 64;

    // The whole steps of `period` owed by `account`, at most MAX_PER_FRAME. Trims the account to the
    // steps it returns plus the fraction left, so taking `period` off it that many times is exact
    // enough to end where a loop over the account ends. A period that is not positive, or an account
    // that is not finite, owes nothing (a non-finite account is dropped).
    static int Due(float& account, float period);
};

}  // namespace ambient
