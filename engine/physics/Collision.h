#pragma once
#include "engine/core/Vector3.h"

namespace ambient {

class Collider;
class Rigidbody;

// What a body is told when it starts touching another: the other collider (and its body, if it has
// one), the first contact's point, and the contact normal pointing out of the other surface toward
// the body being told.
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vector3 point;
    Vector3 normal;
    Vector3 relativeVelocity;  // this body's velocity minus the other's
};

}  // namespace ambient
