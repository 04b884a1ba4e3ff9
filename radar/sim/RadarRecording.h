#pragma once
#include <string>
#include <string_view>

#include "radar/RawRadarData.h"
#include "radar/sim/RadarScenario.h"

namespace ambient {

// Recorded radar sequences in the RawRadarData layout, as JSON files.
class RadarRecording {
public:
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
    static RawRadarData FromJson(std::string_view json);
};

}  // namespace ambient
