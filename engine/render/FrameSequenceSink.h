#pragma once
#include <vector>

#include "engine/render/FrameSink.h"

namespace ambient {

// Every frame as DIR/frame_000000.png, DIR/frame_000001.png, …
class FrameSequenceSink : public FrameSink {
public:
    // Creates the directory when it does not exist.
    explicit FrameSequenceSink(std::string directory);
    void Write(std::span<const std::uint8_t> rgba, int width, int height,
               RowOrder order = RowOrder::TopDown) override;
    int FramesWritten() const { return _next; }
    std::string PathOf(int frame) const;

private:
    std::string _directory;
    int _next = 0;
    std::vector<std::uint8_t> _flipped;
};

}  // namespace ambient
