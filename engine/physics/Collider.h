#pragma once
#include <algorithm>
#include "engine/core/Vector3.h"
#include "engine/data/Reflect.h"
#include "engine/physics/PhysicsLink.h"
#include "engine/scene/Component.h"

namespace ambient {

class Rigidbody;

// The shape a collider gives the physics world, in the object's local space before its scale.
struct ColliderGeometry {
    enum class Shape { Sphere, Box, Capsule };
    Shape shape = Shape::Sphere;
    Vector3 center;
    Vector3 size{1, 1, 1};  // boxes: full extents
    float radius = 0.5f;    // spheres and capsules
    float height = 2.0f;    // capsules: end to end, caps included
    int direction = 1;      // capsules: the long axis, 0 x, 1 y, 2 z
};

// Base of the 3-D colliders. A collider on an object with a rigid body is part of that body; one
// without is a static collider that follows its object's pose. A trigger reports bodies entering
// and leaving it and pushes nothing.
class Collider : public Component {
public:
    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool trigger);
    const Vector3& Center() const { return _center; }
    void SetCenter(const Vector3& center);
    // Of a contact: friction and bounciness (0 none, 1 a full bounce) are the products of the two
    // colliders' values. Bounciness is held to [0, 1]: beyond a full bounce each contact adds energy
    // (3e38 from a package flings the body to infinity, then NaN).
    float Friction() const { return _friction; }
    float Bounciness() const { return std::clamp(_bounciness, 0.0f, 1.0f); }
    void SetFriction(float friction);
    void SetBounciness(float bounciness);
    // The rigid body this collider belongs to, or nullptr for a static collider.
    Rigidbody* AttachedRigidbody() const;

    virtual ColliderGeometry Geometry() const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnValidate() override;

protected:
    // Rebuilds the collider's part of the world after a change of shape.
    void GeometryChanged();
    // A geometry of this shape around the collider's centre.
    ColliderGeometry Shaped(ColliderGeometry::Shape shape) const {
        ColliderGeometry g;
        g.shape = shape;
        g.center = _center;
        return g;
    }

private:
    AMBIENT_REFLECT(Collider);
    friend class PhysicsWorld;

    bool _isTrigger = false;
    Vector3 _center;
    float _friction = 0.6f;
    float _bounciness = 0.0f;
    PhysicsLink _link;
};

}  // namespace ambient
