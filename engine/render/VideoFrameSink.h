#pragma once
#include "engine/render/FrameSink.h"

namespace ambient {

// Encodes frames with the ffmpeg command (H.264 in the container the file name asks for), fed raw
// RGBA on its standard input. ffmpeg runs as a separate program, so its encoders' licences stay
// out of the runtime. The first frame fixes the size and the row order.
class VideoFrameSink : public FrameSink {
public:
    VideoFrameSink(std::string path, int framesPerSecond);
    ~VideoFrameSink() override;
    void Write(std::span<const std::uint8_t> rgba, int width, int height,
               RowOrder order = RowOrder::TopDown) override;
    void Finish() override;

private:
    void Start(int width, int height, RowOrder order);
    std::string _path;
    int _fps;
    int _width = 0, _height = 0;
    RowOrder _order = RowOrder::TopDown;
    int _pipe = -1;
    int _pid = -1;
    bool _failed = false;
};

}  // namespace ambient
