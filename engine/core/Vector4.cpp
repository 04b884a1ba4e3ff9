/*
 * Forwards normalising and clamped interpolation for Vector4 to the shared templates in
 * VectorMath.h.
 */
#include "engine/core/Vector4.h"

#include "engine/core/VectorMath.h"

namespace ambient {

Vector4 Vector4::Normalized() const {
    return detail::NormalizedOf(*this);
}
Vector4 Vector4::Lerp(Vector4 a, Vector4 b, float t) {
    return detail::ClampedLerp(a, b, t);
}

}  // namespace ambient
