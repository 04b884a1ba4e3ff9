#pragma once
#include "engine/core/Vector3.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace ambient {

// Gentle drift and sway of a floating object around where it was placed.
class PositionPerlinNoise : public Component {
public:
    void Start() override;
    void Update() override;

    AMBIENT_REFLECT(PositionPerlinNoise);

private:
    void Place();

    float _positionNoiseAmount = 0.0f;
    float _rotationNoiseAmount = 0.0f;
    float _noiseSpeed = 0.0f;
    Vector3 _initialPosition;
    float _initialRotation = 0.0f;
    float _perlinPos = 0.0f;
    Vector3 _perlinOffset;
    Vector3 _localRight;
};

}  // namespace ambient
