#pragma once
#include <optional>
#include <vector>

#include "maps/DepthCorrectionImpl1D.h"
#include "maps/FilterMap.h"

namespace ambient {

// The source weighted per column by the cosine table, or by a table of the scene's own.
class VerticalDepthCorrectionMap : public FilterMap {
public:
    bool _overrideMap = false;
    std::vector<float> OverrideCorrectionArray{DepthCorrectionImpl1D::CorrectionArray.begin(),
                                               DepthCorrectionImpl1D::CorrectionArray.end()};
    std::optional<DepthCorrectionImpl1D> _impl;

    void Start() override;

protected:
    void ProcessMap(MapSource& source, std::span<const float> previous, std::span<float> dest) override;

private:
    void CreateImpl(int width);
    bool _reportedWidth = false;
};

AMBIENT_DECLARE_TYPE(VerticalDepthCorrectionMap);

}  // namespace ambient
