#include "app/ambient-player/ContactSheet.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/render/Capture.h"

ContactSheet::ContactSheet(int count, long long totalFrames) {
    if (count <= 0 || totalFrames <= 0) return;
    const long long last = totalFrames - 1;
    for (int i = 0; i < count; ++i) {
        const long long frame = count == 1 ? last : std::llround(static_cast<double>(i) * last / (count - 1));
        // A run shorter than the sheet repeats no frame.
        if (_picks.empty() || frame > _picks.back()) _picks.push_back(frame);
    }
    const int n = static_cast<int>(_picks.size());
    _columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    _rows = (n + _columns - 1) / _columns;
}

void ContactSheet::Add(std::span<const std::uint8_t> rgba, int width, int height) {
    if (_next >= _picks.size()) return;
    if (_sheet.empty()) {
        _width = width;
        _height = height;
        _sheet.assign(static_cast<size_t>(Width()) * static_cast<size_t>(Height()) * 4, 0);
    }
    const size_t row = static_cast<size_t>(width) * 4;
    if (width != _width || height != _height || rgba.size() < row * static_cast<size_t>(height))
        throw std::invalid_argument("contact sheet frames must all have the first frame's size");
    const int column = static_cast<int>(_next) % _columns;
    const int tileRow = static_cast<int>(_next) / _columns;
    const size_t sheetRow = static_cast<size_t>(Width()) * 4;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* to = _sheet.data() + (static_cast<size_t>(tileRow) * height + y) * sheetRow +
                           static_cast<size_t>(column) * row;
        std::memcpy(to, rgba.data() + static_cast<size_t>(y) * row, row);
    }
    ++_next;
}

void ContactSheet::Write(const std::string& path) const {
    if (_next == 0) throw std::runtime_error("no frames for the contact sheet " + path);
    ambient::Capture::WritePng(path, Width(), Height(), _sheet);
}
