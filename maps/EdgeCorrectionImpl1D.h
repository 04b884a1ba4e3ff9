#pragma once
#include <array>

namespace ambient {

// Per-column factors for a 12-column map that lift the sides, where the radar sees people slanted and
// faint, and lower the middle.
class EdgeCorrectionImpl1D {
public:
    using Table = std::array<float, 12>;
    static constexpr Table DEFAULT_TABLE = {
        1.742447f,  1.742447f,  1.414213f,  0.9659258f, 0.8191521f, 0.7071068f,
        0.7071068f, 0.8191521f, 0.9659258f, 1.414213f,  1.742447f,  1.742447f,
    };

    // Shared by every edge correction. The first correction object made in the process also scales the
    // outer entries for its smoothing window (a window of w columns reaching past the edge averages in
    // fewer real columns); later ones use the table as it is, so the scaling never compounds.
    static Table CorrectionArray;

    EdgeCorrectionImpl1D(int arrayLength, int filterWinSize);
    // Columns beyond the table are left as they are.
    float GetCorrectionValue(int index, float val) const;
    static int Length() { return static_cast<int>(CorrectionArray.size()); }
    static bool TableAdjusted() { return s_adjusted; }
    // The window the shared table was scaled for (meaningful once TableAdjusted).
    static int AdjustedFor() { return s_adjustedFor; }

    // `table` scaled for a smoothing window of `filterWinSize` columns: entry i (i below half the
    // window) times w / (w + i − w/2), and entry 11 − i takes its new value. Wide windows reach the
    // entries already mirrored; entries outside the table are left out.
    static Table Adjusted(Table table, int filterWinSize);

private:
    static bool s_adjusted;
    static int s_adjustedFor;
};

}  // namespace ambient
