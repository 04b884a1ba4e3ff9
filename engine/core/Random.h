#pragma once
#include <cstdint>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace ambient {

// The one engine-wide generator (xoshiro128**, seeded through splitmix64). Deterministic for a seed;
// used from the frame thread only.
class Random {
public:
    struct State {
        std::uint32_t s[4];
        friend constexpr bool operator==(const State&, const State&) = default;
    };

    static void InitState(int seed);
    static State GetState();
    static void SetState(const State& state);

    // Uniform in [a, b], both ends possible (also when b < a).
    static float Range(float a, float b);
    // Uniform in [a, b); a when b <= a.
    static int Range(int a, int b);
    // Uniform in [0, 1], both ends possible.
    static float Value();
    static Vector2 InsideUnitCircle();
    // Uniform in the volume of the unit ball.
    static Vector3 InsideUnitSphere();
    static Vector3 OnUnitSphere();
    // Uniform over all rotations.
    static Quaternion Rotation();

    static std::uint32_t NextUInt();

private:
    static State _state;
};

}  // namespace ambient
