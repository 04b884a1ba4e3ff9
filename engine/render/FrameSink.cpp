/*
 * Picks the sink for an output path from its form alone: directories first, then the file
 * extension, with an exception for anything else.
 */
#include "engine/render/FrameSink.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "engine/render/FrameSequenceSink.h"
#include "engine/render/PngFrameSink.h"
#include "engine/render/VideoFrameSink.h"

namespace ambient {

std::unique_ptr<FrameSink> FrameSink::ForPath(const std::string& path, int framesPerSecond) {
    if (path.empty()) throw std::invalid_argument("no output path");
    // Tested before the extension, so an existing directory named "shots.png" gets a sequence.
    // back() relies on the empty check above.
    if (path.back() == '/' || std::filesystem::is_directory(path))
        return std::make_unique<FrameSequenceSink>(path);
    std::string ext = std::filesystem::path(path).extension().string();
    // unsigned char, as std::tolower is undefined for negative values.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".png") return std::make_unique<PngFrameSink>(path);
    if (ext == ".mp4" || ext == ".mkv" || ext == ".mov")
        return std::make_unique<VideoFrameSink>(path, framesPerSecond);
    throw std::invalid_argument("output must be FILE.mp4, FILE.png or DIR/: " + path);
}

}  // namespace ambient
