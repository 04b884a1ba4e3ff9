#pragma once

namespace ambient {

class Collider;
struct Collision;

// Implemented by components that want to hear about contacts of the body on their object (its
// rigid body, or a collider without one). Called after the physics step of a fixed step, in the
// order of the bodies' creation.
class CollisionListener {
public:
    virtual ~CollisionListener() = default;
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
};

}  // namespace ambient
