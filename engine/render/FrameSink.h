#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace ambient {

// Where finished frames go (the player's --out). Frames are RGBA8, top row first unless the
// writer says they come as GL reads them, bottom row first.
class FrameSink {
public:
    enum class RowOrder { TopDown, BottomUp };

    virtual ~FrameSink() = default;
    virtual void Write(std::span<const std::uint8_t> rgba, int width, int height,
                       RowOrder order = RowOrder::TopDown) = 0;
    // Flushes and closes; throws std::runtime_error when the output could not be completed.
    virtual void Finish() {}

    // "x.mp4" (also .mkv, .mov): a video; "x.png": the last frame; "dir/" or an existing
    // directory: numbered PNG frames. Throws std::invalid_argument for anything else.
    static std::unique_ptr<FrameSink> ForPath(const std::string& path, int framesPerSecond);
};

}  // namespace ambient
