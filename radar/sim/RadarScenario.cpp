/*
 * Places people in a room as a function of time for a handful of named scenes. PeopleAt empties
 * the room, wraps the time into the scene's period and hands it to that scene's helper, which adds
 * people through Add. Nothing is remembered between calls, so times may be asked for in any order
 * and the same time gives the same room.
 */
#include "radar/sim/RadarScenario.h"

#include <algorithm>
#include <cmath>

namespace ambient {

namespace {
constexpr float WALK_SPEED = 0.8f;  // m/s, an unhurried walk

// A person beyond MAX_PEOPLE is dropped silently, which keeps the write inside the array.
void Add(SimRoom& room, SimPerson person) {
    if (room.count < SimRoom::MAX_PEOPLE) room.people[room.count++] = person;
}

// Walks in from the left edge of the field, stops in front of the screen, walks out to the right.
void Walk(double t, SimRoom& room) {
    constexpr float start = -2.6f, distance = 2.5f;
    // Each walking leg takes 2.6 / 0.8 = 3.25 s, so the scene is over after 10.5 s and the rest of
    // its 14 s period shows an empty room.
    constexpr double inTime = 2.6 / WALK_SPEED, standTime = 4.0, outTime = 2.6 / WALK_SPEED;
    if (t < inTime) {
        Add(room, {start + WALK_SPEED * static_cast<float>(t), distance, 1.75f, WALK_SPEED, 0.0f});
    } else if (t < inTime + standTime) {
        Add(room, {0.0f, distance, 1.75f, 0.0f, 0.0f});
    } else if (t < inTime + standTime + outTime) {
        Add(room,
            {WALK_SPEED * static_cast<float>(t - inTime - standTime), distance, 1.75f, WALK_SPEED, 0.0f});
    }
}

// Walks straight towards the screen from the back of the room, pauses close by, walks back.
void Approach(double t, SimRoom& room) {
    constexpr float far = 5.0f, near = 1.2f, speed = 0.6f;
    // A leg lasts 3.8 / 0.6, about 6.3 s; both legs and the pause end near 14.7 s, within the 16 s
    // period.
    constexpr double legTime = (far - near) / speed, pause = 2.0;
    if (t < legTime) {
        Add(room, {0.1f, far - speed * static_cast<float>(t), 1.7f, 0.0f, -speed});
    } else if (t < legTime + pause) {
        Add(room, {0.1f, near, 1.7f, 0.0f, 0.0f});
    } else if (t < 2 * legTime + pause) {
        Add(room, {0.1f, near + speed * static_cast<float>(t - legTime - pause), 1.7f, 0.0f, speed});
    }
}

void Crowd(double t, SimRoom& room) {
    const float s = static_cast<float>(t);
    // A slow stroller across the back, one drifting back and forth in front, one pacing closer.
    const float strollX = -2.0f + std::fmod(0.5f * s, 4.0f);
    Add(room, {strollX, 4.0f, 1.8f, 0.5f, 0.0f});
    // Each velocity is the derivative of its position, here 1.2 × 0.4 = 0.48, so the simulated
    // speed agrees with the movement. Change both together.
    Add(room, {1.2f * std::sin(0.4f * s), 2.0f, 1.6f, 0.48f * std::cos(0.4f * s), 0.0f});
    Add(room, {-0.8f, 3.0f + std::sin(0.3f * s), 1.2f, 0.0f, 0.3f * std::cos(0.3f * s)});
}
}  // namespace

// Names must match exactly, including case; others give nullopt.
std::optional<RadarScenario> RadarScenario::FromName(std::string_view name) {
    if (name == "empty") return RadarScenario(Kind::Empty);
    if (name == "walk") return RadarScenario(Kind::Walk);
    if (name == "approach") return RadarScenario(Kind::Approach);
    if (name == "still") return RadarScenario(Kind::Still);
    if (name == "crowd") return RadarScenario(Kind::Crowd);
    return std::nullopt;
}

std::string_view RadarScenario::Name() const {
    switch (_kind) {
        case Kind::Empty:
            return "empty";
        case Kind::Walk:
            return "walk";
        case Kind::Approach:
            return "approach";
        case Kind::Still:
            return "still";
        case Kind::Crowd:
            return "crowd";
    }
    return "empty";
}

double RadarScenario::Period() const {
    switch (_kind) {
        case Kind::Walk:
            return 14.0;
        case Kind::Approach:
            return 16.0;
        case Kind::Crowd:
            return 8.0 * 3.14159265358979;  // whole cycles of the slowest drift
        default:
            return 10.0;
    }
}

void RadarScenario::PeopleAt(double seconds, SimRoom& room) const {
    // Old entries stay in the array, so readers must go by count.
    room.count = 0;
    // Negative times count as 0. In the walk scene, 15 s wraps to 1 s, which puts the person at x
    // = -2.6 + 0.8 = -1.8.
    const double t = std::fmod(std::max(seconds, 0.0), Period());
    switch (_kind) {
        case Kind::Empty:
            break;
        case Kind::Walk:
            Walk(t, room);
            break;
        case Kind::Approach:
            Approach(t, room);
            break;
        case Kind::Still:
            Add(room, {0.3f, 2.0f, 1.7f, 0.0f, 0.0f});
            break;
        case Kind::Crowd:
            Crowd(t, room);
            break;
    }
}

}  // namespace ambient
