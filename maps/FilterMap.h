#pragma once
#include <span>
#include <vector>

#include "maps/MapSource.h"

namespace ambient {

// A map derived from another map source. The result is cached per source generation, so a chain of
// filters is recomputed at most once per radar frame however many readers it has. Size, maximum,
// readiness and generation are the source's.
class FilterMap : public MapSource {
public:
    Handle<MapSource> source;
    std::vector<float> filteredMap;
    std::vector<float> workingMap;
    int filteredMapGenerationId = NO_GENERATION;

    // Throws InvalidOperationException "Attempted to use map while not ready" when the result is stale
    // and the source is not ready.
    std::span<const float> GetMap() override;
    int GetWidth() override;
    int GetHeight() override;
    bool IsReady() override;
    float GetMaxValue() override;
    int GetGenerationId() override;

protected:
    // Writes the new result into dest; previous is the last result (zeros after a size change).
    virtual void ProcessMap(MapSource& source, std::span<const float> previous, std::span<float> dest) = 0;

    // Row 0 of dest into every other row.
    static void CopyFirstRowDown(std::span<float> dest, int width);
};

AMBIENT_DECLARE_TYPE(FilterMap);

}  // namespace ambient
