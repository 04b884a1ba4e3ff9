/*
 * Brings out-of-range numbers back into bounds and reports most cuts as log warnings. The limit
 * functions build a message naming owner and field and pass it to one shared path, where an
 * installed filter may suppress it. The filter is a process-wide atomic pointer, so it can be
 * swapped while other threads are warning.
 */
#include "engine/core/FieldLimits.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <sstream>
#include <string>

#include "engine/core/Log.h"

namespace ambient {

namespace {
std::atomic<FieldLimitFilter> filter{nullptr};

void Warn(const std::string& message) {
    // Loaded once, so the null test and the call see the same pointer even if another thread
    // replaces it in between.
    const FieldLimitFilter f = filter.load(std::memory_order_acquire);
    if (!f || f(message)) Log::Warning(message);
}
}  // namespace

void SetFieldLimitFilter(FieldLimitFilter f) {
    filter.store(f, std::memory_order_release);
}

int LimitCount(std::string_view owner, std::string_view field, int value, int low, int max) {
    if (value > max) {
        const std::string m = std::to_string(max);
        Warn(std::string(owner) + ": " + std::string(field) + " " + std::to_string(value) + " is more than " +
             m + "; keeping " + m);
    }
    return std::clamp(value, low, max);
}

float LimitMagnitude(std::string_view owner, std::string_view field, float value, float max) {
    return LimitRange(owner, field, value, -max, max);
}

float LimitRange(std::string_view owner, std::string_view field, float value, float low, float high) {
    // NaN fails both comparisons, so it falls through to the warning.
    if (value >= low && value <= high) return value;
    // std::clamp would hand NaN back unchanged, so 0 is clamped instead: a range of 2 to 5 keeps
    // 2.
    const float kept = std::isnan(value) ? std::clamp(0.0f, low, high) : std::clamp(value, low, high);
    std::ostringstream m;
    m << owner << ": " << field << " " << value << " is outside " << low << " to " << high << "; keeping "
      << kept;
    Warn(m.str());
    return kept;
}

}  // namespace ambient
