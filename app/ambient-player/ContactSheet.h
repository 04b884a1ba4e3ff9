#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Moments of a run tiled into one image: `count` moments spread evenly over each span of the run,
// first and last frame included. A grid holds one span's moments in a near-square layout, left to
// right and top to bottom; rows give each span (a scene of a tour) a row of its own.
class ContactSheet {
public:
    enum class Layout { Grid, Rows };
    struct Span {
        double begin = 0.0, end = 0.0;  // times of its first and last frame
    };

    ContactSheet() = default;
    // `count` 0 takes no frames. Frames are `frameDuration` apart; tiles are the frames shrunk by
    // `scale` (1: full size).
    ContactSheet(int count, std::vector<Span> spans, double frameDuration, int scale = 1,
                 Layout layout = Layout::Grid);

    // Whether the frame at `time` is the next moment's (or, when frames come late, the first after it).
    bool Wants(double time, double frameDuration) const;
    // The wanted frame's pixels, RGBA8 in image order. Every frame has the first frame's size.
    void Add(std::span<const std::uint8_t> rgba, int width, int height);
    int Columns() const { return _columns; }
    int Rows() const { return _rows; }
    int Tiles() const { return static_cast<int>(_next); }
    // Throws std::runtime_error when no frame was taken or the file cannot be written.
    void Write(const std::string& path) const;
    const std::vector<std::uint8_t>& Pixels() const { return _sheet; }
    int Width() const { return _width * _columns; }
    int Height() const { return _height * _rows; }

private:
    struct Pick {
        double time;
        int tile;
    };
    std::vector<Pick> _picks;
    size_t _next = 0;
    int _columns = 0, _rows = 0, _scale = 1;
    int _width = 0, _height = 0;  // of a tile
    std::vector<std::uint8_t> _sheet;
};
