/*
 * Emits, moves, ages and draws the particles of one system, held in a single vector. Each Update
 * runs Simulate, which moves the living particles, applies force fields, removes the expired ones
 * and then emits what the rate has made due. Awake first brings loaded fields within limits, so
 * that later steps stay finite. Positions are local or world depending on the simulation space:
 * world particles are transformed once at birth, local ones each time they are drawn. Random
 * values come from the system's own generator.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/core/FieldLimits.h"
#include "engine/core/Time.h"
#include "engine/render/Billboards.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystemForceField.h"
#include "engine/render/RenderMath.h"
#include "engine/render/Texture.h"
#include "engine/scene/CurrentState.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace ambient {

namespace {
// Per runtime, so a runtime's particles do not depend on how many systems another one made.
struct ParticleSeeds {
    // The sum wraps around at 32 bits. The nth system made in a runtime gets the same seed in
    // every run, which makes its particles repeatable.
    std::uint32_t next = 0x9E3779B9u;
    std::uint32_t Next() { return next += 0x6D2B79F5u; }
};
constexpr float DEG2RAD = 3.14159265358979323846f / 180.0f;
constexpr float GRAVITY = -9.81f;
}  // namespace

// Each system has its own generator so that particles do not move the engine-wide random sequence
// scene logic depends on.
ParticleSystem::ParticleSystem() : _random(CurrentState<ParticleSeeds>().Next()) {}

std::shared_ptr<Material> ParticleSystem::DefaultMaterial() const {
    return Material::Default("Particles/Alpha");
}

// Gives a value from 0 up to but not including 1. Only the top 24 bits are kept, which a float
// holds exactly; with all 32 the largest values would round up to 1. Every call advances the
// state, so adding or removing a draw changes all particles that follow.
float ParticleSystem::Random01() {
    // xorshift32
    _random ^= _random << 13;
    _random ^= _random >> 17;
    _random ^= _random << 5;
    return static_cast<float>(_random >> 8) / 16777216.0f;
}

namespace {
constexpr float MAX_GRAVITY_MODIFIER = 1.0e6f;
// Speeds, accelerations, angles and their rates: a million is far beyond any effect, and a
// package's 3e38 overflowed in a few steps (velocity, position or angle to inf, then NaN in the
// quads and in the bodies that follow particles).
constexpr float MAX_MOTION = 1.0e6f;
// Taken from Transform, so a particle is held to the same bounds as a scene object.
constexpr float MAX_ANGLE = static_cast<float>(Transform::MAX_EULER_DEGREES);
constexpr float MAX_EXTENT = static_cast<float>(Transform::MAX_POSITION);
constexpr float MAX_SIZE = static_cast<float>(Transform::MAX_SCALE);

// Limits each component by itself, not the vector's length, and extends the field name so that a
// message can say "ParticleSystem._force.x".
void LimitEach(std::string_view owner, std::string_view field, Vector3& v, float max) {
    const std::string name(field);
    v.x = LimitMagnitude(owner, name + ".x", v.x, max);
    v.y = LimitMagnitude(owner, name + ".y", v.y, max);
    v.z = LimitMagnitude(owner, name + ".z", v.z, max);
}
}  // namespace

void ParticleSystem::SetMaxParticles(int count) {
    _maxParticles =
        LimitCount(GetSceneObject().Name(), "ParticleSystem._maxParticles", count, 0, MAX_PARTICLES);
    // Lowering the maximum drops the particles at the end of the vector at once. Raising it only
    // reserves room, so that emitting does not reallocate.
    if (static_cast<int>(_particles.size()) > _maxParticles)
        _particles.resize(static_cast<size_t>(_maxParticles));
    _particles.reserve(static_cast<size_t>(_maxParticles));
}

// Deserialized values do not pass through the setters, so the limits are applied here before the
// first step uses them. The count must be limited before the reserve below, or a package could ask
// for any amount of memory.
void ParticleSystem::Awake() {
    _maxParticles =
        LimitCount(GetSceneObject().Name(), "ParticleSystem._maxParticles", _maxParticles, 0, MAX_PARTICLES);
    // Beyond a million times gravity (a package's 3e38) the acceleration is inf and the particles,
    // and the bodies that follow them, NaN.
    const std::string& owner = GetSceneObject().Name();
    _gravityModifier =
        LimitMagnitude(owner, "ParticleSystem._gravityModifier", _gravityModifier, MAX_GRAVITY_MODIFIER);
    _startSpeed = LimitMagnitude(owner, "ParticleSystem._startSpeed", _startSpeed, MAX_MOTION);
    _startSize = LimitMagnitude(owner, "ParticleSystem._startSize", _startSize, MAX_SIZE);
    LimitEach(owner, "ParticleSystem._startRotation3D", _startRotation3D, MAX_ANGLE);
    LimitEach(owner, "ParticleSystem._startRotation3DRandom", _startRotation3DRandom, MAX_ANGLE);
    LimitEach(owner, "ParticleSystem._startAngularSpeed", _startAngularSpeed, MAX_MOTION);
    _shapeRadius = LimitMagnitude(owner, "ParticleSystem._shapeRadius", _shapeRadius, MAX_EXTENT);
    LimitEach(owner, "ParticleSystem._force", _force, MAX_MOTION);
    LimitEach(owner, "ParticleSystem._pivot", _pivot, MAX_SIZE);
    _particles.reserve(static_cast<size_t>(_maxParticles));
    if (_playOnAwake) _playing = true;
}

void ParticleSystem::Play() {
    _playing = true;
}
// Only emission stops. Living particles keep moving and ageing, because Simulate tests _playing
// just for the emission step.
void ParticleSystem::Stop() {
    _playing = false;
}
// Also forgets the fraction of a particle that was due, so emission starts afresh.
void ParticleSystem::Clear() {
    _particles.clear();
    _emitAccumulator = 0;
}

// Adds one particle without checking for room, which the Emit overloads do. It picks a direction
// and offset in local space, converts them if the system simulates in world space, fills in the
// start values and lets params override them last. The random draws happen even for values that
// are overridden, so params do not shift the sequence.
void ParticleSystem::EmitOne(const ParticleEmitParams* params) {
    Vector3 dir, offset;
    switch (_shape) {
        case ParticleSystemShape::Circle: {
            const float a = Random01() * 2 * 3.14159265f;
            dir = Vector3(std::cos(a), std::sin(a), 0);
            // The square root spreads points evenly over the disc's area: a draw of 0.25 lands at
            // half the radius, and that inner circle holds a quarter of the area. Without it they
            // would crowd the centre.
            offset = dir * (_shapeRadius * std::sqrt(Random01()));
            break;
        }
        case ParticleSystemShape::Sphere: {
            // An even height together with an even angle covers the sphere's surface evenly.
            const float z = Random01() * 2 - 1, a = Random01() * 2 * 3.14159265f;
            // Rounding could push 1 - z * z slightly below zero, and its root would be NaN.
            const float r = std::sqrt(std::max(0.0f, 1 - z * z));
            dir = Vector3(r * std::cos(a), r * std::sin(a), z);
            // The cube root does for volume what the square root does for area: a draw of 0.125
            // gives half the radius, which encloses an eighth of the sphere.
            offset = dir * (_shapeRadius * std::cbrt(Random01()));
            break;
        }
        case ParticleSystemShape::Cone: {
            // The cone is a flat fan in the xy plane around +y. The angle counts to each side: 25
            // gives directions from -25 to 25 degrees. Starting points lie on a line along x.
            const float spread = (Random01() * 2 - 1) * _shapeAngle * DEG2RAD;
            dir = Vector3(std::sin(spread), std::cos(spread), 0);
            offset = Vector3((Random01() * 2 - 1) * _shapeRadius, 0, 0);
            break;
        }
    }
    Particle p;
    p.position = offset;
    p.velocity = dir * _startSpeed;
    // World particles take the transform as it is now and stay behind when the system moves. The
    // velocity is only rotated, so the object's scale does not change their speed.
    if (_simulationSpace == ParticleSystemSimulationSpace::World) {
        const Transform& t = GetTransform();
        p.position = t.TransformPoint(offset);
        p.velocity = t.Rotation() * p.velocity;
    }
    p.startLifetime = p.remainingLifetime = _startLifetime;
    p.startSize = _startSize;
    p.rotation = _startRotation;
    if (_startRotation3DEnabled) {
        // A range of 30 gives -30 to 30 around the start rotation.
        auto spread = [&](float range) { return (Random01() * 2 - 1) * range; };
        p.rotation3D =
            _startRotation3D + Vector3(spread(_startRotation3DRandom.x), spread(_startRotation3DRandom.y),
                                       spread(_startRotation3DRandom.z));
        // rotation repeats rotation3D.z. Simulate turns both at the same rate, and Collect reads
        // one or the other.
        p.rotation = p.rotation3D.z;
    } else {
        p.rotation3D = Vector3(0, 0, _startRotation);
    }
    p.angularVelocity3D =
        Vector3((Random01() * 2 - 1) * _startAngularSpeed.x, (Random01() * 2 - 1) * _startAngularSpeed.y,
                (Random01() * 2 - 1) * _startAngularSpeed.z);
    // rotation3D is applied after rotation and wins when both are set. The position is taken as
    // given, in the simulation space, and the velocity keeps the shape's direction.
    if (params) {
        if (params->applyPosition) p.position = params->position;
        if (params->applyStartSize) p.startSize = params->startSize;
        if (params->applyRotation) p.rotation = p.rotation3D.z = params->rotation;
        if (params->applyRotation3D) {
            p.rotation3D = params->rotation3D;
            p.rotation = p.rotation3D.z;
        }
    }
    const Color c = _startColorFromGradient ? _startGradient.Evaluate(Random01()) : _startColor;
    p.startColor = Color32(render_math::ColorByte(c.r), render_math::ColorByte(c.g),
                           render_math::ColorByte(c.b), render_math::ColorByte(c.a));
    _particles.push_back(p);
}

// Stops silently when the system is full; a zero or negative count emits nothing.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < _maxParticles; ++i) EmitOne(nullptr);
}

void ParticleSystem::Emit(const ParticleEmitParams& params, int count) {
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < _maxParticles; ++i) EmitOne(&params);
}

// Particles emitted in a step come after the movement, so they are first drawn at their starting
// point. With a dt of 0 only expired particles are removed.
void ParticleSystem::Simulate(float dt) {
    if (dt > 0) {
        Vector3 accel(0, GRAVITY * _gravityModifier, 0);
        if (_forceEnabled) accel += _force;
        for (Particle& p : _particles) {
            // Velocity changes before position, so the new velocity already counts in this step:
            // from rest with dt 0.1 and a gravity modifier of 1, the speed becomes -0.981 and the
            // particle drops 0.0981.
            p.velocity += accel * dt;
            p.position += p.velocity * dt;
            p.rotation3D += p.angularVelocity3D * dt;
            p.rotation += p.angularVelocity3D.z * dt;
            // An infinite lifetime does not count down, so such a particle never expires by age.
            if (std::isfinite(p.remainingLifetime)) p.remainingLifetime -= dt;
        }
        if (_externalForces) ApplyForceFields(dt);
    }
    // Written as a negation so that a NaN lifetime is removed as well.
    std::erase_if(_particles, [](const Particle& p) { return !(p.remainingLifetime > 0); });
    if (_playing && _emissionRate > 0 && dt > 0) {
        // No more than a full system's worth is due at once: Emit stops at the maximum anyway, and a
        // rate of 1e38 would overflow the count.
        _emitAccumulator = std::min(_emitAccumulator + _emissionRate * dt, static_cast<float>(_maxParticles));
        // The fraction is carried over so that low rates still come out right: 30 per second at dt
        // 0.05 makes 1.5 due, which emits 1, and the next step reaches 2.0 and emits 2.
        const int n = static_cast<int>(_emitAccumulator);
        _emitAccumulator -= static_cast<float>(n);
        Emit(n);
    }
}

// Runs after the positions have moved, so a field's push shows in the next step. Fields act one
// after another, each on the velocity the previous one left.
void ParticleSystem::ApplyForceFields(float dt) {
    const auto& fields = ParticleSystemForceField::EnabledFields();
    if (fields.empty()) return;
    const bool local = _simulationSpace == ParticleSystemSimulationSpace::Local;
    const Transform& t = GetTransform();
    for (const ParticleSystemForceField* field : fields) {
        if (field->IsDestroyed() || !field->IsActiveAndEnabled()) continue;
        const Vector3 centre = field->GetTransform().Position();
        for (Particle& p : _particles) {
            // Local particles feel the field where they are drawn; their velocity stays local, which
            // is exact for systems that are moved but not turned or scaled.
            const Vector3 at = local ? t.TransformPoint(p.position) : p.position;
            p.velocity += field->VelocityChange(centre, at, p.velocity, dt);
        }
    }
}

// Fades in after birth and out before death, by whichever end is nearer. With a fade of 1 second
// and a lifetime of 4, a particle has half its alpha at age 0.5 and a quarter when 0.25 seconds
// remain.
Color32 ParticleSystem::Faded(const Particle& p) const {
    // Without a positive fade time there is nothing to divide by, and an endless particle has no
    // end to fade toward.
    if (!(_fadeSeconds > 0) || !std::isfinite(p.startLifetime)) return p.startColor;
    const float age = p.startLifetime - p.remainingLifetime;
    const float f = std::clamp(std::min(age, p.remainingLifetime) / _fadeSeconds, 0.0f, 1.0f);
    Color32 c = p.startColor;
    // Adding 0.5 rounds to the nearest byte; the largest case, 255.5, still truncates to 255.
    c.a = static_cast<std::uint8_t>(static_cast<float>(c.a) * f + 0.5f);
    return c;
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime());
}

// Copies as many particles as fit and returns that number; the rest of out is left untouched.
int ParticleSystem::GetParticles(std::span<Particle> out) const {
    const size_t n = std::min(out.size(), _particles.size());
    std::copy_n(_particles.begin(), n, out.begin());
    return static_cast<int>(n);
}

// Replaces all particles, ignoring those beyond the maximum. They are taken as given, in the
// simulation space.
void ParticleSystem::SetParticles(std::span<const Particle> particles) {
    const size_t n = std::min(particles.size(), static_cast<size_t>(_maxParticles));
    _particles.assign(particles.begin(), particles.begin() + static_cast<long>(n));
}

// The system is one draw item, sorted by the depth of its own position, so other items are not
// sorted in between its particles. Within the item the particles keep their order in the vector.
void ParticleSystem::Collect(DrawList& list, const Camera& camera) {
    const Material* material = DrawMaterial();
    if (!material || _particles.empty()) return;
    const bool local = _simulationSpace == ParticleSystemSimulationSpace::Local;
    const Matrix4x4 world = local ? GetTransform().LocalToWorldMatrix() : Matrix4x4::Identity();
    const Vector3 centre = GetTransform().Position();
    list.BeginItem(*material, nullptr, SortingLayerID(), SortingOrder(), camera.WorldToCameraPoint(centre).z);
    const Billboards::Frame frame = Billboards::FrameOf(camera);
    for (const Particle& p : _particles) {
        const Vector3 at = local ? world.MultiplyPoint3x4(p.position) : p.position;
        const Color32 c = Faded(p);
        // With 3D rotation off only the single angle is passed on, so spin around x and y has no
        // effect on the drawing.
        if (_startRotation3DEnabled)
            Billboards::Add(list, frame, at, p.startSize, p.rotation3D, c, _pivot);
        else
            Billboards::Add(list, frame, at, p.startSize, p.rotation, c, _pivot);
    }
    list.EndItem();
}

}  // namespace ambient
