#pragma once
#include <span>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/Vector2.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"
#include "radar/RadarDataAccessor.h"

namespace ambient {

// A slowly changing presence level per radar column: it rises quickly where the radar sees someone
// and fades slowly, stepped at a fixed rate whatever the frame rate. Answers how much presence is in
// front of a world position and how steeply it rises toward larger radar x there.
class ColumnPresenceAggregator : public Component {
public:
    float SampleValue(Vector2 worldPosition) const;
    float SampleGradient(Vector2 worldPosition);

    // Linear interpolation between column centres, t across the columns in 0 … 1.
    static float SmoothSample(std::span<const float> values, float t);
    // One accumulator step over a radar array of the current grid's size.
    void AttackDecay(const std::vector<float>* data);
    // Adopts a grid of `width` × `height` cells when its column count changed, then runs the steps
    // that `deltaTime` completes. Update feeds it the accessor's grid.
    void Advance(int width, int height, float deltaTime, const std::vector<float>* data);

    std::span<const float> Values() const { return _accumulatedValue; }
    int Width() const { return _width; }
    float MinMeasuredValue() const { return _minMeasuredValue; }
    float MaxMeasuredValue() const { return _maxMeasuredValue; }
    float MinMeasuredGradient() const { return _minMeasuredGradient; }
    float MaxMeasuredGradient() const { return _maxMeasuredGradient; }

    void Start() override;
    void Update() override;

    AMBIENT_REFLECT(ColumnPresenceAggregator);

private:
    float RadarX(Vector2 worldPosition) const;

    DataArray _radarDataType = DataArray::DepthSpacialSmoothed;
    float _valueTimeStep = 0.0f;
    float _attackTime = 0.0f;
    float _decayTime = 0.0f;
    float _minValue = 0.0f;
    float _maxValue = 0.0f;
    Curve _valueReponseCurve;
    float _minMeasuredValue = 0.0f;
    float _maxMeasuredValue = 0.0f;
    float _minMeasuredGradient = 0.0f;
    float _maxMeasuredGradient = 0.0f;
    std::vector<float> _accumulatedValue = std::vector<float>(1, 0.0f);
    int _width = 0;
    int _height = 0;
    float _gradientSampleWidth = 0.0f;
    float _valueTimeSum = 0.0f;
    Handle<RadarDataAccessor> _radarDataAccessor;
    bool _warnedTimeStep = false;
};

}  // namespace ambient
