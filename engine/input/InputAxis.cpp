/*
 * Turns four held keys into one smoothed number: Update takes the direction from Raw, then moves
 * the stored value toward it, or toward 0 when the direction is 0.
 */
#include "engine/input/InputAxis.h"

#include <algorithm>

#include "engine/input/Input.h"

namespace ambient {

InputAxis InputAxis::Horizontal() {
    return InputAxis(KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow);
}

InputAxis::InputAxis(KeyCode negative, KeyCode altNegative, KeyCode positive, KeyCode altPositive,
                     float sensitivity, float gravity)
    : _negative(negative),
      _altNegative(altNegative),
      _positive(positive),
      _altPositive(altPositive),
      _sensitivity(sensitivity),
      _gravity(gravity) {}

float InputAxis::Raw() const {
    const bool neg = Input::GetKey(_negative) || Input::GetKey(_altNegative);
    const bool pos = Input::GetKey(_positive) || Input::GetKey(_altPositive);
    return float(pos) - float(neg);
}

float InputAxis::Update(float dt) {
    const float target = Raw();
    if (target == 0) {
        const float step = _gravity * dt;
        // The max and min stop at 0, so 0.02 with a step of 0.05 ends at 0.
        _value = _value > 0 ? std::max(0.0f, _value - step) : std::min(0.0f, _value + step);
        return _value;
    }
    if (target * _value < 0) _value = 0;  // a reversal starts from the middle
    // At sensitivity 3 and dt 0.1 the value gains 0.3 a call.
    _value = std::clamp(_value + target * _sensitivity * dt, -1.0f, 1.0f);
    return _value;
}

}  // namespace ambient
