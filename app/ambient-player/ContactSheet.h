#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Frames spread evenly over a run, tiled into one image: the first and the last frame and the rest
// between, left to right and top to bottom.
class ContactSheet {
public:
    // `count` 0 takes no frames.
    ContactSheet(int count, long long totalFrames);

    bool Wants(long long frame) const { return _next < _picks.size() && _picks[_next] == frame; }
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
    std::vector<long long> _picks;
    size_t _next = 0;
    int _columns = 0, _rows = 0;
    int _width = 0, _height = 0;
    std::vector<std::uint8_t> _sheet;
};
