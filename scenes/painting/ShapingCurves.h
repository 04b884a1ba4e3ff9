#pragma once

namespace ambient {

// The curves that shape the environment signals and the colour grading.
class ShapingCurves {
public:
    // p·x^(p−1) − (p−1)·x^p with p = max(severity, 1): 0 at x = 0 rising to 1 at x = 1
    // (3x² − 2x³ at severity 3).
    static float sCurve(float x, float severity);
    // A soft step centred at x = 0.5, steeper as bias grows.
    static float sClamp(float x, float bias);
    // Two triangular bumps of height 1 and half-width `width`, centred at offset and 1 − offset.
    static float doubleBumpMap(float x, float offset, float width);
};

}  // namespace ambient
