#include "radar/motion/VelocityAggregator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/StepAccount.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(VelocityAggregator, [](auto& t) {
    t.Field("_velocityMap", &VelocityAggregator::_velocityMap)
        .Field("_positionMapper", &VelocityAggregator::_positionMapper)
        .Field("_valueTimeStep", &VelocityAggregator::_valueTimeStep)
        .Field("_attackTime", &VelocityAggregator::_attackTime)
        .Field("_decayTime", &VelocityAggregator::_decayTime)
        .Field("_velocityValueThreshold", &VelocityAggregator::_velocityValueThreshold)
        .Field("_positiveCompensate", &VelocityAggregator::_positiveCompensate);
});

float VelocityAggregator::MaxValue() const {
    return _accumulatedValue.empty() ? 0.0f
                                     : *std::max_element(_accumulatedValue.begin(), _accumulatedValue.end());
}

float VelocityAggregator::MinValue() const {
    return _accumulatedValue.empty() ? 0.0f
                                     : *std::min_element(_accumulatedValue.begin(), _accumulatedValue.end());
}

float VelocityAggregator::GetSpeed() {
    const float hi = MaxValue(), lo = MinValue();
    const float p = hi > _velocityValueThreshold / _positiveCompensate ? hi : 0.0f;
    const float q = lo < -_velocityValueThreshold ? lo : 0.0f;
    return std::fabs(p) > std::fabs(q) ? p * _positiveCompensate : q;
}

void VelocityAggregator::Reset() {
    std::fill(_accumulatedValue.begin(), _accumulatedValue.end(), 0.0f);
}

void VelocityAggregator::Step(std::span<const float> map) {
    const float decay = 1.0f - _valueTimeStep / _decayTime;
    for (float& a : _accumulatedValue) a *= decay;
    const size_t cells = static_cast<size_t>(_width) * static_cast<size_t>(_height);
    if (map.size() < cells || _height <= 0) return;
    const float attack = _valueTimeStep / _attackTime;
    for (size_t i = 0; i < _accumulatedValue.size(); ++i) _accumulatedValue[i] += map[i] * attack;
}

void VelocityAggregator::Update() {
    MapSource* map = _velocityMap.Get();
    if (!map || !map->IsReady()) return;
    const int width = map->GetWidth(), height = map->GetHeight();
    const size_t cells = static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0));
    if (cells != _accumulatedValue.size()) _accumulatedValue.assign(cells, 0.0f);
    // Stored on every change, not only with a new count: a 1 × 1 map must still feed its one cell.
    _width = width;
    _height = height;
    // A step of zero or less would never use the time up.
    if (!(_valueTimeStep > 0.0f)) return;
    _valueTimeSum += Time::DeltaTime();
    const std::span<const float> values = map->GetMap();
    for (int steps = StepAccount::Due(_valueTimeSum, _valueTimeStep); steps > 0; --steps) {
        Step(values);
        _valueTimeSum -= _valueTimeStep;
    }
}

}  // namespace ambient
