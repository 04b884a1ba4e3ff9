#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "radar/RadarData.h"
#include "radar/sim/RadarFeed.h"

namespace ambient::bench {

// Radar frames written ahead by the simulator and sent as the host sends them, text the runtime
// parses, starting over after the last: the timed loop measures the runtime, not the simulator's
// JSON formatting.
class RecordedFeed {
public:
    struct Part {
        std::string_view scenario;  // "walk", "empty", ...
        double seconds;
    };
    // The parts play one after another, each from its scenario's start.
    explicit RecordedFeed(std::initializer_list<Part> parts) {
        for (const Part& part : parts) {
            RadarFeed feed = RadarFeed::Open("sim:" + std::string(part.scenario));
            _frameRate = feed.FrameRate();
            const auto frames = static_cast<std::int64_t>(part.seconds * _frameRate + 0.5);
            for (std::int64_t i = 0; i < frames; ++i) _frames.emplace_back(feed.NextFrame());
        }
    }

    // Sends every frame due at `now` (seconds since the first).
    void Send(RadarData& radar, double now) {
        while (static_cast<double>(_sent) / _frameRate <= now)
            radar.UpdateData(_frames[static_cast<size_t>(_sent++) % _frames.size()]);
    }
    double Seconds() const { return static_cast<double>(_frames.size()) / _frameRate; }

private:
    std::vector<std::string> _frames;
    double _frameRate = 10.0;
    std::int64_t _sent = 0;
};

}  // namespace ambient::bench
