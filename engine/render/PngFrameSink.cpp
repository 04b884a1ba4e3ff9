/*
 * Each Write replaces the copy kept in memory, and Finish encodes the last one, at the latest from
 * the destructor.
 */
#include "engine/render/PngFrameSink.h"

#include "engine/core/Log.h"
#include "engine/render/Capture.h"

namespace ambient {

PngFrameSink::~PngFrameSink() {
    if (_finished) return;
    try {
        Finish();
    } catch (const std::exception& e) {
        Log::Error(e.what());
    }
}

void PngFrameSink::Write(std::span<const std::uint8_t> rgba, int width, int height, RowOrder order) {
    Capture::CopyTopDown(rgba, width, height, order == RowOrder::BottomUp, _last);
    _width = width;
    _height = height;
}

void PngFrameSink::Finish() {
    if (_finished) return;
    // Set before anything can throw, so the destructor does not try again after a failed Finish.
    _finished = true;
    if (_last.empty()) throw std::runtime_error("no frame to write to " + _path);
    Capture::WritePng(_path, _width, _height, _last);
}

}  // namespace ambient
