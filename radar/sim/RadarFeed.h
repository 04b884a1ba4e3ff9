#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "radar/RadarSource.h"
#include "radar/RawRadarData.h"
#include "radar/sim/RadarScenario.h"
#include "radar/sim/RadarSimulator.h"

namespace ambient {

// The radar frames a player or a probe sends to the scene: from the simulator ("sim:walk") or from a
// recording file, one frame every 1 / FrameRate() seconds. A recording starts over after its last frame.
//
//   auto feed = RadarFeed::Open("sim:walk");
//   while (feed.Due(now)) runtime.PostMessage(owner, "UpdateData", std::string(feed.NextFrame()));
class RadarFeed {
public:
    // Throws std::invalid_argument for an unknown scenario, and what RadarRecording::Read throws.
    static RadarFeed Open(std::string_view source);
    static RadarFeed FromScenario(const RadarScenario& scenario, uint64_t seed = 1);
    static RadarFeed FromRecording(RawRadarData recording);

    double FrameRate() const { return _frameRate; }
    double FrameInterval() const { return 1.0 / _frameRate; }
    // Time at which the next frame is due (the first at 0).
    double NextFrameTime() const { return static_cast<double>(_frameIndex) / _frameRate; }
    bool Due(double now) const { return NextFrameTime() <= now; }
    int64_t FramesSent() const { return _frameIndex; }

    // The next frame's JSON; valid until the next call.
    std::string_view NextFrame();

private:
    RadarFeed() = default;

    bool _fromRecording = false;
    RadarScenario _scenario;
    RadarSimulator _simulator;
    RawRadarData _recording;
    double _frameRate = 10.0;
    int64_t _frameIndex = 0;
    RadarSource _frame;
    std::string _json;
};

}  // namespace ambient
