#pragma once

namespace ambient {

// Registers the rigid body and the colliders under their names, so scene files find them. Safe to
// call more than once.
void RegisterPhysicsTypes();

}  // namespace ambient
