#pragma once
#include "maps/FilterMap.h"

namespace ambient {

// Passes its source through while `presence` is set and gives zeros otherwise: a switch to try a
// chain's consumers with and without somebody in the room.
class TestableMap : public FilterMap {
public:
    bool presence = true;

protected:
    void ProcessMap(MapSource& source, std::span<const float> previous, std::span<float> dest) override;
};

AMBIENT_DECLARE_TYPE(TestableMap);

}  // namespace ambient
