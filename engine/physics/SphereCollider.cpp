/*
 * Stores a sphere's radius, reports each set to the collider base and builds the geometry on
 * request.
 */
#include "engine/physics/SphereCollider.h"

namespace ambient {

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    GeometryChanged();
}

ColliderGeometry SphereCollider::Geometry() const {
    ColliderGeometry g = Shaped(ColliderGeometry::Shape::Sphere);
    g.radius = _radius;
    return g;
}

}  // namespace ambient
