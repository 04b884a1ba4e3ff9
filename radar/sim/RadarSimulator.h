#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "radar/RadarSource.h"
#include "radar/sim/RadarScenario.h"

namespace ambient {

// Turns people in the room into radar frames: a 12 × 12 grid of azimuth columns (left to right as seen
// from the screen) and elevation rows, sent top row first as the sensor does. Occupied cells report the
// nearest person's energy, depth bin (1 to 19) and radial velocity (offset 32, negative = approaching);
// the rest is a quiet background of low energy with the odd flickering cell.
class RadarSimulator {
public:
    static constexpr int WIDTH = 12;
    static constexpr int HEIGHT = 12;
    static constexpr float BIN_SIZE = 30.0f;  // centimetres per range bin
    static constexpr int MAX_DEPTH_BIN = 19;
    static constexpr float FIELD_OF_VIEW_DEG = 90.0f;   // azimuth, across the columns
    static constexpr float ELEVATION_VIEW_DEG = 80.0f;  // across the rows
    static constexpr float SENSOR_HEIGHT = 1.0f;        // metres above the floor

    explicit RadarSimulator(uint64_t seed = 1) : _state(seed ? seed : 1) {}

    // Fills `frame` (its arrays keep their capacity) with what the radar sees of `room`.
    void Render(const SimRoom& room, RadarSource& frame);
    void Render(const RadarScenario& scenario, double seconds, RadarSource& frame);

    // The frame as the host sends it; reuses `out`'s capacity.
    static void WriteJson(const RadarSource& frame, std::string& out);

private:
    float Noise();  // uniform in [0, 1)
    uint64_t _state;
    SimRoom _room;
};

}  // namespace ambient
