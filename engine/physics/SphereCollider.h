/*
 * Declares a collider whose shape is a sphere, sized by one radius that starts at 0.5.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace ambient {

class SphereCollider : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    ColliderGeometry Geometry() const override;

private:
    AMBIENT_REFLECT(SphereCollider);
    float _radius = 0.5f;
};

}  // namespace ambient
