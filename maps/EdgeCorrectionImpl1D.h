#pragma once
#include <array>

namespace ambient {

// Per-column factors for a 12-column map that lift the sides, where the radar sees people slanted and
// faint, and lower the middle.
class EdgeCorrectionImpl1D {
public:
    // Shared by every edge correction. The first correction object made in the process also scales the
    // outer entries for its smoothing window (a window of w columns reaching past the edge averages in
    // fewer real columns); later ones use the table as it is, so the scaling never compounds.
    static std::array<float, 12> CorrectionArray;

    EdgeCorrectionImpl1D(int arrayLength, int filterWinSize);
    // Columns beyond the table are left as they are.
    float GetCorrectionValue(int index, float val) const;
    static int Length() { return static_cast<int>(CorrectionArray.size()); }
    static bool TableAdjusted() { return s_adjusted; }

private:
    static bool s_adjusted;
};

}  // namespace ambient
