#pragma once
#include <array>
#include <optional>
#include <string_view>

namespace ambient {

// One person in the room, in metres: x across the screen (0 at its centre, negative to the left),
// distance from the screen, body height, and walking velocity (across, towards larger distance).
struct SimPerson {
    float x = 0.0f;
    float distance = 2.5f;
    float height = 1.7f;
    float velocityX = 0.0f;
    float velocityDistance = 0.0f;
};

struct SimRoom {
    static constexpr int MAX_PEOPLE = 4;
    std::array<SimPerson, MAX_PEOPLE> people{};
    int count = 0;
};

// The preset scenes of the radar simulator, each a function of time since it began. Scenarios repeat
// after Period() seconds so a feed can run for as long as the player does.
class RadarScenario {
public:
    enum class Kind { Empty, Walk, Approach, Still, Crowd };

    explicit RadarScenario(Kind kind = Kind::Empty) : _kind(kind) {}
    static std::optional<RadarScenario> FromName(std::string_view name);

    Kind GetKind() const { return _kind; }
    std::string_view Name() const;
    double Period() const;
    void PeopleAt(double seconds, SimRoom& room) const;

private:
    Kind _kind;
};

}  // namespace ambient
