/*
 * Moves an object about its starting pose with Perlin noise. Start records the pose and picks
 * random noise offsets, Update advances a shared noise position, and Place works out the pose
 * afresh from the recorded one, so offsets never add up from frame to frame.
 */
#include "scenes/koi/PositionPerlinNoise.h"

#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(PositionPerlinNoise, [](auto& t) {
    using P = PositionPerlinNoise;
    t.Field("_positionNoiseAmount", &P::_positionNoiseAmount)
        .Field("_rotationNoiseAmount", &P::_rotationNoiseAmount)
        .Field("_noiseSpeed", &P::_noiseSpeed);
});

void PositionPerlinNoise::Start() {
    Transform& t = GetTransform();
    _initialPosition = t.Position();
    _initialRotation = t.EulerAngles().z;
    _localRight = t.Right();
    // Separate random offsets keep the two axes and the rotation, and several objects at the same
    // speed, from moving in step.
    _perlinOffset =
        Vector3(Random::Range(0.0f, 1000.0f), Random::Range(0.0f, 1000.0f), Random::Range(0.0f, 1000.0f));
    Place();
}

void PositionPerlinNoise::Update() {
    _perlinPos += Time::DeltaTime() * _noiseSpeed;
    // The noise repeats every 256 units; wrapping keeps the float fine-grained after days of running.
    if (_perlinPos >= 256.0f) _perlinPos -= 256.0f;
    Place();
}

void PositionPerlinNoise::Place() {
    Transform& t = GetTransform();
    // Subtracting 0.5 lets the noise push both ways: a noise value of 0.75 with an amount of 2
    // shifts by 0.5.
    const float dx = (Mathf::PerlinNoise(_perlinPos, _perlinOffset.x) - 0.5f) * _positionNoiseAmount;
    const float dy = (Mathf::PerlinNoise(_perlinOffset.y, _perlinPos) - 0.5f) * _positionNoiseAmount;
    t.SetPosition(_initialPosition + Vector3(dx, dy, 0.0f));
    // Only the z angle is replaced; x and y keep whatever they hold now.
    const Vector3 e = t.EulerAngles();
    t.SetEulerAngles(Vector3(
        e.x, e.y,
        _initialRotation + (Mathf::PerlinNoise(_perlinPos, _perlinOffset.z) - 0.5f) * _rotationNoiseAmount));
}

}  // namespace ambient
