/*
 * Chooses moments of a run in advance and tiles the frames nearest to them into one image. The
 * constructor turns the spans into picks, each a time and a tile number, ordered by time. The
 * caller then asks Wants for each frame and passes the wanted ones to Add, which shrinks the
 * pixels into the next pick's tile; Write saves the sheet. _next is the shared cursor: it counts
 * the tiles filled and points at the pick awaited.
 */
#include "app/ambient-player/ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/render/Capture.h"

namespace {
// Moments spread evenly from the span's first frame to its last, each at its nearest frame; a span
// shorter than the moments repeats no frame.
std::vector<double> Moments(int count, ContactSheet::Span span, double frameDuration) {
    // Five moments over 0 to 1 s with frames 0.5 s apart fall on 0, 0.5, 0.5, 1 and 1; the repeats
    // are dropped and three remain. The half-frame margin keeps rounding from making one frame
    // look like two.
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        // A single moment takes the span's last frame, which also avoids dividing by zero.
        const double t = count == 1 ? span.end : span.begin + (span.end - span.begin) * i / (count - 1);
        const double frame = static_cast<double>(std::llround(t / frameDuration)) * frameDuration;
        if (times.empty() || frame > times.back() + 0.5 * frameDuration) times.push_back(frame);
    }
    return times;
}
}  // namespace

ContactSheet::ContactSheet(int count, std::vector<Span> spans, double frameDuration, int scale, Layout layout)
    : _scale(std::max(scale, 1)) {
    // Leaves no picks, so Wants stays false. The negated comparison also catches a frame duration
    // that is not a number.
    if (count <= 0 || spans.empty() || !(frameDuration > 0)) return;
    if (layout == Layout::Grid) {
        spans.resize(1);
        int tile = 0;
        for (double t : Moments(count, spans[0], frameDuration)) _picks.push_back({t, tile++});
        const int n = static_cast<int>(_picks.size());
        // Sized by the picks left after dropping repeats: 5 picks give 3 columns and 2 rows, 7
        // give 3 and 3.
        _columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
        _rows = (n + _columns - 1) / _columns;
        return;
    }
    // Each row keeps count columns even if its span yields fewer picks, so the tiles at its end
    // stay blank and the next row still starts at a multiple of count.
    _columns = count;
    _rows = static_cast<int>(spans.size());
    for (int row = 0; row < _rows; ++row) {
        int column = 0;
        for (double t : Moments(count, spans[static_cast<size_t>(row)], frameDuration))
            _picks.push_back({t, row * count + column++});
    }
    // Add takes picks strictly in sequence, so they must follow the run's time even where spans
    // overlap or come out of order; the tile number keeps each one's place on the sheet.
    std::stable_sort(_picks.begin(), _picks.end(),
                     [](const Pick& a, const Pick& b) { return a.time < b.time; });
}

bool ContactSheet::Wants(double time, double frameDuration) const {
    // Accepts a frame up to half a frame early; the tiny extra margin absorbs floating-point
    // error.
    return _next < _picks.size() && time + 0.5 * frameDuration >= _picks[_next].time - 1e-9;
}

// Does not look at the time, so call it only after Wants. One call fills one tile; if Wants is
// still true for the same frame, another call fills the next.
void ContactSheet::Add(std::span<const std::uint8_t> rgba, int width, int height) {
    if (_next >= _picks.size()) return;
    const size_t row = static_cast<size_t>(width) * 4;
    if (_sheet.empty()) {
        if (width < _scale || height < _scale)
            throw std::invalid_argument("contact sheet tiles would be empty");
        // The first frame fixes the tile size. The division drops leftover pixels at the right and
        // bottom: 1921 wide at scale 2 gives 960 and ignores the last column. Tiles never filled
        // stay zero, which is transparent.
        _width = width / _scale;
        _height = height / _scale;
        _sheet.assign(static_cast<size_t>(Width()) * static_cast<size_t>(Height()) * 4, 0);
    }
    if (width / _scale != _width || height / _scale != _height ||
        rgba.size() < row * static_cast<size_t>(height))
        throw std::invalid_argument("contact sheet frames must all have the first frame's size");
    const int tile = _picks[_next].tile;
    const size_t sheetRow = static_cast<size_t>(Width()) * 4;
    const size_t x0 = static_cast<size_t>(tile % _columns) * static_cast<size_t>(_width);
    const size_t y0 = static_cast<size_t>(tile / _columns) * static_cast<size_t>(_height);
    const int area = _scale * _scale;
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) {
            // A box filter: each tile pixel is the mean of the frame's scale × scale block.
            int sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < _scale; ++dy) {
                const std::uint8_t* p = rgba.data() + static_cast<size_t>(y * _scale + dy) * row +
                                        static_cast<size_t>(x * _scale) * 4;
                for (int dx = 0; dx < _scale; ++dx, p += 4)
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
            }
            std::uint8_t* to =
                _sheet.data() + (y0 + static_cast<size_t>(y)) * sheetRow + (x0 + static_cast<size_t>(x)) * 4;
            // Adding half the area rounds to nearest: at scale 2 a sum of 10 gives (10 + 2) / 4 =
            // 3 for a mean of 2.5.
            for (int c = 0; c < 4; ++c) to[c] = static_cast<std::uint8_t>((sum[c] + area / 2) / area);
        }
    ++_next;
}

void ContactSheet::Write(const std::string& path) const {
    if (_next == 0) throw std::runtime_error("no frames for the contact sheet " + path);
    ambient::Capture::WritePng(path, Width(), Height(), _sheet);
}
