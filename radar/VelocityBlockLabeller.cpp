#include "radar/VelocityBlockLabeller.h"

#include <algorithm>
#include <cmath>

namespace ambient {

void VelocityBlockLabeller::Label(std::span<const float> v, int width, int height,
                                  std::vector<RadarVelocityBlock>& blocks, std::span<float> filteredPositive,
                                  std::span<float> filteredNegative) {
    blocks.clear();
    std::fill(filteredPositive.begin(), filteredPositive.end(), 0.0f);
    std::fill(filteredNegative.begin(), filteredNegative.end(), 0.0f);
    if (width < 1 || height < 1) return;
    const size_t cells = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (v.size() < cells || filteredPositive.size() < cells || filteredNegative.size() < cells) return;
    if (_labels.size() < cells) {
        _labels.resize(cells);
        _stack.reserve(cells);
    }
    if (blocks.capacity() < cells) blocks.reserve(cells);  // at most one block per cell
    std::fill_n(_labels.begin(), cells, 0);
    auto moving = [&](size_t i) { return std::fabs(v[i]) >= MIN_VELOCITY; };

    int label = 0;
    for (size_t start = 0; start < cells; ++start) {
        if (_labels[start] != 0 || !moving(start)) continue;
        ++label;
        _labels[start] = label;
        _stack.clear();
        _stack.push_back(static_cast<int>(start));
        int count = 0;
        size_t peak = start;
        while (!_stack.empty()) {
            const int i = _stack.back();
            _stack.pop_back();
            ++count;
            if (std::fabs(v[static_cast<size_t>(i)]) > std::fabs(v[peak])) peak = static_cast<size_t>(i);
            const int x = i % width, y = i / width;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                    const size_t n = static_cast<size_t>(nx + ny * width);
                    if (_labels[n] != 0 || !moving(n)) continue;
                    _labels[n] = label;
                    _stack.push_back(static_cast<int>(n));
                }
        }
        const float peakVelocity = v[peak];
        if (count < MIN_CELLS || std::fabs(peakVelocity) < MIN_VELOCITY) continue;
        RadarVelocityBlock b;
        b.col = static_cast<int32_t>(peak % static_cast<size_t>(width));
        b.row = static_cast<int32_t>(peak / static_cast<size_t>(width));
        b.binFieldVector =
            Vector2(width > 1 ? static_cast<float>(b.col) / static_cast<float>(width - 1) : 0.0f,
                    height > 1 ? static_cast<float>(b.row) / static_cast<float>(height - 1) : 0.0f);
        b.maxVelocity = peakVelocity;
        b.blockSize = static_cast<float>(count);
        blocks.push_back(b);
        (peakVelocity > 0 ? filteredPositive : filteredNegative)[peak] = std::fabs(peakVelocity);
    }
}

}  // namespace ambient
