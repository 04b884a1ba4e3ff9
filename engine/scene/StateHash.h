#pragma once
#include <cstdint>

namespace ambient {

class Runtime;

// A hash of everything a replay must reproduce: every object's name, active flag and transform (bit
// for bit), every component's registered fields, the clock and the engine-wide random state. Two
// runs of the same inputs give the same hash; any drift shows.
std::uint64_t StateHash(const Runtime& runtime);

}  // namespace ambient
