/*
 * Keeps a rigid body's settings and passes everything live on to its body in the physics world, if
 * it has one. Mass, gravity, constraints and the kinematic flag are stored here first, so they can
 * be set without a body; when there is one, the world then rebuilds or switches it. Velocities,
 * forces and sleep exist only in the body: without it, reads give zero or false and writes are
 * dropped. The pose falls back to the object's transform instead. Enabling the component enters it
 * into the world and disabling takes it out.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"

namespace ambient {

void Rigidbody::SetMass(float mass) {
    _mass = mass;
    if (_link.body) PhysicsWorld::Of(GetRuntime()).Rebuild(*this);
}

void Rigidbody::SetUseGravity(bool useGravity) {
    // An equal value returns early, which spares the body a rebuild.
    if (_useGravity == useGravity) return;
    _useGravity = useGravity;
    if (_link.body) PhysicsWorld::Of(GetRuntime()).Rebuild(*this);
}

void Rigidbody::SetConstraints(int constraints) {
    if (_constraints == constraints) return;
    _constraints = constraints;
    if (_link.body) PhysicsWorld::Of(GetRuntime()).Rebuild(*this);
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (_isKinematic == kinematic) return;
    // Stored before the call, because the world switches the body to whatever its component now
    // says.
    _isKinematic = kinematic;
    if (_link.body) PhysicsWorld::Of(GetRuntime()).SwitchKinematic(*this);
}

Vector3 Rigidbody::Velocity() const {
    return _link.body ? PhysicsWorld::LinearVelocity(*_link.body) : Vector3();
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    if (_link.body) PhysicsWorld::SetLinearVelocity(*_link.body, velocity);
}

Vector3 Rigidbody::AngularVelocity() const {
    return _link.body ? PhysicsWorld::AngularVelocity(*_link.body) : Vector3();
}

void Rigidbody::SetAngularVelocity(const Vector3& velocity) {
    if (_link.body) PhysicsWorld::SetAngularVelocity(*_link.body, velocity);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (_link.body) PhysicsWorld::AddForce(*_link.body, force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (_link.body) PhysicsWorld::AddTorque(*_link.body, torque, mode);
}

Vector3 Rigidbody::Position() const {
    return _link.body ? PhysicsWorld::Position(*_link.body) : GetTransform().Position();
}

Quaternion Rigidbody::Rotation() const {
    return _link.body ? PhysicsWorld::Rotation(*_link.body) : GetTransform().Rotation();
}

// Between fixed steps nothing steps the body toward a new pose, so it can only be a jump.
bool Rigidbody::SetsAJump() const {
    return !GetRuntime().GetClock().InFixedStep();
}

void Rigidbody::SetPosition(const Vector3& position) {
    // The null stands for the rotation, which this call does not set; SetRotation does the
    // reverse.
    if (_link.body)
        PhysicsWorld::SetPose(*_link.body, &position, nullptr, SetsAJump());
    else
        GetTransform().SetPosition(position);
}

void Rigidbody::SetRotation(const Quaternion& rotation) {
    if (_link.body)
        PhysicsWorld::SetPose(*_link.body, nullptr, &rotation, SetsAJump());
    else
        GetTransform().SetRotation(rotation);
}

bool Rigidbody::IsSleeping() const {
    return _link.body && PhysicsWorld::IsSleeping(*_link.body);
}

void Rigidbody::WakeUp() {
    if (_link.body) PhysicsWorld::WakeUp(*_link.body);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Of(GetRuntime()).Add(*this);
}

void Rigidbody::OnDisable() {
    PhysicsWorld::Of(GetRuntime()).Remove(*this);
}

}  // namespace ambient
