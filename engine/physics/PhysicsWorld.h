#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace ambient {

class Collider;
class Rigidbody;
class Runtime;
enum class ForceMode;
struct PhysicsBody;

// One runtime's rigid-body world. Made on first use through `Of(runtime)`, which hooks its step into
// the runtime's fixed step: after every component's fixed-step hook the world syncs moved objects,
// applies drag, steps once by the fixed step's duration, writes the simulated poses back, and then
// tells the bodies about contacts that started and triggers entered or left in that step. The
// same inputs in the same order give the same result bit for bit.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld& Of(Runtime& runtime);
    // The world of the current runtime (there must be one).
    static PhysicsWorld& Current();

    Vector3 Gravity() const { return _gravity; }
    void SetGravity(const Vector3& gravity);

    // The enabled rigid bodies, in the order they entered the world.
    const std::vector<Rigidbody*>& Rigidbodies() const { return _rigidbodies; }

    // Colliders (triggers included) that the sphere touches, at most results.size() of them, each
    // once; returns how many were written.
    int OverlapSphere(const Vector3& center, float radius, std::span<Collider*> results);
    bool CheckSphere(const Vector3& center, float radius);

    void Step(float dt);

    // Draws every body that interpolates between its last two physics poses, `fraction` of the way
    // (a body moved by other means since the last step stays where it was put); RestorePoses puts
    // the physics poses back. The runtime calls both around its render hook.
    void ShowInterpolatedPoses(float fraction);
    void RestorePoses();

    // ---- for the components ----
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void Add(Collider& collider);
    void Remove(Collider& collider);
    // Rebuilds the body of this component after a change of shape, mass, gravity or constraints.
    void Rebuild(Rigidbody& body);
    void Rebuild(Collider& collider);
    // Switches the body between kinematic and simulated in place, as its component now says: it
    // keeps its pose, its contacts and its place in the world, and starts at rest; nothing is
    // allocated.
    void SwitchKinematic(Rigidbody& body);
    // A rigid body's state in the world; the body must be in it.
    static Vector3 LinearVelocity(const PhysicsBody& b);
    static void SetLinearVelocity(PhysicsBody& b, const Vector3& v);
    static Vector3 AngularVelocity(const PhysicsBody& b);
    static void SetAngularVelocity(PhysicsBody& b, const Vector3& w);
    static void AddForce(PhysicsBody& b, const Vector3& force, ForceMode mode);
    static void AddTorque(PhysicsBody& b, const Vector3& torque, ForceMode mode);
    static Vector3 Position(const PhysicsBody& b);
    static Quaternion Rotation(const PhysicsBody& b);
    // Moves the body and its object. A jump is drawn at once; otherwise the move belongs to the
    // step under way and an interpolated body is drawn moving there.
    static void SetPose(PhysicsBody& b, const Vector3* position, const Quaternion* rotation, bool jump);
    static bool IsSleeping(const PhysicsBody& b);
    static void WakeUp(PhysicsBody& b);

private:
    struct Impl;
    PhysicsBody* NewBody();
    void Insert(PhysicsBody& b);
    void Extract(PhysicsBody& b);
    // Puts the body where its object is, if someone moved the object since the world last looked.
    void Follow(PhysicsBody& b);
    // Both of the poses drawn between are now the body's pose: nothing is drawn across a jump.
    static void Settle(PhysicsBody& b);
    void Release(PhysicsBody* b);
    PhysicsBody* FindById(std::uint32_t id) const;
    void Notify();

    std::unique_ptr<Impl> _impl;
    Vector3 _gravity{0, -9.81f, 0};
    std::vector<PhysicsBody*> _bodies;  // ordered by id, which is creation order
    std::vector<Rigidbody*> _rigidbodies;
    std::vector<PhysicsBody*> _released;  // freed once no notification can reach them
    std::uint32_t _nextId = 1;
    bool _notifying = false;
    bool _attached = false;
};

}  // namespace ambient
