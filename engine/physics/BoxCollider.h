/*
 * A box-shaped collider; its centre, trigger flag and surface values come from the base class.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace ambient {

class BoxCollider : public Collider {
public:
    const Vector3& Size() const { return _size; }
    void SetSize(const Vector3& size);
    ColliderGeometry Geometry() const override;

private:
    AMBIENT_REFLECT(BoxCollider);
    Vector3 _size{1, 1, 1};
};

}  // namespace ambient
