/*
 * Turns a point into per-axis fractions of a rectangle through inverse interpolation.
 */
#include "engine/core/Rect.h"

#include "engine/core/Mathf.h"

namespace ambient {

Vector2 Rect::PointToNormalized(const Rect& r, Vector2 p) {
    return {Mathf::InverseLerp(r.x, r.x + r.width, p.x), Mathf::InverseLerp(r.y, r.y + r.height, p.y)};
}

}  // namespace ambient
