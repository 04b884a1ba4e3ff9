/*
 * Keeps a collider's part of its runtime's physics world in step with its fields: enabling adds
 * it, disabling removes it, and changed values rebuild it.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace ambient {

void Collider::SetTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    GeometryChanged();
}

void Collider::SetCenter(const Vector3& center) {
    _center = center;
    GeometryChanged();
}

void Collider::SetFriction(float friction) {
    _friction = friction;
    GeometryChanged();
}

void Collider::SetBounciness(float bounciness) {
    _bounciness = bounciness;
    GeometryChanged();
}

Rigidbody* Collider::AttachedRigidbody() const {
    Rigidbody* rb = GetComponent<Rigidbody>();
    // A disabled body counts as none.
    return rb && rb->IsActiveAndEnabled() ? rb : nullptr;
}

void Collider::OnEnable() {
    PhysicsWorld::Of(GetRuntime()).Add(*this);
}

void Collider::OnDisable() {
    PhysicsWorld::Of(GetRuntime()).Remove(*this);
}

void Collider::OnValidate() {
    GeometryChanged();
}

void Collider::GeometryChanged() {
    // Without a link the collider is not in the world, and a later Add reads the current fields
    // anyway.
    if (_link.body) PhysicsWorld::Of(GetRuntime()).Rebuild(*this);
}

}  // namespace ambient
