#pragma once
#include "maps/VelocityMap.h"

namespace ambient {

// Negative velocity peaks of the velocity blocks, as magnitudes; all zero, as the radar owner labels no
// blocks.
class FilteredVelocityMapNegative : public VelocityMap {
protected:
    const std::vector<float>* Array(const RadarProcessed& processed) const override {
        return &processed.filteredVelocityNegative;
    }
};

AMBIENT_DECLARE_TYPE(FilteredVelocityMapNegative);

}  // namespace ambient
