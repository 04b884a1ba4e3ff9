#pragma once

namespace ambient {

struct PhysicsBody;

// A component's place in its runtime's physics world. A copy of the component is not in the world
// yet, so copying gives an empty link.
class PhysicsLink {
public:
    PhysicsLink() = default;
    PhysicsLink(const PhysicsLink&) {}
    PhysicsLink& operator=(const PhysicsLink&) { return *this; }

    PhysicsBody* body = nullptr;
};

}  // namespace ambient
