#pragma once
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/data/EnumInfo.h"
#include "engine/data/Reflect.h"
#include "engine/physics/PhysicsLink.h"
#include "engine/scene/Component.h"

namespace ambient {

// How AddForce and AddTorque act. Force and Acceleration are continuous: they act over the next
// physics step (Acceleration ignores the mass). Impulse and VelocityChange act at once.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
AMBIENT_ENUM(ForceMode, {"Force", ForceMode::Force}, {"Acceleration", ForceMode::Acceleration},
             {"Impulse", ForceMode::Impulse}, {"VelocityChange", ForceMode::VelocityChange})

// Where a body is drawn between fixed steps. None: at its last physics pose, so at 50 steps a second
// and 30 frames it moves one step in some frames and two in others. Interpolate: between its last two
// physics poses by the frame's leftover fraction of a step, one step behind but even; only the
// drawing sees that pose, scripts and the world keep the physics pose.
enum class RigidbodyInterpolation { None, Interpolate };
AMBIENT_ENUM(RigidbodyInterpolation, {"None", RigidbodyInterpolation::None},
             {"Interpolate", RigidbodyInterpolation::Interpolate})

// A body moved by the physics world, with the colliders of its object as its shape (a body without
// colliders still falls, with the inertia of a ball of radius 0.5). Drag slows the body by a factor
// 1 / (1 + drag·Δt) each step. A kinematic body is not moved by the world: its pose is set directly
// (or by moving its object) and it pushes simulated bodies.
class Rigidbody : public Component {
public:
    // Bits of the constraints: axes along or about which the world does not move the body.
    static constexpr int FREEZE_POSITION_X = 2, FREEZE_POSITION_Y = 4, FREEZE_POSITION_Z = 8;
    static constexpr int FREEZE_ROTATION_X = 16, FREEZE_ROTATION_Y = 32, FREEZE_ROTATION_Z = 64;

    float Mass() const { return _mass; }
    void SetMass(float mass);
    float Drag() const { return _drag; }
    void SetDrag(float drag) { _drag = drag; }
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag) { _angularDrag = drag; }
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    int Constraints() const { return _constraints; }
    void SetConstraints(int constraints);
    bool IsKinematic() const { return _isKinematic; }
    // Switches the body in place (a butterfly does it on every landing and take-off): the pose and
    // its contacts are kept, it starts at rest, and nothing is allocated.
    void SetKinematic(bool kinematic);
    RigidbodyInterpolation Interpolation() const { return _interpolation; }
    void SetInterpolation(RigidbodyInterpolation interpolation) { _interpolation = interpolation; }

    Vector3 Velocity() const;
    void SetVelocity(const Vector3& velocity);
    Vector3 AngularVelocity() const;  // radians per second
    void SetAngularVelocity(const Vector3& velocity);

    // No effect on a kinematic body, or on one outside the world (disabled). A force wakes a
    // sleeping body.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    // The body's pose; setting it moves the object too. Set in a fixed step it is where the physics
    // put the body (an interpolated body is drawn moving there); set between steps it is a jump,
    // drawn at once, as is moving the object itself.
    Vector3 Position() const;
    Quaternion Rotation() const;
    void SetPosition(const Vector3& position);
    void SetRotation(const Quaternion& rotation);

    bool IsSleeping() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    AMBIENT_REFLECT(Rigidbody);
    friend class PhysicsWorld;
    bool SetsAJump() const;

    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    int _constraints = 0;
    RigidbodyInterpolation _interpolation = RigidbodyInterpolation::None;
    PhysicsLink _link;
};

}  // namespace ambient
