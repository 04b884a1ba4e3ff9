/*
 * Turns radar grids into one level per column that other code can sample by world position. Each
 * frame Update passes the current grid and frame time to Advance, which saves up time and runs
 * AttackDecay once per completed step. A step lowers the levels, then raises each by its column's
 * strongest reading. SampleValue and SampleGradient map a position to radar x and interpolate
 * between the stored levels, so they answer 0 until Advance has adopted a grid.
 */
#include "scenes/butterflies/ColumnPresenceAggregator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/ReferenceCodecs.h"
#include "radar/RadarDataPositionMapper.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(ColumnPresenceAggregator, [](auto& t) {
    using A = ColumnPresenceAggregator;
    t.Field("_radarDataType", &A::_radarDataType)
        .Field("_valueTimeStep", &A::_valueTimeStep)
        .Field("_attackTime", &A::_attackTime)
        .Field("_decayTime", &A::_decayTime)
        .Field("_minValue", &A::_minValue)
        .Field("_maxValue", &A::_maxValue)
        .Field("_valueReponseCurve", &A::_valueReponseCurve)
        .Field("_minMeasuredValue", &A::_minMeasuredValue)
        .Field("_maxMeasuredValue", &A::_maxMeasuredValue)
        .Field("_minMeasuredGradient", &A::_minMeasuredGradient)
        .Field("_maxMeasuredGradient", &A::_maxMeasuredGradient);
});

namespace {

// value / time for a positive time; without one the change is a full step at once.
float StepOf(float step, float time) {
    // With a step of 0.1 and a time of 5 the change is 0.02, so a full level needs 50 steps to
    // fade.
    return time > 0.0f ? step / time : 1.0f;
}

}  // namespace

float ColumnPresenceAggregator::SmoothSample(std::span<const float> values, float t) {
    if (values.empty()) return 0.0f;
    const int n = static_cast<int>(values.size());
    // Column centres lie half a column in, hence the 0.5: with 4 columns, t = 0.5 gives u = 1.5,
    // halfway between columns 1 and 2.
    const float u = Mathf::Clamp01(t) * static_cast<float>(n) - 0.5f;
    if (!(u >= 0.0f)) return values.front();  // NaN too: no column to cast it to
    // Past the last centre the level stays flat; this also keeps i + 1 below inside the span.
    if (u >= static_cast<float>(n - 1)) return values.back();
    const int i = static_cast<int>(std::floor(u));
    const float f = u - static_cast<float>(i);
    return values[static_cast<size_t>(i)] +
           (values[static_cast<size_t>(i + 1)] - values[static_cast<size_t>(i)]) * f;
}

float ColumnPresenceAggregator::RadarX(Vector2 worldPosition) const {
    const RadarDataAccessor* accessor = _radarDataAccessor.Get();
    const RadarDataPositionMapper* mapper = accessor ? accessor->PositionMapper() : nullptr;
    // Without a mapper the world x itself serves as radar x, and SmoothSample clamps it to 0 … 1.
    if (!mapper) return worldPosition.x;
    return mapper->TranslateWorldPositionToRadar(Vector3(worldPosition.x, worldPosition.y, 0.0f)).x;
}

float ColumnPresenceAggregator::SampleValue(Vector2 worldPosition) const {
    if (_width == 0 || _height == 0) return 0.0f;
    return SmoothSample(_accumulatedValue, RadarX(worldPosition));
}

float ColumnPresenceAggregator::SampleGradient(Vector2 worldPosition) {
    if (_width == 0 || _height == 0) return 0.0f;
    const float x = RadarX(worldPosition);
    const float w = _gradientSampleWidth;
    // Difference across one column's width, as level per unit of radar x. With 4 columns, w is
    // 0.25; at x = 0.5 and levels 0.2 and 0.6 in columns 1 and 2 the result is 0.4 / 0.25 = 1.6.
    // The width check above keeps w from being 0 here.
    const float g =
        (SmoothSample(_accumulatedValue, x + w / 2.0f) - SmoothSample(_accumulatedValue, x - w / 2.0f)) / w;
    _minMeasuredGradient = std::min(_minMeasuredGradient, g);
    _maxMeasuredGradient = std::max(_maxMeasuredGradient, g);
    return g;
}

void ColumnPresenceAggregator::AttackDecay(const std::vector<float>* data) {
    const float decay = StepOf(_valueTimeStep, _decayTime);
    // Every column fades first, even without data. With a decay of 0.02 and an attack of 0.2, a
    // level of 0.5 under a full response goes to 0.48, then 0.68.
    for (float& v : _accumulatedValue) v = std::max(v - decay, 0.0f);
    if (!data || data->empty()) return;
    const float attack = StepOf(_valueTimeStep, _attackTime);
    const size_t cells = data->size();
    for (int c = 0; c < _width && c < static_cast<int>(_accumulatedValue.size()); ++c) {
        float m = -std::numeric_limits<float>::max();
        for (int r = 0; r < _height; ++r) {
            // Cells are stored row by row: with 8 columns, row 2, column 3 is cell 19. A short
            // array ends the column early.
            const size_t i = static_cast<size_t>(_width) * static_cast<size_t>(r) + static_cast<size_t>(c);
            if (i >= cells) break;
            const float v = (*data)[i];
            _minMeasuredValue = std::min(_minMeasuredValue, v);
            _maxMeasuredValue = std::max(_maxMeasuredValue, v);
            m = std::max(m, v);
        }
        // Equal bounds would divide by zero, so they count as no presence.
        const float n =
            _minValue == _maxValue ? 0.0f : Mathf::Clamp01((m - _minValue) / (_maxValue - _minValue));
        const float r = _valueReponseCurve.Evaluate(n);
        float& level = _accumulatedValue[static_cast<size_t>(c)];
        level = std::min(level + r * attack, 1.0f);
    }
}

void ColumnPresenceAggregator::Advance(int width, int height, float deltaTime,
                                       const std::vector<float>* data) {
    if (width >= 0 && static_cast<size_t>(width) != _accumulatedValue.size()) {
        // A new column count discards all levels, since old columns no longer match the new ones.
        _accumulatedValue.assign(static_cast<size_t>(width), 0.0f);
        _width = width;
        _height = height;
        _gradientSampleWidth = width > 0 ? 1.0f / static_cast<float>(width) : 0.0f;
    }
    // A step that is not positive would never use the time up.
    if (!(_valueTimeStep > 0.0f)) {
        if (!_warnedTimeStep)
            Log::Warning(
                fmt::format("ColumnPresenceAggregator on '{}': _valueTimeStep {} is not positive; levels "
                            "stay as they are.",
                            Name(), _valueTimeStep));
        _warnedTimeStep = true;
        return;
    }
    // Leftover time carries over: with a step of 0.1, a frame of 0.25 runs two steps and keeps
    // 0.05.
    _valueTimeSum += deltaTime;
    // A step far below the frame (1e-30 from a package) would never use the time up: past a frame's
    // worth of steps the rest of the time is dropped.
    constexpr int MAX_STEPS_PER_FRAME = 1024;
    for (int steps = 0; _valueTimeSum >= _valueTimeStep; ++steps) {
        if (steps == MAX_STEPS_PER_FRAME) {
            _valueTimeSum = 0.0f;
            break;
        }
        AttackDecay(data);
        _valueTimeSum -= _valueTimeStep;
    }
}

void ColumnPresenceAggregator::Start() {
    _radarDataAccessor = RadarDataAccessor::Instance.Get();
    // Infinite starting bounds let the first reading become both minimum and maximum.
    _minMeasuredValue = std::numeric_limits<float>::infinity();
    _maxMeasuredValue = -std::numeric_limits<float>::infinity();
}

void ColumnPresenceAggregator::Update() {
    if (!_radarDataAccessor) _radarDataAccessor = RadarDataAccessor::Instance.Get();
    const RadarDataAccessor* accessor = _radarDataAccessor.Get();
    const RadarProcessed* processed = accessor ? accessor->Processed() : nullptr;
    // With no processed radar the levels hold still, whereas a missing data array still reaches
    // Advance and lets them fade.
    if (!processed) return;
    Advance(processed->azimuthBinCount, processed->elevationBinCount, Time::DeltaTime(),
            accessor->GetDataArray(_radarDataType));
}

}  // namespace ambient
