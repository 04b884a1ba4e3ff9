#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace ambient {

// Pairs rigid bodies with the particles of its own particle system: every fixed step a body takes
// on the velocity its particle gained from the system's forces (fields, gravity), and the particle
// is put back on the body. So particle forces steer physical bubbles that still collide.
class RigidBodyToParticle : public Component {
public:
    AMBIENT_REFLECT(RigidBodyToParticle);

    // Bodies made at most: each is a copy in the physics world.
    static constexpr int MAX_BODIES = 1024;

    Handle<SceneObject> rigidObject;
    int particlesToGenerate = 0;
    bool useFixedZ = true;
    float fixedZ = 4;
    float objectScale = 1;
    float maxVelocity = 1;
    std::vector<Color> colors{Color(0.75f, 0, 0, 0.75f), Color(0, 0.75f, 0, 0.75f),
                              Color(0, 0, 0.75f, 0.75f)};

    const std::vector<Handle<Rigidbody>>& Bubbles() const { return bubbles; }

    void Start() override;
    void FixedUpdate() override;

private:
    Handle<ParticleSystem> _ps;
    std::vector<Particle> particles;
    std::vector<Handle<Rigidbody>> bubbles;
};

}  // namespace ambient
