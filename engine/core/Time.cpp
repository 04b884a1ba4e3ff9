/*
 * Answers time queries from the clock that is current on the calling thread. Each reader goes
 * through Read, which falls back to one idle clock, shared by all threads, when none is set, so
 * readers need no null check of their own.
 */
#include "engine/core/Time.h"

namespace ambient {

namespace {
// Per thread: the runtime running on this thread makes its clock current.
thread_local Clock* g_current = nullptr;

const Clock& Idle() {
    static const Clock clock;
    return clock;
}
}  // namespace

void Time::SetCurrent(Clock* clock) {
    // Only the pointer is kept: the clock must stay alive until another clock or null replaces it.
    g_current = clock;
}
Clock* Time::Current() {
    return g_current;
}
const Clock& Time::Read() {
    return g_current ? *g_current : Idle();
}

double Time::Now() {
    return Read().Now();
}
float Time::DeltaTime() {
    return Read().DeltaTime();
}
float Time::FixedDeltaTime() {
    return Read().FixedDeltaTime();
}
double Time::UnscaledTime() {
    return Read().UnscaledTime();
}
float Time::UnscaledDeltaTime() {
    return Read().UnscaledDeltaTime();
}
float Time::SmoothDeltaTime() {
    return Read().SmoothDeltaTime();
}
float Time::TimeScale() {
    return Read().TimeScale();
}
std::uint64_t Time::FrameCount() {
    return Read().FrameCount();
}
bool Time::InFixedStep() {
    return Read().InFixedStep();
}
std::int64_t Time::WallClockMilliseconds() {
    return Read().WallClockMilliseconds();
}
TimeOfDay Time::LocalTimeOfDay() {
    return Read().LocalTimeOfDay();
}

}  // namespace ambient
