#pragma once
#include <vector>

#include "engine/render/FrameSink.h"

namespace ambient {

// Keeps the latest frame and writes it as one PNG when finished: encoding a 1080p PNG costs about
// 0.2 s, too much to repeat for frames that are overwritten.
class PngFrameSink : public FrameSink {
public:
    explicit PngFrameSink(std::string path) : _path(std::move(path)) {}
    ~PngFrameSink() override;
    void Write(std::span<const std::uint8_t> rgba, int width, int height,
               RowOrder order = RowOrder::TopDown) override;
    void Finish() override;

private:
    std::string _path;
    std::vector<std::uint8_t> _last;
    int _width = 0, _height = 0;
    bool _finished = false;
};

}  // namespace ambient
