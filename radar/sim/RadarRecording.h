#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "radar/RawRadarData.h"
#include "radar/sim/RadarScenario.h"

namespace ambient {

// Recorded radar sequences in the RawRadarData layout, as JSON files.
class RadarRecording {
public:
    // Recordings play at 1 to 1000 frames per second; anything else is refused with a clear error
    // (std::invalid_argument) rather than played at a guessed rate or, near INT_MAX, never finishing
    // a frame's worth of radar frames.
    static constexpr int MIN_FRAME_RATE = 1;
    static constexpr int MAX_FRAME_RATE = 1000;
    static void CheckFrameRate(int64_t frameRate);

    // Records `seconds` of a scenario at `frameRate` frames per second.
    static RawRadarData Record(const RadarScenario& scenario, double seconds, int frameRate = 10,
                               uint64_t seed = 1);
    static std::string ToJson(const RawRadarData& recording);
    // Throws std::runtime_error naming the file when it cannot be written.
    static void Write(const RawRadarData& recording, const std::string& path);
    static void WriteScenario(const RadarScenario& scenario, double seconds, const std::string& path,
                              int frameRate = 10);

    // Throws std::runtime_error naming the file when it cannot be read, JsonError when it is not a
    // recording.
    static RawRadarData Read(const std::string& path);
    // The whole text of a recording file. Throws std::runtime_error naming the path for what is no
    // regular file (a FIFO or a device would block or never end) or is larger than MAX_FILE_BYTES.
    static constexpr std::uintmax_t MAX_FILE_BYTES = 1ull << 30;
    static std::string ReadText(const std::string& path);
    static RawRadarData FromJson(std::string_view json);
};

}  // namespace ambient
