#pragma once
#include <vector>

#include "engine/data/Reflect.h"
#include "maps/MapSource.h"
#include "radar/RadarDataPositionMapper.h"
#include "signal/IAnimatorController.h"

namespace ambient {

// Accumulates a signed velocity map cell by cell with attack and decay, in fixed time steps, and
// answers one signed speed: the strongest accumulator beyond a dead band, positive speeds amplified.
class VelocityAggregator : public IAnimatorController {
public:
    Handle<MapSource> _velocityMap;
    Handle<RadarDataPositionMapper> _positionMapper;
    float _valueTimeStep = 0.05f;
    float _attackTime = 0.1f;
    float _decayTime = 0.2f;
    float _velocityValueThreshold = 0.5f;
    float _positiveCompensate = 1.5f;
    std::vector<float> _accumulatedValue = std::vector<float>(1, 0.0f);
    int _width = 0;
    int _height = 0;
    float _valueTimeSum = 0.0f;

    float GetSpeed() override;
    void Reset() override;
    float MaxValue() const;
    float MinValue() const;

    void Update() override;

private:
    void Step(std::span<const float> map);
};

AMBIENT_DECLARE_TYPE(VelocityAggregator);

}  // namespace ambient
