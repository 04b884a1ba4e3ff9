/*
 * Builds a smoothed field from the radar array and answers value and gradient samples of it.
 * Update hands the current array to Accumulate, which banks the frame's time and spends it in
 * fixed periods: AttackDecayStep moves the cells with the data, BlurStep spreads them to their
 * neighbours. Both work on _accumulatedValue, which the sampling methods read. SampleValue and
 * SampleGradient turn a world position into radar coordinates and share the bilinear lookup in
 * SampleNormalized. The kernel is derived from _blurSigma, so a changed width takes effect only
 * once ComputeKernel has run again.
 */
#include "scenes/koi/RadarFieldAccumulator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/StepAccount.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/ReferenceCodecs.h"
#include "radar/RadarDataPositionMapper.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(RadarFieldAccumulator, [](auto& t) {
    using A = RadarFieldAccumulator;
    t.Field("_radarDataType", &A::_radarDataType)
        .Field("_valueTimeStep", &A::_valueTimeStep)
        .Field("_attackTime", &A::_attackTime)
        .Field("_decayTime", &A::_decayTime)
        .Field("_minValue", &A::_minValue)
        .Field("_maxValue", &A::_maxValue)
        .Field("_valueReponseCurve", &A::_valueReponseCurve)
        .Field("_blurTimeStep", &A::_blurTimeStep)
        .Field("_blurSigma", &A::_blurSigma);
});

RadarFieldAccumulator::RadarFieldAccumulator() {
    ComputeKernel();
}

// Dividing by the sum makes the nine weights add up to 1, so blurring a uniform area leaves it
// unchanged away from the border. A sigma of 1 gives about 0.204 at the centre, 0.124 at the sides
// and 0.075 at the corners.
void RadarFieldAccumulator::ComputeKernel() {
    const float sigma2 = _blurSigma * _blurSigma;
    const float norm = 1.0f / std::sqrt(2.0f * Mathf::PI * sigma2);
    float sum = 0.0f;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const float w = std::exp(-static_cast<float>(dx * dx + dy * dy) / (2.0f * sigma2)) * norm;
            _blurKernel[static_cast<size_t>((dx + 1) + (dy + 1) * 3)] = w;
            sum += w;
        }
    if (std::isfinite(sum) && sum > 0.0f) {
        for (float& w : _blurKernel) w /= sum;
        return;
    }
    // The limits of the Gaussian where the formula gives 0 / 0: a width of 0 (or NaN) blurs nothing,
    // an infinite one spreads evenly.
    _blurKernel.fill(std::isinf(sigma2) ? 1.0f / 9.0f : 0.0f);
    if (!std::isinf(sigma2)) _blurKernel[4] = 1.0f;
}

// Scene files fill the fields before the component wakes.
void RadarFieldAccumulator::Awake() {
    ComputeKernel();
}

void RadarFieldAccumulator::Start() {
    _radarDataAccessor = RadarDataAccessor::Instance.Get();
    ComputeKernel();
}

void RadarFieldAccumulator::OnValidate() {
    ComputeKernel();
}

void RadarFieldAccumulator::Update() {
    RadarDataAccessor* accessor = _radarDataAccessor.Get();
    if (!accessor) return;
    const std::vector<float>* data = accessor->GetDataArray(_radarDataType);
    const RadarProcessed* processed = accessor->Processed();
    // A frame without data is skipped whole: neither time sum advances, so the field holds its
    // values instead of decaying.
    if (!data || !processed) return;
    const int width = processed->azimuthBinCount, height = processed->elevationBinCount;
    // The processed arrays never shrink; only the grid's cells are meaningful.
    const size_t cells = static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0));
    Accumulate(std::span<const float>(*data).first(std::min(cells, data->size())), width, height,
               Time::DeltaTime());
}

void RadarFieldAccumulator::Accumulate(std::span<const float> data, int width, int height, float deltaTime) {
    if (data.empty()) return;
    // A different cell count restarts the field from 0. Both buffers must have the same size,
    // since BlurStep swaps them.
    if (_accumulatedValue.empty() || _accumulatedValue.size() != data.size()) {
        _accumulatedValue.assign(data.size(), 0.0f);
        _blurBuffer.assign(data.size(), 0.0f);
        _width = width;
        _height = height;
        // One cell's width in normalised coordinates, 0.02 for 50 columns; SampleGradient uses it
        // on both axes.
        _gradientSampleWidth = 1.0f / static_cast<float>(_width);
    }
    _blurTimeSum += deltaTime;
    _valueTimeSum += deltaTime;
    // A period of 0 or less would never pay its account off; such a step does not run.
    const bool values = _valueTimeStep > 0.0f, blur = _blurTimeStep > 0.0f;
    // Bounds the frame's steps; the interleaving below then takes each account's periods off exactly.
    StepAccount::Due(_valueTimeSum, _valueTimeStep);
    StepAccount::Due(_blurTimeSum, _blurTimeStep);
    while ((values && _valueTimeSum >= _valueTimeStep) || (blur && _blurTimeSum >= _blurTimeStep)) {
        // The larger balance goes first, and a tie goes to the value step. With both periods 0.1
        // and both sums 0.25, the order is value, blur, value, blur, and about 0.05 stays in each
        // sum for the next frame.
        if (!values || (blur && _valueTimeSum < _blurTimeSum)) {
            BlurStep();
            _blurTimeSum -= _blurTimeStep;
        } else {
            AttackDecayStep(data);
            _valueTimeSum -= _valueTimeStep;
        }
    }
    // Clearing the sum of a step that is switched off keeps time from piling up, so a period later
    // set above 0 starts without a backlog.
    if (!values) _valueTimeSum = 0.0f;
    if (!blur) _blurTimeSum = 0.0f;
}

// Decay is taken off even while there is presence, so a cell climbs only where response times
// attack exceeds decay. With a step of 0.1, an attack time of 0.5 and a decay time of 1, a full
// response takes 0.5 down to 0.4 and then up to 0.6.
void RadarFieldAccumulator::AttackDecayStep(std::span<const float> data) {
    const float decay = _valueTimeStep / _decayTime;
    const float attack = _valueTimeStep / _attackTime;
    const float range = _maxValue - _minValue;
    for (size_t j = 0; j < _accumulatedValue.size(); ++j) {
        float value = std::max(_accumulatedValue[j] - decay, 0.0f);
        // Equal limits would divide by 0, so they read as the start of the curve. Limits in
        // reverse order invert the input: with a minimum of 1 and a maximum of 0, 0.25 becomes
        // 0.75.
        const float t = _minValue == _maxValue ? 0.0f : Mathf::Clamp01((data[j] - _minValue) / range);
        const float r = _valueReponseCurve.Evaluate(t);
        // An attack time of 0 is an immediate full step; no response adds nothing even then.
        _accumulatedValue[j] = std::min(value + (r == 0.0f ? 0.0f : r * attack), 1.0f);
    }
}

void RadarFieldAccumulator::BlurStep() {
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) {
            float sum = 0.0f;
            for (int dy = -1; dy <= 1; ++dy) {
                const int ny = y + dy;
                // Neighbours outside the grid count as 0 and the weights are not rescaled, so the
                // field fades at its border: with a sigma of 1, a corner of a uniform field keeps
                // about 0.53 of its value.
                if (ny < 0 || ny >= _height) continue;
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx;
                    if (nx < 0 || nx >= _width) continue;
                    sum += _blurKernel[static_cast<size_t>((dx + 1) + (dy + 1) * 3)] * Cell(nx, ny);
                }
            }
            _blurBuffer[static_cast<size_t>(x + y * _width)] = sum;
        }
    // Results go to the second buffer so that every cell is blurred from the values before this
    // step; the swap then makes them current without copying.
    _accumulatedValue.swap(_blurBuffer);
}

float RadarFieldAccumulator::SampleNormalized(Vector2 p) const {
    if (_width <= 0 || _height <= 0 || _accumulatedValue.empty()) return 0.0f;
    // A fish whose position went NaN reads nothing rather than a cell index from NaN.
    if (std::isnan(p.x) || std::isnan(p.y)) return 0.0f;
    // Cell centres lie at half steps, hence the 0.5. In a grid 4 wide, 0.5 gives u = 1.5, halfway
    // between cells 1 and 2.
    const float u = Mathf::Clamp01(p.x) * static_cast<float>(_width) - 0.5f;
    const float v = Mathf::Clamp01(p.y) * static_cast<float>(_height) - 0.5f;
    // Beyond the outermost centres both indices name the same border cell, so the value stays
    // level there and no index leaves the grid, even one a single cell wide.
    auto bounds = [](float c, int size, int& i0, int& i1) {
        if (c < 0.0f) {
            i0 = i1 = 0;
        } else if (c >= static_cast<float>(size - 1)) {
            i0 = i1 = size - 1;
        } else {
            i0 = static_cast<int>(c);
            i1 = i0 + 1;
        }
    };
    int x0, x1, y0, y1;
    bounds(u, _width, x0, x1);
    bounds(v, _height, y0, y1);
    const float fx = Mathf::Clamp01(u - static_cast<float>(x0));
    const float fy = Mathf::Clamp01(v - static_cast<float>(y0));
    const float left = Mathf::Lerp(Cell(x0, y0), Cell(x0, y1), fy);
    const float right = Mathf::Lerp(Cell(x1, y0), Cell(x1, y1), fy);
    return Mathf::Lerp(left, right, fx);
}

Vector2 RadarFieldAccumulator::ToRadar(Vector2 worldPosition) const {
    const RadarDataAccessor* accessor = _radarDataAccessor.Get();
    const RadarDataPositionMapper* mapper = accessor ? accessor->PositionMapper() : nullptr;
    // Without a mapper the world position is taken as already normalised.
    if (!mapper) return worldPosition;
    return mapper->TranslateWorldPositionToRadar(Vector3(worldPosition.x, worldPosition.y, 0.0f));
}

// While no accessor exists the field is not fed, and answers nothing rather than stale values.
float RadarFieldAccumulator::SampleValue(Vector2 worldPosition) const {
    if (_width <= 0 || !_radarDataAccessor.Get()) return 0.0f;
    return SampleNormalized(ToRadar(worldPosition));
}

Vector2 RadarFieldAccumulator::SampleGradient(Vector2 worldPosition) const {
    // Until the first data arrives the width and h are 0, and the divisions below would give NaN.
    if (_width <= 0 || !_radarDataAccessor.Get()) return Vector2(0.0f, 0.0f);
    const Vector2 p = ToRadar(worldPosition);
    const float h = _gradientSampleWidth;
    // A central difference, half a cell to each side: samples of 0.6 and 0.5 with h = 0.1 give a
    // slope of 1. The slope is per unit of radar coordinates, not of world distance, and falls to
    // 0 along an axis well outside the grid, where both samples clamp to the same border.
    const float gx = (SampleNormalized(p + Vector2(h / 2, 0)) - SampleNormalized(p - Vector2(h / 2, 0))) / h;
    const float gy = (SampleNormalized(p + Vector2(0, h / 2)) - SampleNormalized(p - Vector2(0, h / 2))) / h;
    return Vector2(gx, gy);
}

}  // namespace ambient
