#pragma once
#include <optional>

#include "maps/EdgeCorrectionImpl1D.h"
#include "maps/FilterMap.h"

namespace ambient {

// Row 0 of a column map weighted by the edge table and written down every row.
class VerticalEdgeCorrectionMap : public FilterMap {
public:
    int WindowSize = 5;
    std::optional<EdgeCorrectionImpl1D> _impl;

    void Start() override;

protected:
    void ProcessMap(MapSource& source, std::span<const float> previous, std::span<float> dest) override;

private:
    bool _reportedWidth = false;
};

AMBIENT_DECLARE_TYPE(VerticalEdgeCorrectionMap);

}  // namespace ambient
