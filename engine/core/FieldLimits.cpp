#include "engine/core/FieldLimits.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "engine/core/Log.h"

namespace ambient {

int LimitCount(std::string_view owner, std::string_view field, int value, int low, int max) {
    if (value > max) {
        const std::string m = std::to_string(max);
        Log::Warning(std::string(owner) + ": " + std::string(field) + " " + std::to_string(value) +
                     " is more than " + m + "; keeping " + m);
    }
    return std::clamp(value, low, max);
}

float LimitMagnitude(std::string_view owner, std::string_view field, float value, float max) {
    if (std::fabs(value) <= max) return value;
    const float kept = std::isnan(value) ? 0.0f : std::copysign(max, value);
    std::ostringstream m;
    m << owner << ": " << field << " " << value << " is outside -" << max << " to " << max << "; keeping "
      << kept;
    Log::Warning(m.str());
    return kept;
}

}  // namespace ambient
