/*
 * Saves each frame passed to Write as a numbered PNG in one directory, putting bottom-up rows in
 * top-down order first; numbers follow the order of the calls.
 */
#include "engine/render/FrameSequenceSink.h"

#include <filesystem>

#include <fmt/format.h>

#include "engine/render/Capture.h"

namespace ambient {

FrameSequenceSink::FrameSequenceSink(std::string directory) : _directory(std::move(directory)) {
    std::filesystem::create_directories(_directory);
}

std::string FrameSequenceSink::PathOf(int frame) const {
    return (std::filesystem::path(_directory) / fmt::format("frame_{:06d}.png", frame)).string();
}

void FrameSequenceSink::Write(std::span<const std::uint8_t> rgba, int width, int height, RowOrder order) {
    if (order == RowOrder::BottomUp) {
        Capture::CopyTopDown(rgba, width, height, true, _flipped);
        // The span owns no pixels; it now views the member buffer, which outlives the write.
        rgba = _flipped;
    }
    Capture::WritePng(PathOf(_next), width, height, rgba);
    ++_next;
}

}  // namespace ambient
