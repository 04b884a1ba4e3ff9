#include "app/ambient-player/PlayerRadar.h"

#include <algorithm>
#include <cmath>

#include "radar/sim/RadarScenario.h"

void PlayerRadar::Open(std::string_view source) {
    _pointer = source == "pointer";
    _original.reset();
    if (!_pointer) _original = ambient::RadarFeed::Open(source);
    Restart();
}

void PlayerRadar::Restart() {
    _feed = _original;
    _pointerFrames = 0;
}

void PlayerRadar::SetPointer(float x, float wheelClicks) {
    _pointerX = x;
    _wheel = wheelClicks;
}

float PlayerRadar::PersonDistance() const {
    return std::clamp(_baseDistance - WHEEL_STEP * _wheel, MIN_DISTANCE, MAX_DISTANCE);
}

float PlayerRadar::PersonX() const {
    // The pointer's edge of the screen is the edge of the radar's view at the person's distance.
    const float halfView = std::tan(ambient::RadarSimulator::FIELD_OF_VIEW_DEG * 0.5f * 3.14159265f / 180.0f);
    return (std::clamp(_pointerX, 0.0f, 1.0f) - 0.5f) * 2.0f * PersonDistance() * halfView;
}

bool PlayerRadar::Due(double seconds) const {
    if (_feed) return _feed->Due(seconds);
    return _pointer && static_cast<double>(_pointerFrames) / POINTER_FRAME_RATE <= seconds;
}

std::string_view PlayerRadar::NextFrame() {
    if (_feed) return _feed->NextFrame();
    ambient::SimRoom room;
    room.count = 1;
    room.people[0].x = PersonX();
    room.people[0].distance = PersonDistance();
    _simulator.Render(room, _frame);
    ambient::RadarSimulator::WriteJson(_frame, _json);
    ++_pointerFrames;
    return _json;
}
