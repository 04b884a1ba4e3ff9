#pragma once
#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace ambient {

// Per-column factors for a 12-column map: the cosine of each column's angle off the radar's axis, so
// that presence at the sides, seen slanted, weighs less.
class DepthCorrectionImpl1D {
public:
    static const std::array<float, 12> CorrectionArray;

    std::vector<float> _curCorrectionArray;

    // arrayLength is the width of the map it serves; the table keeps its own length.
    explicit DepthCorrectionImpl1D(int arrayLength);
    void SetCorrectionValues(std::span<const float> correctionArray);
    // Columns beyond the table are left as they are.
    float GetCorrectionValue(int index, float val) const;
    int Length() const { return static_cast<int>(_curCorrectionArray.size()); }

    // The one error line of a correction map wider than its table; `logged` keeps it to once per map.
    static void ReportUncorrectedColumns(std::string_view mapType, int width, int tableLength, bool& logged);
};

}  // namespace ambient
