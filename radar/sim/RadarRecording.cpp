/*
 * Renders a scenario into a sequence of radar frames and carries such sequences to and from JSON
 * files. Record steps a RadarSimulator through time and copies each frame's arrays; ToJson formats
 * the sequence as text and Write puts that text on disk. Reading runs the other way: ReadText vets
 * and loads the file, and FromJson maps the text onto a fresh RawRadarData. Failures surface as
 * exceptions, not return values.
 */
#include "radar/sim/RadarRecording.h"

#include <fmt/format.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "engine/data/JsonMapper.h"
#include "radar/sim/RadarSimulator.h"

namespace ambient {

void RadarRecording::CheckFrameRate(int64_t frameRate) {
    if (frameRate < MIN_FRAME_RATE || frameRate > MAX_FRAME_RATE)
        throw std::invalid_argument(
            fmt::format("radar recording frameRate {} is outside {} to {} frames per second", frameRate,
                        MIN_FRAME_RATE, MAX_FRAME_RATE));
}

RawRadarData RadarRecording::Record(const RadarScenario& scenario, double seconds, int frameRate,
                                    uint64_t seed) {
    CheckFrameRate(frameRate);
    RawRadarData recording;
    recording.elevationBinCount = RadarSimulator::HEIGHT;
    recording.azimuthBinCount = RadarSimulator::WIDTH;
    recording.binSize = static_cast<int32_t>(RadarSimulator::BIN_SIZE);
    recording.frameRate = frameRate;
    RadarSimulator simulator(seed);
    RadarSource frame;
    // The small addend keeps a whole frame from being lost to rounding: 0.29 s at 100 fps
    // multiplies to just under 29, which the cast alone would cut to 28. Zero or negative seconds
    // give no frames.
    const int64_t count = static_cast<int64_t>(seconds * frameRate + 1e-9);
    for (int64_t i = 0; i < count; ++i) {
        // Time comes from the index, not a running sum, so rounding errors do not pile up: at 10
        // fps, frame 25 is rendered at 2.5 s.
        simulator.Render(scenario, static_cast<double>(i) / frameRate, frame);
        recording.frames.push_back({frame.energy, frame.depth, frame.velocity});
    }
    return recording;
}

std::string RadarRecording::ToJson(const RawRadarData& recording) {
    std::string out;
    auto it = std::back_inserter(out);
    auto array = [&](std::string_view name, const std::vector<float>& values) {
        fmt::format_to(it, "\"{}\":[", name);
        for (size_t i = 0; i < values.size(); ++i) fmt::format_to(it, "{}{}", i ? "," : "", values[i]);
        fmt::format_to(it, "]");
    };
    // Doubled braces are fmt's escape for a single literal brace.
    fmt::format_to(it, "{{\"frames\":[");
    for (size_t i = 0; i < recording.frames.size(); ++i) {
        const RadarFrame& f = recording.frames[i];
        fmt::format_to(it, "{}\n{{", i ? "," : "");
        array("energy", f.energy);
        fmt::format_to(it, ",");
        array("depth", f.depth);
        fmt::format_to(it, ",");
        array("velocity", f.velocity);
        fmt::format_to(it, "}}");
    }
    fmt::format_to(
        it, "],\n\"elevationBinCount\":{},\"azimuthBinCount\":{},\"binSize\":{},\"frameRate\":{}}}\n",
        recording.elevationBinCount, recording.azimuthBinCount, recording.binSize, recording.frameRate);
    return out;
}

void RadarRecording::Write(const RawRadarData& recording, const std::string& path) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // Checked before the text is built, so a path that cannot be opened fails without that work.
    if (!file) throw std::runtime_error("Cannot write radar recording " + path);
    const std::string json = ToJson(recording);
    file.write(json.data(), static_cast<std::streamsize>(json.size()));
    if (!file) throw std::runtime_error("Cannot write radar recording " + path);
}

void RadarRecording::WriteScenario(const RadarScenario& scenario, double seconds, const std::string& path,
                                   int frameRate) {
    // Record's default seed applies, so equal arguments repeat the same noise.
    Write(Record(scenario, seconds, frameRate), path);
}

std::string RadarRecording::ReadText(const std::string& path) {
    std::error_code ec;
    // With the error code, a missing path yields false here instead of a filesystem exception, and
    // so gets the message below.
    if (!std::filesystem::is_regular_file(path, ec))
        throw std::runtime_error(path + ": cannot read the radar recording: no regular file there");
    // If the size cannot be determined, the check is passed over and opening the file decides.
    if (const std::uintmax_t size = std::filesystem::file_size(path, ec); !ec && size > MAX_FILE_BYTES)
        throw std::runtime_error(fmt::format("{}: cannot read the radar recording: {} bytes, more than {}",
                                             path, size, MAX_FILE_BYTES));
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error(path + ": cannot read the radar recording");
    std::ostringstream text;
    text << file.rdbuf();
    return std::move(text).str();
}

RawRadarData RadarRecording::Read(const std::string& path) {
    return FromJson(ReadText(path));
}

RawRadarData RadarRecording::FromJson(std::string_view json) {
    RawRadarData recording;
    FromJsonOverwrite(json, recording);
    return recording;
}

}  // namespace ambient
