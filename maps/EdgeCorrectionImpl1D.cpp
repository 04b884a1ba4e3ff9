/*
 * Multiplies a column's value by its factor from one process-wide table. The first constructor
 * call rescales that table through Adjusted, so its window also shapes what GetCorrectionValue
 * returns for later objects.
 */
#include "maps/EdgeCorrectionImpl1D.h"

#include <cstddef>

namespace ambient {

EdgeCorrectionImpl1D::Table EdgeCorrectionImpl1D::CorrectionArray = DEFAULT_TABLE;
bool EdgeCorrectionImpl1D::s_adjusted = false;
int EdgeCorrectionImpl1D::s_adjustedFor = 0;

EdgeCorrectionImpl1D::Table EdgeCorrectionImpl1D::Adjusted(Table table, int filterWinSize) {
    const int last = static_cast<int>(table.size()) - 1;
    const int half = filterWinSize / 2;
    for (int i = 0; i < half && i <= last; ++i) {
        // For a window of 5, entries 0 and 1 grow by 5/3 and 5/4; the divisor stays positive
        // because half is never more than the window itself.
        table[static_cast<std::size_t>(i)] *=
            static_cast<float>(filterWinSize) / static_cast<float>(filterWinSize + i - half);
        table[static_cast<std::size_t>(last - i)] = table[static_cast<std::size_t>(i)];
    }
    return table;
}

EdgeCorrectionImpl1D::EdgeCorrectionImpl1D(int, int filterWinSize) {
    if (s_adjusted) return;
    s_adjusted = true;
    s_adjustedFor = filterWinSize;
    CorrectionArray = Adjusted(CorrectionArray, filterWinSize);
}

float EdgeCorrectionImpl1D::GetCorrectionValue(int index, float val) const {
    if (index < 0 || index >= Length()) return val;
    return CorrectionArray[static_cast<std::size_t>(index)] * val;
}

}  // namespace ambient
