#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "radar/RadarSource.h"
#include "radar/sim/RadarFeed.h"
#include "radar/sim/RadarSimulator.h"

// The radar frames the player sends: a simulator scenario or a recording (a RadarFeed), or one
// simulated person standing where the pointer is ("pointer").
class PlayerRadar {
public:
    static constexpr float POINTER_FRAME_RATE = 10.0f;
    static constexpr float WHEEL_STEP = 0.25f;  // metres per wheel click; forward brings the person closer
    static constexpr float MIN_DISTANCE = 0.5f;
    static constexpr float MAX_DISTANCE = 5.5f;

    // A scenario ("sim:walk") or a recording; throws as Open does.
    static ambient::RadarFeed OpenFeed(std::string_view source);
    // Throws std::invalid_argument for an unknown scenario, std::runtime_error naming the file for a
    // recording that cannot be read.
    void Open(std::string_view source);
    bool IsOpen() const { return _pointer || _feed.has_value(); }
    // Back to the first frame, at time 0.
    void Restart();

    // x: normalised across the screen (0 left, 1 right); wheel: total clicks.
    void SetPointer(float x, float wheelClicks);
    void SetPointerDistance(float metres) { _baseDistance = metres; }
    // The pointer person's place in the room: metres across and from the screen.
    float PersonX() const;
    float PersonDistance() const;

    bool Due(double seconds) const;
    // The next frame's JSON; valid until the next call.
    std::string_view NextFrame();

private:
    bool _pointer = false;
    std::optional<ambient::RadarFeed> _original, _feed;
    ambient::RadarSimulator _simulator;
    ambient::RadarSource _frame;
    std::string _json;
    long long _pointerFrames = 0;
    float _pointerX = 0.5f, _wheel = 0.0f, _baseDistance = 2.5f;
};
