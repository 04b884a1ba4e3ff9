#pragma once
#include "engine/data/Reflect.h"

namespace ambient {

// What a butterfly wants, in numbers: how far it wanders and searches, how long it rests, how soon
// a disturbed spot sends it off, and when a leaving butterfly counts as gone.
struct ButterflyBehaviorSettings {
    float SearchRadius = 0.0f;
    float MinSearchDelay = 0.0f;
    float MaxSearchDelay = 0.0f;
    float MinSearchChangeInterval = 0.0f;
    float MaxSearchChangeInterval = 0.0f;
    float SearchArriveRadius = 0.0f;
    float BacksideCollisionImpulse = 0.0f;
    float MinRestDuration = 0.0f;
    float MaxRestDuration = 0.0f;
    float MinStartleDelay = 0.0f;
    float MaxStartleDelay = 0.0f;
    float LeaveArriveRadius = 0.0f;
};

AMBIENT_DECLARE_TYPE(ButterflyBehaviorSettings);

}  // namespace ambient
