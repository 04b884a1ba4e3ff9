#include "engine/physics/SphereCollider.h"

namespace ambient {

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    GeometryChanged();
}

ColliderGeometry SphereCollider::Geometry() const {
    ColliderGeometry g;
    g.shape = ColliderGeometry::Shape::Sphere;
    g.center = Center();
    g.radius = _radius;
    return g;
}

}  // namespace ambient
