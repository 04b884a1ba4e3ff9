#pragma once
#include "engine/data/Reflect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"

namespace ambient {

// The far leaves: a particle system whose sideways force follows the wind.
class LeafParticles : public Component {
public:
    AMBIENT_REFLECT(LeafParticles);

    Handle<ParticleSystem> LeavesPS;
    float ForceMultiplier = 1;

    void MaxForceChanged(float newForce, float windXPivot);
};

}  // namespace ambient
