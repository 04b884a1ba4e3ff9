#include "radar/sim/RadarFeed.h"

#include <stdexcept>

#include "radar/sim/RadarRecording.h"

namespace ambient {

RadarFeed RadarFeed::Open(std::string_view source) {
    constexpr std::string_view SIM = "sim:";
    if (source.starts_with(SIM)) {
        auto scenario = RadarScenario::FromName(source.substr(SIM.size()));
        if (!scenario)
            throw std::invalid_argument("Unknown radar scenario '" + std::string(source.substr(SIM.size())) +
                                        "' (empty, walk, approach, still, crowd)");
        return FromScenario(*scenario);
    }
    try {
        return FromRecording(RadarRecording::Read(std::string(source)));
    } catch (const std::invalid_argument& e) {
        throw std::invalid_argument(std::string(source) + ": " + e.what());
    }
}

RadarFeed RadarFeed::FromScenario(const RadarScenario& scenario, uint64_t seed) {
    RadarFeed feed;
    feed._scenario = scenario;
    feed._simulator = RadarSimulator(seed);
    feed._frameRate = 10.0;
    return feed;
}

RadarFeed RadarFeed::FromRecording(RawRadarData recording) {
    if (recording.frames.empty()) throw std::invalid_argument("Radar recording has no frames");
    RadarRecording::CheckFrameRate(recording.frameRate);
    RadarFeed feed;
    feed._fromRecording = true;
    feed._frameRate = recording.frameRate;
    feed._recording = std::move(recording);
    return feed;
}

std::string_view RadarFeed::NextFrame() {
    if (_fromRecording) {
        const RadarFrame& f = _recording.frames[static_cast<size_t>(_frameIndex) % _recording.frames.size()];
        _frame.energy = f.energy;
        _frame.depth = f.depth;
        _frame.velocity = f.velocity;
        _frame.elevationBinCount = _recording.elevationBinCount;
        _frame.azimuthBinCount = _recording.azimuthBinCount;
        _frame.binSize = static_cast<float>(_recording.binSize);
    } else {
        _simulator.Render(_scenario, NextFrameTime(), _frame);
    }
    ++_frameIndex;
    RadarSimulator::WriteJson(_frame, _json);
    return _json;
}

}  // namespace ambient
