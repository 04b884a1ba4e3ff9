#pragma once
#include "maps/RadarArrayMap.h"

namespace ambient {

// The processed depth of the radar owner.
class RawDepthMap : public RadarArrayMap {
public:
    RawDepthMap() : RadarArrayMap(19.0f, true) {}
    RawDepthMap(const RawDepthMap&) = default;

protected:
    const std::vector<float>* Array(const RadarProcessed& processed) const override {
        return &processed.depth;
    }
};

AMBIENT_DECLARE_TYPE(RawDepthMap);

}  // namespace ambient
