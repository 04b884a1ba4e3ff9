#pragma once
#include "maps/VelocityMap.h"

namespace ambient {

// Positive velocity peaks of the velocity blocks; all zero, as the radar owner labels no blocks.
class FilteredVelocityMapPositive : public VelocityMap {
protected:
    const std::vector<float>* Array(const RadarProcessed& processed) const override {
        return &processed.filteredVelocityPositive;
    }
};

AMBIENT_DECLARE_TYPE(FilteredVelocityMapPositive);

}  // namespace ambient
