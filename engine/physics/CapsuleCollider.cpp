/*
 * Stores a capsule's dimensions, rebuilding its physics shape after each change.
 */
#include "engine/physics/CapsuleCollider.h"

namespace ambient {

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    GeometryChanged();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    GeometryChanged();
}

// Stored as given; the physics world clamps it to 0..2 for the shape, so 5 acts as 2.
void CapsuleCollider::SetDirection(int axis) {
    _direction = axis;
    GeometryChanged();
}

ColliderGeometry CapsuleCollider::Geometry() const {
    ColliderGeometry g = Shaped(ColliderGeometry::Shape::Capsule);
    g.radius = _radius;
    g.height = _height;
    g.direction = _direction;
    return g;
}

}  // namespace ambient
