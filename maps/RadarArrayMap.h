#pragma once
#include <span>
#include <vector>

#include "maps/MapSource.h"
#include "radar/RadarData.h"

namespace ambient {

// Common ground of the base sources: one processed array of the radar owner in its static slot, the
// grid's size and the owner's frame counter as generation id.
class RadarArrayMap : public MapSource {
public:
    float maxValue;

    std::span<const float> GetMap() override;
    int GetWidth() override;
    int GetHeight() override;
    bool IsReady() override;
    float GetMaxValue() override { return maxValue; }
    int GetGenerationId() override;

protected:
    RadarArrayMap(float defaultMaxValue, bool requiresArray)
        : maxValue(defaultMaxValue), _requiresArray(requiresArray) {}
    RadarArrayMap(const RadarArrayMap&) = delete;  // copied field by field by the type registry

    // The array this source exposes; null when the owner does not have it yet.
    virtual const std::vector<float>* Array(const RadarProcessed& processed) const = 0;

    static RadarData* Radar() { return RadarData::radarData.Get(); }
    // The first width × height values of an array (the rest of a grown array means nothing).
    static std::span<const float> Meaningful(const std::vector<float>* array);

private:
    bool _requiresArray;
};

AMBIENT_DECLARE_TYPE(RadarArrayMap);

}  // namespace ambient
