/*
 * Pushes the scene's non-kinematic rigid bodies with a sideways wind on every physics step. Start
 * caches the bodies unless they are to be looked up each step. FixedUpdate treats a weak wind as
 * calm and otherwise applies the force, adding a random torque only in the first step after calm.
 */
#include "scenes/effects/WindManager.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/data/TypeRegistry.h"
#include "engine/data/ValueCodecs.h"
#include "engine/input/Input.h"
#include "engine/render/RenderAssetCodecs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/ReferenceCodecs.h"
#include "engine/scene/Runtime.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(WindManager, [](auto& t) {
    t.Field("windDirection", &WindManager::windDirection)
        .Field("windForceLeftRight", &WindManager::windForceLeftRight)
        .Field("windForceUpMultiplier", &WindManager::windForceUpMultiplier)
        .Field("spinAxis", &WindManager::spinAxis)
        .Field("spinForce", &WindManager::spinForce)
        .Field("dynamicRigidbodies", &WindManager::dynamicRigidbodies)
        .Field("windForceUp", &WindManager::windForceUp)
        .Field("windForceJustStarted", &WindManager::windForceJustStarted);
});

void WindManager::Start() {
    _found.reserve(256);
    if (dynamicRigidbodies) return;
    GetRuntime().FindObjectsOfType(_found);
    _cached.assign(_found.begin(), _found.end());
}

void WindManager::FixedUpdate() {
    // A breath of wind is no wind; the next gust starts the spin again.
    if (windForceLeftRight >= -1 && windForceLeftRight <= 1) {
        // Both ends count as calm, and the force itself is reset to 0, so a value of 0.5 does not
        // build up over steps.
        windForceJustStarted = true;
        windForceLeftRight = 0;
        return;
    }
    auto blow = [this](Rigidbody& body) {
        if (body.IsKinematic()) return;
        windForceUp = windForceLeftRight * windForceUpMultiplier * (Input::GetKey(KeyCode::G) ? 2.0f : 1.0f);
        // The absolute value keeps the lift's direction the same for wind from either side: -10
        // with a multiplier of 0.5 gives -5, applied as 5 times windDirection.y.
        body.AddForce(
            Vector3(windDirection.x * windForceLeftRight, windDirection.y * std::fabs(windForceUp), 0));
        if (windForceJustStarted) {
            const float u = Random::Range(0.0f, spinForce);
            body.AddTorque(spinAxis * (windForceLeftRight < 3 ? u : -u));
        }
    };
    if (dynamicRigidbodies) {
        GetRuntime().FindObjectsOfType(_found);
        for (Rigidbody* body : _found) blow(*body);
    } else {
        for (const Handle<Rigidbody>& body : _cached)
            if (body) blow(*body.Get());
    }
    // Cleared after the loop, so that each body blown in a gust's first step gets its spin.
    windForceJustStarted = false;
}

}  // namespace ambient
