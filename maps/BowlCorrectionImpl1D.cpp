/*
 * Bends a row of values sideways by reading each output column at a position given by a
 * polynomial. ApplyFisheyeFilter asks PolynomialTransform for those positions once per length,
 * keeps them in _idxCache, and blends neighbouring inputs with LinearInterpolation. Changed
 * coefficients must arrive through UpdateParameters, because the cache itself only checks the
 * length.
 */
#include "maps/BowlCorrectionImpl1D.h"

#include <algorithm>
#include <cmath>

namespace ambient {

BowlCorrectionImpl1D::BowlCorrectionImpl1D(int a, int b, float c, float centerDroop, float edgeHeight,
                                           bool isInverseCorrection)
    : _a(a),
      _b(b),
      _c(c),
      _d(centerDroop + edgeHeight - 1.0f - c),
      _cd(centerDroop),
      _eh(edgeHeight),
      _isInverseCorrection(isInverseCorrection) {}

void BowlCorrectionImpl1D::UpdateParameters(int a, int b, float c, float centerDroop, float edgeHeight,
                                            bool isInverseCorrection) {
    // Equal parameters keep the cache; otherwise the assigned fresh object brings an empty
    // _idxCache, which forces the rebuild.
    if (a == _a && b == _b && c == _c && centerDroop == _cd && edgeHeight == _eh &&
        isInverseCorrection == _isInverseCorrection)
        return;
    *this = BowlCorrectionImpl1D(a, b, c, centerDroop, edgeHeight, isInverseCorrection);
}

float BowlCorrectionImpl1D::FastPower(float baseValue, int exponent) {
    // For 2 to the power 5, result goes 2, 2, 32 while baseValue goes 4, 16, 256.
    float result = 1.0f;
    while (exponent > 0) {
        if (exponent & 1) result *= baseValue;
        baseValue *= baseValue;
        exponent >>= 1;
    }
    return result;
}

float BowlCorrectionImpl1D::PolynomialTransform(float normX) const {
    const float x = std::fabs(normX);
    float y;
    if (_isInverseCorrection) {
        const float u = x - 1.0f;
        y = _cd - _c * FastPower(u, _a) - _d * FastPower(u, _b);
    } else {
        // With positive exponents, x = 0 gives 1 - _cd and x = 1 gives _eh, since _d was derived
        // to make the terms cancel.
        y = _d * FastPower(x, _b) + _c * FastPower(x, _a) + 1.0f - _cd;
    }
    return normX >= 0.0f ? y : -y;
}

float BowlCorrectionImpl1D::LinearInterpolation(std::span<const float> data, float x, int length) {
    if (length <= 0 || std::isnan(x)) return 0.0f;
    // Clamping comes before the cast because converting an out-of-range float to int is undefined.
    const float f = std::floor(std::clamp(x, -1.0f, static_cast<float>(length)));
    const int lo = std::clamp(static_cast<int>(f), 0, length - 1);
    const int hi = std::clamp(static_cast<int>(f) + 1, 0, length - 1);
    auto at = [&](int i) {
        return static_cast<size_t>(i) < data.size() ? data[static_cast<size_t>(i)] : 0.0f;
    };
    // Past either end lo equals hi, so for finite x the weights still add up to 1 and the end
    // value is returned.
    const float t = x - static_cast<float>(lo);
    return t * at(hi) + (1.0f - t) * at(lo);
}

void BowlCorrectionImpl1D::ApplyFisheyeFilter(std::span<const float> data, int length,
                                              std::span<float> output) {
    if (length <= 0) return;
    const size_t n = static_cast<size_t>(length);
    if (_idxCache.size() != n) {
        _idxCache.resize(n);
        const float c = static_cast<float>(length - 1) / 2.0f;
        for (size_t i = 0; i < n; ++i)
            // A single column has no sides to bend toward.
            _idxCache[i] = c > 0.0f ? c + c * PolynomialTransform((static_cast<float>(i) - c) / c) : 0.0f;
    }
    for (size_t i = 0; i < n && i < output.size(); ++i)
        output[i] = LinearInterpolation(data, _idxCache[i], length);
}

}  // namespace ambient
