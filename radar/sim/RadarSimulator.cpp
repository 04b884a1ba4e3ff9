/*
 * Synthesises radar frames by testing each grid cell's direction against the people in a room. The
 * scenario overload of Render fills _room and passes it to the room overload, which computes
 * angular coverage per cell and writes energy, depth and velocity; WriteJson turns a finished
 * frame into text. Noise advances _state on every draw, so a frame depends on the seed and on all
 * the frames rendered before it.
 */
#include "radar/sim/RadarSimulator.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <iterator>

namespace ambient {

namespace {
constexpr float DEG = 3.14159265358979f / 180.0f;
constexpr float BODY_HALF_WIDTH = 0.25f;
constexpr float FLICKER_CHANCE = 0.004f;
constexpr float VELOCITY_PER_MPS = 8.0f;  // velocity units per metre per second of radial speed

// The fill matters for reused frames: resize keeps old values, and cells without a person or
// flicker get no depth or velocity of their own, so earlier people would linger.
void Resize(std::vector<float>& a, size_t n) {
    a.resize(n);
    std::fill(a.begin(), a.end(), 0.0f);
}

template <class Out>
void WriteArray(Out out, std::string_view name, const std::vector<float>& values) {
    fmt::format_to(out, "\"{}\":[", name);
    for (size_t i = 0; i < values.size(); ++i) fmt::format_to(out, "{}{}", i ? "," : "", values[i]);
    fmt::format_to(out, "]");
}
}  // namespace

float RadarSimulator::Noise() {
    // xorshift64*: cheap, allocation free and the same on every platform.
    _state ^= _state >> 12;
    _state ^= _state << 25;
    _state ^= _state >> 27;
    // The top 24 bits fit a float exactly, so the largest result is (2^24 - 1) / 2^24, still below
    // 1. A zero state would stay zero for good, which is why the constructor replaces a zero seed.
    return static_cast<float>((_state * 2685821657736338717ULL) >> 40) / static_cast<float>(1 << 24);
}

void RadarSimulator::Render(const RadarScenario& scenario, double seconds, RadarSource& frame) {
    scenario.PeopleAt(seconds, _room);
    Render(_room, frame);
}

void RadarSimulator::Render(const SimRoom& room, RadarSource& frame) {
    constexpr size_t n = WIDTH * HEIGHT;
    frame.azimuthBinCount = WIDTH;
    frame.elevationBinCount = HEIGHT;
    frame.binSize = BIN_SIZE;
    Resize(frame.energy, n);
    Resize(frame.depth, n);
    Resize(frame.velocity, n);

    // 90 / 12 gives 7.5 degrees per column, so column centres run from -41.25 to 41.25 degrees.
    const float columnAngle = FIELD_OF_VIEW_DEG * DEG / WIDTH;
    const float rowAngle = ELEVATION_VIEW_DEG * DEG / HEIGHT;
    for (int row = 0; row < HEIGHT; ++row) {
        // Row 0 is the top of the view.
        const float elevation =
            (ELEVATION_VIEW_DEG * 0.5f) * DEG - (static_cast<float>(row) + 0.5f) * rowAngle;
        for (int column = 0; column < WIDTH; ++column) {
            const float azimuth =
                -(FIELD_OF_VIEW_DEG * 0.5f) * DEG + (static_cast<float>(column) + 0.5f) * columnAngle;
            const size_t cell = static_cast<size_t>(column + row * WIDTH);
            float nearest = 1e9f;
            for (int i = 0; i < room.count; ++i) {
                const SimPerson& p = room.people[i];
                // Skipping people this close also keeps the divisions by range away from zero.
                if (p.distance <= 0.1f) continue;
                const float range = std::sqrt(p.x * p.x + p.distance * p.distance);
                const float bin = range / (BIN_SIZE / 100.0f);
                // Ranges past bin 19.5, about 5.85 m, go unseen. Since nearest is set after the
                // coverage test, someone who barely touches the cell does not hide a person
                // behind.
                if (bin > static_cast<float>(MAX_DEPTH_BIN) + 0.5f || range >= nearest) continue;
                // How much of the cell the body covers, across and up; soft edges give partial energy.
                const float centre = std::atan2(p.x, p.distance);
                const float halfWidth = std::atan2(BODY_HALF_WIDTH, p.distance);
                // For a person straight ahead at 2.5 m, halfWidth is about 5.7 degrees: the two
                // middle columns, centred 3.75 degrees off, get 5.7 / 7.5 = 0.76 and their
                // neighbours 0.
                const float across = std::clamp(
                    (halfWidth + 0.5f * columnAngle - std::fabs(azimuth - centre)) / columnAngle, 0.0f, 1.0f);
                const float bottom = std::atan2(-SENSOR_HEIGHT, p.distance);
                const float top = std::atan2(p.height - SENSOR_HEIGHT, p.distance);
                const float up = std::clamp((std::min(top, elevation + 0.5f * rowAngle) -
                                             std::max(bottom, elevation - 0.5f * rowAngle)) /
                                                rowAngle,
                                            0.0f, 1.0f);
                const float cover = across * up;
                if (cover < 0.15f) continue;
                nearest = range;
                // Full strength up to 1.5 m, then inverse-square: a quarter at 3 m.
                const float strength = std::min(1.0f, (1.5f / range) * (1.5f / range));
                frame.energy[cell] = std::min(255.0f, cover * strength * (200.0f + 30.0f * Noise()));
                // The jitter is at most 0.4 bin either way: 2.5 m is bin 8.33 and is reported as 8
                // or 9.
                frame.depth[cell] = std::clamp(std::round(bin + (Noise() - 0.5f) * 0.8f), 1.0f,
                                               static_cast<float>(MAX_DEPTH_BIN));
                // Projects the velocity onto the line of sight. Walking across dead ahead gives 0;
                // approaching head-on at 0.6 m/s gives 32 - 4.8 = 27.2 before jitter.
                const float radial = (p.x * p.velocityX + p.distance * p.velocityDistance) / range;
                frame.velocity[cell] = std::clamp(
                    std::round(32.0f + radial * VELOCITY_PER_MPS + (Noise() - 0.5f) * 1.5f), 1.0f, 63.0f);
            }
            if (nearest < 1e9f) continue;
            frame.energy[cell] = 3.0f * Noise();
            // Over 144 empty cells this makes about 0.6 flickers per frame, each with a depth from
            // 1 to 19.
            if (Noise() < FLICKER_CHANCE) {
                frame.depth[cell] = std::floor(1.0f + Noise() * MAX_DEPTH_BIN);
                frame.energy[cell] += 10.0f * Noise();
                frame.velocity[cell] = 32.0f;
            }
        }
    }
    // Energies as a sensor reports them: a few decimals.
    for (float& e : frame.energy) e = std::round(e * 1000.0f) / 1000.0f;
}

void RadarSimulator::WriteJson(const RadarSource& frame, std::string& out) {
    out.clear();
    auto it = std::back_inserter(out);
    fmt::format_to(it, "{{");
    WriteArray(it, "energy", frame.energy);
    fmt::format_to(it, ",");
    WriteArray(it, "depth", frame.depth);
    fmt::format_to(it, ",");
    WriteArray(it, "velocity", frame.velocity);
    fmt::format_to(it, ",\"elevationBinCount\":{},\"azimuthBinCount\":{},\"binSize\":{}}}",
                   frame.elevationBinCount, frame.azimuthBinCount, frame.binSize);
}

}  // namespace ambient
