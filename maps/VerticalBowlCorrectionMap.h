#pragma once
#include <optional>

#include "maps/BowlCorrectionImpl1D.h"
#include "maps/FilterMap.h"

namespace ambient {

// Row 0 of a column map resampled across the width by the bowl curve (inverse correction), written
// down every row. Field edits take effect at the next radar frame.
class VerticalBowlCorrectionMap : public FilterMap {
public:
    float CenterDroop = 1.0f;
    float EdgeHeight = 1.0f;
    float Coefficent = 0.6f;
    int _a = 4;
    int _b = 2;
    std::optional<BowlCorrectionImpl1D> _impl;

    void Start() override;

protected:
    void ProcessMap(MapSource& source, std::span<const float> previous, std::span<float> dest) override;
};

AMBIENT_DECLARE_TYPE(VerticalBowlCorrectionMap);

}  // namespace ambient
