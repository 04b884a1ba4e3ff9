/*
 * Scales a map's values column by column with a replaceable table of factors that starts as
 * CorrectionArray. Length follows the current table, and columns outside it pass through unscaled.
 */
#include "maps/DepthCorrectionImpl1D.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace ambient {

const std::array<float, 12> DepthCorrectionImpl1D::CorrectionArray = {
    0.0f,       0.5735765f, 0.7071068f, 0.8191521f, 0.9659258f, 0.9961947f,
    0.9961947f, 0.9659258f, 0.8191521f, 0.7071068f, 0.5735765f, 0.0f,
};

DepthCorrectionImpl1D::DepthCorrectionImpl1D(int)
    : _curCorrectionArray(CorrectionArray.begin(), CorrectionArray.end()) {}

void DepthCorrectionImpl1D::SetCorrectionValues(std::span<const float> correctionArray) {
    // Copies the values, so the caller's span need not outlive the call.
    _curCorrectionArray.assign(correctionArray.begin(), correctionArray.end());
}

float DepthCorrectionImpl1D::GetCorrectionValue(int index, float val) const {
    if (index < 0 || index >= Length()) return val;
    return _curCorrectionArray[static_cast<size_t>(index)] * val;
}

void DepthCorrectionImpl1D::ReportUncorrectedColumns(std::string_view mapType, int width, int tableLength,
                                                     bool& logged) {
    if (logged || width <= tableLength) return;
    // The caller owns the flag, so each map reports once. A 16-column map with a 12-entry table
    // reports columns 12 to 15.
    logged = true;
    Log::Error(
        fmt::format("{}: the map is {} columns wide but the correction table has {}; columns {} to {} "
                    "are left uncorrected",
                    mapType, width, tableLength, tableLength, width - 1));
}

}  // namespace ambient
