/*
 * Spawns copies of a template body at random places in the camera's view and ties each one by
 * index to a particle of the system on the same object. Start creates both sides and sets up the
 * system so that its particles do not expire. On each fixed step velocity flows from particle to
 * body and position flows back from body to particle. The pairing rests on index i meaning the
 * same pair in both lists.
 */
#include "scenes/effects/RigidBodyToParticle.h"

#include <algorithm>
#include <limits>
#include <span>

#include "engine/core/FieldLimits.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/data/TypeRegistry.h"
#include "engine/data/ValueCodecs.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderAssetCodecs.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/ReferenceCodecs.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(RigidBodyToParticle, [](auto& t) {
    t.Field("rigidObject", &RigidBodyToParticle::rigidObject)
        .Field("particlesToGenerate", &RigidBodyToParticle::particlesToGenerate)
        .Field("useFixedZ", &RigidBodyToParticle::useFixedZ)
        .Field("fixedZ", &RigidBodyToParticle::fixedZ)
        .Field("objectScale", &RigidBodyToParticle::objectScale)
        .Field("maxVelocity", &RigidBodyToParticle::maxVelocity)
        .Field("colors", &RigidBodyToParticle::colors);
});

void RigidBodyToParticle::Start() {
    _ps = GetSceneObject().GetComponent<ParticleSystem>();
    const int n = LimitCount(GetSceneObject().Name(), "RigidBodyToParticle.particlesToGenerate",
                             particlesToGenerate, 0, MAX_BODIES);
    const Camera* camera = Camera::Main();
    // For an orthographic size of 5 and an aspect of 2, bodies start within 10 units sideways and
    // 5 up or down. Without a main camera the area is a square of half size 5.
    const float halfHeight = camera ? camera->OrthographicSize() : 5.0f;
    const float halfWidth = camera ? halfHeight * camera->Aspect() : halfHeight;
    if (rigidObject) {
        bubbles.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const Vector3 at(Random::Range(-halfWidth, halfWidth), Random::Range(-halfHeight, halfHeight), 0);
            SceneObject* copy = GetRuntime().Instantiate(*rigidObject.Get(), at, Quaternion::Identity());
            copy->GetTransform().SetLocalScale(Vector3(objectScale, objectScale, objectScale));
            // With no colours authored the bubbles keep their template's.
            if (!colors.empty())
                if (Renderer* r = copy->GetComponent<Renderer>())
                    if (Material* m = r->GetMaterial())
                        m->SetColor("_BaseColor", colors[static_cast<size_t>(i) % colors.size()]);
            // A copy without a Rigidbody still takes its slot, which keeps the indices aligned;
            // FixedUpdate skips the empty handle.
            bubbles.emplace_back(copy->GetComponent<Rigidbody>());
        }
    }
    particles.resize(static_cast<size_t>(n));
    if (!_ps) return;
    // Infinite lifetime keeps particles from expiring and shifting the pairs. Zero start speed
    // means a particle's velocity comes from forces alone, and world space lets body positions be
    // used unchanged.
    _ps->SetStartLifetime(std::numeric_limits<float>::infinity());
    _ps->SetStartSpeed(0);
    _ps->SetSimulationSpace(ParticleSystemSimulationSpace::World);
    _ps->SetMaxParticles(n);
    _ps->SetEmissionRate(static_cast<float>(n));
    _ps->Emit(n);
}

void RigidBodyToParticle::FixedUpdate() {
    if (!_ps) return;
    const int count = _ps->GetParticles(particles);
    // Bodies beyond the live particles (particles lost to a lowered maximum) are left alone.
    const size_t pairs = std::min(static_cast<size_t>(count), bubbles.size());
    for (size_t i = 0; i < pairs; ++i) {
        Rigidbody* body = bubbles[i].Get();
        if (!body) continue;
        Particle& p = particles[i];
        Vector3 v = body->Velocity() + p.velocity;
        // Caps the speed but keeps the direction: with maxVelocity 1, a velocity of (3, 4, 0) has
        // length 5 and becomes (0.6, 0.8, 0).
        if (v.Magnitude() > maxVelocity) v = v.Normalized() * maxVelocity;
        body->SetVelocity(v);
        Vector3 at = body->Position();
        // Collisions can push a body off the plane, so its depth is restored, and the position is
        // written only when it has actually changed.
        if (useFixedZ && at.z != fixedZ) {
            at.z = fixedZ;
            body->SetPosition(at);
        }
        p.position = at;
        // The gain now belongs to the body. Left in the particle, it would be added again on the
        // next step.
        p.velocity = Vector3(0, 0, 0);
    }
    // Only the live particles are written back; entries of the buffer past count are stale.
    _ps->SetParticles(std::span<const Particle>(particles.data(), static_cast<size_t>(count)));
}

}  // namespace ambient
