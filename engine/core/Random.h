#pragma once
#include <cstdint>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace ambient {

// The engine-wide generator (xoshiro128**, seeded through splitmix64). Deterministic for a seed.
// Its state belongs to the runtime: each runtime has its own, which the runtime makes current on its
// thread while it runs, so two runtimes never move each other's sequence. Without a current runtime
// each thread has a state of its own.
class Random {
public:
    struct State {
        std::uint32_t s[4];
        friend constexpr bool operator==(const State&, const State&) = default;
    };

    static State Seeded(int seed);
    // The state draws come from on this thread; null: this thread's own. Set by the runtime.
    static void SetCurrent(State* state);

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
};

}  // namespace ambient
