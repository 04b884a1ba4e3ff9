#pragma once
#include "engine/physics/Collider.h"

namespace ambient {

// A cylinder with half-sphere caps along one local axis; the height includes the caps.
class CapsuleCollider : public Collider {
public:
    float Radius() const { return _radius; }
    float Height() const { return _height; }
    int Direction() const { return _direction; }
    void SetRadius(float radius);
    void SetHeight(float height);
    void SetDirection(int axis);
    ColliderGeometry Geometry() const override;

private:
    AMBIENT_REFLECT(CapsuleCollider);
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

}  // namespace ambient
