#pragma once
#include <algorithm>
#include <cstdint>
#include <map>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Color32.h"
#include "engine/core/Vector2.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/StaticSlot.h"
#include "radar/CachedSpatialRangeMean.h"
#include "radar/RadarProcessed.h"
#include "radar/RadarSource.h"
#include "radar/RadarVelocityBlock.h"
#include "radar/VelocityBlockLabeller.h"

namespace ambient {

// The radar owner of a radar-driven scene: takes every frame the host sends, keeps the processed
// arrays, the smoothed depth map (every fixed step) and the four tracking points.
class RadarData : public Component {
public:
    static StaticSlot<RadarData> radarData;

    RadarSource radarSource;
    RadarProcessed radarProcessed;
    int32_t radarGenerationId = 0;
    int64_t nonZeroRadarGenerations = 0;
    bool invertDataXAxis = false;
    bool invertDataYAxis = true;

    float continuousTrackingSmoothingAlpha = 0.05f;
    float radarPreAttack = 0.091f;
    float radarPreDecay = 0.0001f;
    float radarPostAttack = 0.008f;
    float radarPostDecay = 0.055f;
    bool useFastSpatial = true;
    float fastSpatialScale = 50.0f;
    float spatialWindow = 0.205f;
    float spatialMeanLowThreshold = 0.456f;
    float spatialMeanHighThreshold = 0.701f;
    // Off by default: the block list and the filtered-velocity arrays then stay empty and zero,
    // which is what scenes without velocity emitters are tuned against.
    bool labelVelocityBlocks = false;

    Vector2 tracking;
    Vector2 temporalSmoothTracking;
    Vector2 spacialSmoothTracking;
    Vector2 temporalSpacialSmoothTracking;

    std::vector<RadarVelocityBlock> velocityBlocks;
    CachedSpatialRangeMean CSRM;

    RadarData() = default;
    // The host message "UpdateData": one frame as JSON text. A malformed frame throws JsonParseError
    // after radarGenerationId moved on and leaves the processed arrays as they were.
    void UpdateData(std::string_view data);
    // The same as "UpdateData" with a frame of every key, for a frame this process already holds as a
    // record (a recording played back): nothing formatted or parsed.
    void UpdateFrame(const RadarSource& frame);
    void UpdateRadarData(const RadarSource& source);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void Update() override;

    static void LagBlendArrays(std::vector<float>& inputA, const std::vector<float>& inputB,
                               float alphaAttack, float alphaDecay);
    // Centre of mass of the cells above 0.01, normalised to the unit square; (0.5, 0.5) when empty.
    static Vector2 NormalizedCenterOfMass(std::span<const float> values, int width, int height);
    float findMaxValue(int xLength, int yLength, std::span<const float> values) const;
    float findMinValue(int xLength, int yLength, std::span<const float> values) const;

    std::vector<Color32> getEnergyColorArray(Color32 off, Color32 on) const;
    std::vector<Color32> getDepthColorArray(Color32 off, Color32 on) const;
    std::vector<Color32> getVelocityColorArray(Color32 off, Color32 on) const;
    std::vector<Color32> getSmoothDepthColorArray(Color32 off, Color32 on) const;

    // The exact spatial range mean, and the range mean over a sorted map of value counts.
    static void SpatialRangeMeanFlat(std::span<const float> inputArray, std::span<float> outputArray,
                                     int imageHeight, int imageWidth, int xRange, int yRange, float lowCut,
                                     float highCut);
    static float ComputeRangeMeanUtility(const std::map<float, int>& inSet, float lowRangeCut,
                                         float highRangeCut);

    // The window radius of the spatial mean for a grid of this width. Kept within 0 to the width, as
    // the mean reads it (a negative radius is none, a wider one the whole grid), so that a package's
    // 3e38 converts to an int at all.
    static int SpatialWindowRadius(int width, float spatialWindow) {
        const float r = static_cast<float>(width) * spatialWindow + 0.5f;
        return static_cast<int>(std::clamp(r, 0.0f, static_cast<float>(std::max(width, 0))));
    }

private:
    // The frame now in radarSource, copied and processed.
    void TakeSourceFrame();
    void ProcessCopiedFrame();

    VelocityBlockLabeller _blockLabeller;
};

AMBIENT_DECLARE_TYPE(RadarData);

}  // namespace ambient
