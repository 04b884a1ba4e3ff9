/*
 * Computes the world rectangle of a 2D box from its object's position and scale.
 */
#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/SceneObject.h"

#include <cmath>

namespace ambient {

Rect BoxCollider2D::Bounds() const {
    const Transform& t = GetTransform();
    const Vector3 p = t.Position();
    const Vector3 s = t.LossyScale();
    const Vector2 center(p.x + _offset.x * s.x, p.y + _offset.y * s.y);
    // Mirroring makes a scale negative: size 2 at scale -3 gives 6.
    const Vector2 size(std::abs(_size.x * s.x), std::abs(_size.y * s.y));
    return Rect(center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y);
}

}  // namespace ambient
