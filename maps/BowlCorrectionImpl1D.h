#pragma once
#include <span>
#include <vector>

namespace ambient {

// A non-linear resampling across the width: output column i samples the input at a position bent by a
// polynomial, so that (with the inverse correction) the middle of the output draws on a wider stretch
// of the input than the sides.
class BowlCorrectionImpl1D {
public:
    int _a;
    int _b;
    float _c;
    float _d;
    float _cd;
    float _eh;
    std::vector<float> _idxCache;
    bool _isInverseCorrection;

    BowlCorrectionImpl1D(int a, int b, float c, float centerDroop, float edgeHeight,
                         bool isInverseCorrection);
    // Any change drops the cached sampling positions.
    void UpdateParameters(int a, int b, float c, float centerDroop, float edgeHeight,
                          bool isInverseCorrection);
    // Reads the first `length` values of data (row 0 of a map); writes the first `length` of output.
    void ApplyFisheyeFilter(std::span<const float> data, int length, std::span<float> output);
    float PolynomialTransform(float normX) const;

    // Repeated squaring; an exponent of 0 or less gives 1.
    static float FastPower(float baseValue, int exponent);
    // Values past the end of data read 0.
    static float LinearInterpolation(std::span<const float> data, float x, int length);
};

}  // namespace ambient
