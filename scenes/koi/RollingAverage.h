#pragma once
#include <cstddef>
#include <vector>

namespace ambient {

// Time-weighted average of the values of the last WindowSize seconds.
class RollingAverage {
public:
    explicit RollingAverage(float windowSize = 0.0f) : WindowSize(windowSize) {}

    float WindowSize;
    float Value = 0.0f;

    float AddValue(float value, float deltaTime);
    void Clear();
    std::size_t Count() const { return _count; }

private:
    struct Entry {
        float value;
        float duration;
    };
    void Push(Entry e);

    // A ring buffer rather than a deque: once it has grown to the window, frames allocate nothing.
    std::vector<Entry> _values;
    std::size_t _head = 0;
    std::size_t _count = 0;
    float _timeSum = 0.0f;
};

}  // namespace ambient
