#pragma once
#include <cstdint>
#include <span>

namespace ambient {

class RenderTexture;

// Reads finished frames back through two pixel-pack buffers in turn: a frame's read is started
// after it is drawn and collected one frame later, when the GL has long finished it, so the frame
// thread does not stall on each read. Rows come bottom row first, as GL reads them. Needs the
// context current whenever it is used.
class PixelReadback {
public:
    PixelReadback() = default;
    ~PixelReadback();
    PixelReadback(const PixelReadback&) = delete;
    PixelReadback& operator=(const PixelReadback&) = delete;

    // Starts reading `target` (whose size stays the same from frame to frame) and returns the frame
    // started by the call before, valid until Release(); empty for the first frame.
    std::span<const std::uint8_t> Swap(const RenderTexture& target);
    // The frame started last and not yet returned (then nothing is outstanding); empty if none.
    std::span<const std::uint8_t> Collect();
    // Gives back the frame returned by Swap or Collect.
    void Release();

private:
    std::span<const std::uint8_t> Map(int index);

    std::uint32_t _buffers[2] = {0, 0};
    bool _started[2] = {false, false};
    int _next = 0, _mapped = -1;
    size_t _size = 0;
    int _generation = 0;
};

}  // namespace ambient
