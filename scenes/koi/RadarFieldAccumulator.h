#pragma once
#include <array>
#include <span>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/Vector2.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"
#include "radar/RadarDataAccessor.h"

namespace ambient {

// A slowly built presence field over the radar grid: each cell rises while the radar shows presence
// there and sinks back when it does not, and the whole field is blurred at a fixed rate. Fish sample
// it and its gradient at world positions.
class RadarFieldAccumulator : public Component {
public:
    RadarFieldAccumulator();
    float SampleValue(Vector2 worldPosition) const;
    Vector2 SampleGradient(Vector2 worldPosition) const;

    // One frame's worth of steps over a radar array of width × height cells; Update feeds the
    // accessor's array through here.
    void Accumulate(std::span<const float> data, int width, int height, float deltaTime);
    // Bilinear sample at normalised radar coordinates (0 to 1 across the grid).
    float SampleNormalized(Vector2 radarPosition) const;

    int Width() const { return _width; }
    int Height() const { return _height; }
    std::span<const float> Values() const { return _accumulatedValue; }
    const std::array<float, 9>& Kernel() const { return _blurKernel; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnValidate() override;

    AMBIENT_REFLECT(RadarFieldAccumulator);

private:
    void ComputeKernel();
    void AttackDecayStep(std::span<const float> data);
    void BlurStep();
    float Cell(int x, int y) const { return _accumulatedValue[static_cast<size_t>(x + y * _width)]; }
    Vector2 ToRadar(Vector2 worldPosition) const;

    DataArray _radarDataType = DataArray::DepthSpacialSmoothed;
    float _valueTimeStep = 0.1f;
    float _attackTime = 1.0f;
    float _decayTime = 1.0f;
    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    Curve _valueReponseCurve = Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float _blurTimeStep = 0.1f;
    float _blurSigma = 1.0f;

    Handle<RadarDataAccessor> _radarDataAccessor;
    std::array<float, 9> _blurKernel{};
    std::vector<float> _accumulatedValue;
    std::vector<float> _blurBuffer;
    int _width = 0;
    int _height = 0;
    float _valueTimeSum = 0.0f;
    float _blurTimeSum = 0.0f;
    float _gradientSampleWidth = 0.0f;
};

}  // namespace ambient
