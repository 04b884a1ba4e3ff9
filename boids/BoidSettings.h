#pragma once
#include "engine/core/Rect.h"
#include "engine/data/Reflect.h"

namespace ambient {

// Shared tuning record of a boid simulator and its built-in forces. The forces read it at every call,
// so a scene retunes a running flock by editing it.
struct BoidSettings {
    Rect Bounds{};
    float MaximumForce = 0;

    bool PropelEnabled = false;
    float PropelPositivePower = 0;
    float PropelNegativePower = 0;

    bool WallsEnabled = false;
    float WallsPadding = 0;
    float WallsPower = 0;

    bool FlockEnabled = false;
    float FlockRadius = 0;
    float FlockPower = 0;

    bool AlignEnabled = false;
    float AlignRadius = 0;
    float AlignPower = 0;

    bool AvoidEnabled = false;
    float AvoidRadius = 0;
    float AvoidPower = 0;
};
AMBIENT_DECLARE_TYPE(BoidSettings);

}  // namespace ambient
