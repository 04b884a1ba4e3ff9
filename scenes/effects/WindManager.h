#pragma once
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"

namespace ambient {

// Blows every rigid body of the scene sideways (and a little upward) with `windForceLeftRight`; a
// gust that starts from calm also gives each body a random spin, so leaves tumble as they go.
class WindManager : public Component {
public:
    AMBIENT_REFLECT(WindManager);

    Vector3 windDirection{1, 0, 0};
    float windForceLeftRight = 10;
    float windForceUpMultiplier = 0.5f;
    Vector3 spinAxis{0, 1, 0};
    float spinForce = 10;
    // Looks the bodies up every step, so bodies made later are blown too.
    bool dynamicRigidbodies = true;
    float windForceUp = 0;
    bool windForceJustStarted = true;

    void Start() override;
    void FixedUpdate() override;

private:
    std::vector<Handle<Rigidbody>> _cached;
    std::vector<Rigidbody*> _found;
};

}  // namespace ambient
