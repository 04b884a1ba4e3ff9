/*
 * Turns the object in each Update by an angle that follows the sideways presence velocity, and
 * keeps that angle in currentVelocity between frames.
 */
#include "scenes/tiles/SpinPerMovement.h"

#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "scenes/tiles/TileOrchestrator.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(SpinPerMovement, [](auto& t) {
    t.Field("rotationAmount", &SpinPerMovement::rotationAmount)
        .Field("currentVelocity", &SpinPerMovement::currentVelocity);
});

void SpinPerMovement::Update() {
    const TileOrchestrator* o = TileOrchestrator::Instance.Get();
    if (!o) return;
    // Closes a share of the gap equal to the frame time: with a goal of 20, a value of 0 and 0.02
    // s it becomes 0.4.
    currentVelocity += (o->PresenceVelocity.x * rotationAmount - currentVelocity) * Time::DeltaTime();
    Transform& t = GetTransform();
    t.SetLocalRotation(t.LocalRotation() * Quaternion::AngleAxis(currentVelocity, Vector3(0.0f, 0.0f, 1.0f)));
}

}  // namespace ambient
