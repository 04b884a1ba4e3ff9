#include "maps/EdgeCorrectionImpl1D.h"

#include <cstddef>

namespace ambient {

std::array<float, 12> EdgeCorrectionImpl1D::CorrectionArray = {
    1.742447f,  1.742447f,  1.414213f,  0.9659258f, 0.8191521f, 0.7071068f,
    0.7071068f, 0.8191521f, 0.9659258f, 1.414213f,  1.742447f,  1.742447f,
};
bool EdgeCorrectionImpl1D::s_adjusted = false;

EdgeCorrectionImpl1D::EdgeCorrectionImpl1D(int, int filterWinSize) {
    if (s_adjusted) return;
    s_adjusted = true;
    const int last = Length() - 1;
    const int half = filterWinSize / 2;
    // Past the middle the mirrored write would undo the entries just scaled.
    for (int i = 0; i < half && i <= last / 2; ++i) {
        CorrectionArray[i] *=
            static_cast<float>(filterWinSize) / static_cast<float>(filterWinSize + i - half);
        CorrectionArray[last - i] = CorrectionArray[i];
    }
}

float EdgeCorrectionImpl1D::GetCorrectionValue(int index, float val) const {
    if (index < 0 || index >= Length()) return val;
    return CorrectionArray[static_cast<std::size_t>(index)] * val;
}

}  // namespace ambient
