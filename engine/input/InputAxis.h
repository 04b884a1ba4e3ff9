#pragma once
#include "engine/input/KeyCode.h"

namespace ambient {

// A keyboard axis in −1 … 1, smoothed as the usual engine axis: it moves toward the held direction
// at `sensitivity` per second, back toward 0 at `gravity` per second when no key (or both) is held,
// and jumps to 0 first when the held direction reverses. Its owner updates it once per frame.
class InputAxis {
public:
    // "Horizontal": A and the left arrow negative, D and the right arrow positive.
    static InputAxis Horizontal();

    InputAxis(KeyCode negative, KeyCode altNegative, KeyCode positive, KeyCode altPositive,
              float sensitivity = 3, float gravity = 3);

    // Reads the keys held now and advances the value by dt seconds.
    float Update(float dt);
    float Value() const { return _value; }
    // −1, 0 or 1 from the keys alone.
    float Raw() const;

private:
    KeyCode _negative, _altNegative, _positive, _altPositive;
    float _sensitivity, _gravity;
    float _value = 0;
};

}  // namespace ambient
