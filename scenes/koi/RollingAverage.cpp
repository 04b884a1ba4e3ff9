/*
 * Keeps timed samples in a ring buffer and averages them weighted by duration. AddValue queues the
 * new sample, drops the oldest until the durations left fit WindowSize, then sums what remains.
 */
#include "scenes/koi/RollingAverage.h"

namespace ambient {

void RollingAverage::Push(Entry e) {
    // Full or still empty: copy the samples oldest first into a larger buffer, so the head
    // restarts at 0 and the modulo below has a size to divide by.
    if (_count == _values.size()) {
        std::vector<Entry> grown;
        grown.reserve(_values.empty() ? 16 : _values.size() * 2);
        for (std::size_t i = 0; i < _count; ++i) grown.push_back(_values[(_head + i) % _values.size()]);
        grown.resize(grown.capacity());
        _values.swap(grown);
        _head = 0;
    }
    _values[(_head + _count) % _values.size()] = e;
    ++_count;
}

float RollingAverage::AddValue(float value, float deltaTime) {
    Push({value, deltaTime});
    _timeSum += deltaTime;
    // Samples leave whole: with a window of 1, three durations of 0.4 sum to 1.2, so the first
    // goes and 0.8 remains.
    while (_timeSum > WindowSize && _count > 0) {
        _timeSum -= _values[_head].duration;
        _head = (_head + 1) % _values.size();
        --_count;
    }
    if (_count == 0) {
        _timeSum = 0.0f;  // drop the rounding left over from the subtractions
        Value = 0.0f;
        return Value;
    }
    float sum = 0.0f;
    if (_timeSum > 0.0f) {
        for (std::size_t i = 0; i < _count; ++i) {
            const Entry& e = _values[(_head + i) % _values.size()];
            sum += e.value * e.duration / _timeSum;
        }
    } else {
        // Only paused frames queued: no duration to weigh by, so every value counts the same.
        for (std::size_t i = 0; i < _count; ++i) sum += _values[(_head + i) % _values.size()].value;
        sum /= static_cast<float>(_count);
    }
    Value = sum;
    return Value;
}

void RollingAverage::Clear() {
    _head = 0;
    _count = 0;
    _timeSum = 0.0f;
    Value = 0.0f;
}

}  // namespace ambient
