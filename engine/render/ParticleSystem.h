#pragma once
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Color32.h"
#include "engine/core/Gradient.h"
#include "engine/core/Vector3.h"
#include "engine/data/EnumInfo.h"
#include "engine/data/Reflect.h"
#include "engine/render/Renderer.h"

namespace ambient {

struct Particle {
    Vector3 position;  // in the system's simulation space
    Vector3 velocity;
    float startLifetime = 1;
    float remainingLifetime = 1;  // a particle dies when this reaches 0
    float startSize = 1;
    float rotation = 0;  // degrees about the view axis
    // Euler degrees (x, y, z) in the camera's frame, drawn in place of `rotation` by a system with
    // 3-D start rotation; a tumbling leaf shows its edge as x or y pass 90.
    Vector3 rotation3D;
    Vector3 angularVelocity3D;  // degrees per second, applied to rotation3D (z also to rotation)
    Color32 startColor{255, 255, 255, 255};
};

// What one Emit call sets on its particles in place of the system's start values.
struct ParticleEmitParams {
    bool applyPosition = false;
    Vector3 position;  // in simulation space
    bool applyStartSize = false;
    float startSize = 1;
    bool applyRotation = false;
    float rotation = 0;  // degrees about the view axis (also rotation3D.z)
    bool applyRotation3D = false;
    Vector3 rotation3D;
};

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemShape { Circle, Sphere, Cone };
AMBIENT_ENUM(ParticleSystemSimulationSpace, {"Local", ParticleSystemSimulationSpace::Local},
             {"World", ParticleSystemSimulationSpace::World})
AMBIENT_ENUM(ParticleSystemShape, {"Circle", ParticleSystemShape::Circle},
             {"Sphere", ParticleSystemShape::Sphere}, {"Cone", ParticleSystemShape::Cone})

// Particles simulated on the CPU and drawn as camera-facing quads, one draw call per system.
// Emission while playing follows EmissionRate (particles per second); Emit adds particles at once.
// Both stop at MaxParticles.
class ParticleSystem : public Renderer {
public:
    AMBIENT_REFLECT(ParticleSystem);

    // Far beyond any effect drawn on the CPU; a billion (a typing error in a package) would reserve
    // tens of gigabytes. A larger maximum is cut to this with a warning.
    static constexpr int MAX_PARTICLES = 65536;

    ParticleSystem();
    // ---- main ----
    float StartLifetime() const { return _startLifetime; }
    // Infinity keeps particles until they are cleared or overwritten.
    void SetStartLifetime(float seconds) { _startLifetime = seconds; }
    float StartSpeed() const { return _startSpeed; }
    void SetStartSpeed(float speed) { _startSpeed = speed; }
    float StartSize() const { return _startSize; }
    void SetStartSize(float size) { _startSize = size; }
    // The constant start size under its other name.
    float StartSizeMultiplier() const { return _startSize; }
    void SetStartSizeMultiplier(float size) { _startSize = size; }
    float StartRotation() const { return _startRotation; }
    void SetStartRotation(float degrees) { _startRotation = degrees; }
    // With 3-D start rotation each particle starts at StartRotation3D plus a random turn of up to
    // StartRotation3DRandom degrees per axis, and is drawn with its rotation3D.
    bool StartRotation3DEnabled() const { return _startRotation3DEnabled; }
    void SetStartRotation3DEnabled(bool on) { _startRotation3DEnabled = on; }
    const Vector3& StartRotation3D() const { return _startRotation3D; }
    void SetStartRotation3D(const Vector3& degrees) {
        _startRotation3D = degrees;
        _startRotation3DEnabled = true;
    }
    // Each axis of a new particle's spin is uniform in ±this, degrees per second.
    const Vector3& StartAngularSpeed() const { return _startAngularSpeed; }
    void SetStartAngularSpeed(const Vector3& degreesPerSecond) { _startAngularSpeed = degreesPerSecond; }
    const Color& StartColor() const { return _startColor; }
    void SetStartColor(const Color& c) {
        _startColor = c;
        _startColorFromGradient = false;
    }
    // Each particle then starts with the gradient's colour at a random point of its own.
    void SetStartColor(const Gradient& g) {
        _startGradient = g;
        _startColorFromGradient = true;
    }
    bool StartColorFromGradient() const { return _startColorFromGradient; }
    const Gradient& StartColorGradient() const { return _startGradient; }
    int MaxParticles() const { return _maxParticles; }
    // Particles beyond a lowered maximum are dropped (the oldest are kept). At most MAX_PARTICLES.
    void SetMaxParticles(int count);
    float GravityModifier() const { return _gravityModifier; }
    void SetGravityModifier(float g) { _gravityModifier = g; }
    ParticleSystemSimulationSpace SimulationSpace() const { return _simulationSpace; }
    void SetSimulationSpace(ParticleSystemSimulationSpace space) { _simulationSpace = space; }
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }

    // ---- emission and shape ----
    float EmissionRate() const { return _emissionRate; }
    void SetEmissionRate(float perSecond) { _emissionRate = perSecond; }
    ParticleSystemShape Shape() const { return _shape; }
    void SetShape(ParticleSystemShape shape) { _shape = shape; }
    // Circle: in the local x-y plane; Sphere: all around; Cone: around local +y within ShapeAngle.
    float ShapeRadius() const { return _shapeRadius; }
    void SetShapeRadius(float r) { _shapeRadius = r; }
    float ShapeAngle() const { return _shapeAngle; }
    void SetShapeAngle(float degrees) { _shapeAngle = degrees; }

    const Vector3& StartRotation3DRandom() const { return _startRotation3DRandom; }
    void SetStartRotation3DRandom(const Vector3& degrees) { _startRotation3DRandom = degrees; }

    // ---- force over lifetime (a constant acceleration, in simulation space) ----
    bool ForceOverLifetimeEnabled() const { return _forceEnabled; }
    void SetForceOverLifetimeEnabled(bool on) { _forceEnabled = on; }
    const Vector3& ForceOverLifetime() const { return _force; }
    void SetForceOverLifetime(const Vector3& f) {
        _force = f;
        _forceEnabled = true;
    }

    // ---- external forces ----
    // Whether the runtime's enabled ParticleSystemForceFields act on this system.
    bool ExternalForcesEnabled() const { return _externalForces; }
    void SetExternalForcesEnabled(bool on) { _externalForces = on; }

    // ---- colour over lifetime ----
    // Particles fade in over their first and out over their last this many seconds (alpha, which
    // additive materials also scale by), so they never blink into or out of view. 0: no fade.
    float FadeSeconds() const { return _fadeSeconds; }
    void SetFadeSeconds(float seconds) { _fadeSeconds = seconds; }

    // ---- renderer ----
    // Offset of each quad from its particle, in units of the particle's size along the camera's
    // right, up and forward.
    const Vector3& RendererPivot() const { return _pivot; }
    void SetRendererPivot(const Vector3& pivot) { _pivot = pivot; }

    // ---- control ----
    void Play();
    void Stop();  // stops emitting; live particles run out
    void Clear();
    bool IsPlaying() const { return _playing; }
    void Emit(int count);
    // Emits `count` particles with the start values `params` names overridden.
    void Emit(const ParticleEmitParams& params, int count);
    // Advances the particles by `dt` seconds (Update does this with the frame time).
    void Simulate(float dt);

    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    // Copies up to out.size() live particles; returns how many.
    int GetParticles(std::span<Particle> out) const;
    // Replaces the live particles with the first min(size, MaxParticles) of `particles`; those
    // with no lifetime left are removed at the next step.
    void SetParticles(std::span<const Particle> particles);
    const std::vector<Particle>& Particles() const { return _particles; }

    // Holds a package's maximum, gravity modifier, start speed, size, 3-D rotation and spin, shape
    // radius, force and pivot within a million (the count within MAX_PARTICLES), with a warning
    // naming the field: beyond, the simulation or the quads overflowed to inf within seconds.
    void Awake() override;
    void Update() override;
    void Collect(DrawList& list, const Camera& camera) override;

protected:
    std::shared_ptr<Material> DefaultMaterial() const override;

private:
    float Random01();
    void EmitOne(const ParticleEmitParams* params);
    void ApplyForceFields(float dt);
    Color32 Faded(const Particle& p) const;

    float _startLifetime = 5;
    float _startSpeed = 5;
    float _startSize = 1;
    float _startRotation = 0;
    bool _startRotation3DEnabled = false;
    Vector3 _startRotation3D{0, 0, 0};
    Vector3 _startRotation3DRandom{0, 0, 0};
    Vector3 _startAngularSpeed{0, 0, 0};
    Color _startColor{1, 1, 1, 1};
    Gradient _startGradient;
    bool _startColorFromGradient = false;
    int _maxParticles = 1000;
    float _gravityModifier = 0;
    ParticleSystemSimulationSpace _simulationSpace = ParticleSystemSimulationSpace::Local;
    bool _playOnAwake = true;
    float _emissionRate = 10;
    ParticleSystemShape _shape = ParticleSystemShape::Circle;
    float _shapeRadius = 0;
    float _shapeAngle = 25;
    bool _forceEnabled = false;
    Vector3 _force{0, 0, 0};
    Vector3 _pivot{0, 0, 0};
    bool _externalForces = true;
    float _fadeSeconds = 0;

    bool _playing = false;
    float _emitAccumulator = 0;
    std::uint32_t _random;
    std::vector<Particle> _particles;
};

}  // namespace ambient
