#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/VisualEffect.h"

namespace ambient {

// A particle effect over a rectangle of the x-y plane, fed by a texture input: particles are born
// where the texture is bright, fall along a 2-D gravity input, are drawn toward an attractor input,
// take one of three colours by the brightness they were born at, and leave a fading trail.
//
// Simulated on the CPU and drawn as one batch of camera-facing quads. A TV's GPU runs OpenGL ES 3.0
// without compute shaders, and transform feedback is slow on its drivers, so a GPU simulation would
// cost more than a few thousand particles stepped on the CPU (tens of microseconds); the GPU only
// blends small additive quads, which its fill rate handles. The texture input is tiny (the radar
// grid) and kept readable on the CPU, so nothing is read back from the GPU.
class FieldParticleEffect : public VisualEffectAsset {
public:
    struct Inputs {
        std::string texture = "FieldTexture";
        std::string attractor = "Attractor";
        std::string gravity = "Gravity";
        std::string edgeColor = "EdgeColor", midColor = "MidColor", coreColor = "CoreColor";
        // A float of the effect's material: the share of brightness a trail keeps per step.
        std::string trailLength = "TrailLength";
    };
    struct Settings {
        int capacity = 3600;                 // live particles
        float spawnRate = 1500;              // per second
        float lifetime = 2.4f;               // seconds
        float size = 0.12f;                  // world units
        Vector2 fieldSize{17.7778f, 10.0f};  // centred on the effect's object
        float attraction = 0.12f;            // pull toward the attractor, per second
        float drag = 0.8f;                   // per second
        float swirl = 0.6f;                  // noise-driven drift, world units per second
        int trailSteps = 6;                  // copies drawn behind each particle
        float trailInterval = 0.12f;         // seconds between trail samples
    };

    FieldParticleEffect();
    FieldParticleEffect(Inputs inputs, Settings settings);

    void Simulate(VisualEffect& effect, std::vector<Particle>& particles, float dt) override;
    int LiveCount() const { return static_cast<int>(_live.size()); }

private:
    struct Live {
        Vector3 position;
        Vector3 velocity;
        float age = 0;
        float brightness = 0;
    };
    float Random01();
    float Brightness(const Texture* field, float u, float v) const;
    void Spawn(VisualEffect& effect, const Texture* field, const Vector3& centre);

    static constexpr int FLOW_COLUMNS = 24, FLOW_ROWS = 14;

    Inputs _inputs;
    Settings _settings;
    std::vector<Live> _live;
    std::vector<Vector3> _history;
    std::array<Vector2, FLOW_COLUMNS * FLOW_ROWS> _flow{};  // trailSteps per live particle, newest first
    float _spawnAccumulator = 0;
    float _trailClock = 0;
    std::uint32_t _random = 0x9e3779b9u;
};

}  // namespace ambient
