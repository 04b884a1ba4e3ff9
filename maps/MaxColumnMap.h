#pragma once
#include "maps/FilterMap.h"

namespace ambient {

// Per column, the smallest non-zero value (the nearest presence in depth bins), repeated down the
// column; 3.4028235e38 for a column with fewer than two non-zero values.
class MaxColumnMap : public FilterMap {
protected:
    void ProcessMap(MapSource& source, std::span<const float> previous, std::span<float> dest) override;
};

AMBIENT_DECLARE_TYPE(MaxColumnMap);

}  // namespace ambient
