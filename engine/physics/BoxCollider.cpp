/*
 * Stores a box's size and hands it to the physics world as unscaled full extents.
 */
#include "engine/physics/BoxCollider.h"

namespace ambient {

void BoxCollider::SetSize(const Vector3& size) {
    _size = size;
    GeometryChanged();
}

ColliderGeometry BoxCollider::Geometry() const {
    ColliderGeometry g = Shaped(ColliderGeometry::Shape::Box);
    g.size = _size;
    return g;
}

}  // namespace ambient
