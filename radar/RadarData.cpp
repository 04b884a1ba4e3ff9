/*
 * Turns incoming radar frames into processed arrays, an eased depth map and tracking points, and
 * renders some of those arrays as colours. A frame enters through UpdateData, UpdateFrame or
 * UpdateRadarData, is copied into radarProcessed, and ends in ProcessCopiedFrame, which works on
 * that copy in place. FixedUpdate and Update later read the same copy: the first filters depth,
 * eases postSpatialAlpha toward the result and tracks its centre, the second tracks the centre of
 * the depth itself. The static radarData slot holds one instance, claimed in Awake or Start and
 * released in OnDestroy, and the depth and velocity colour getters read through it.
 */
#include "radar/RadarData.h"

#include <fmt/format.h>
#include <algorithm>

#include "engine/data/JsonMapper.h"
#include "engine/scene/ComponentRegistry.h"
#include "host/facade/AmbientCallbackInterface.h"
#include "host/facade/AmbientDebug.h"
#include "radar/ExactSpatialRangeMean.h"
#include "radar/RangeMean.h"

namespace ambient {

namespace {
constexpr std::string_view TYPE = "RadarData";
}

StaticSlot<RadarData> RadarData::radarData;

// Each member is registered under a quoted string that is separate from its C++ name, so renaming
// a member here leaves the registered name as it was.
AMBIENT_REGISTER_COMPONENT(RadarData, [](auto& t) {
    t.Field("invertDataXAxis", &RadarData::invertDataXAxis)
        .Field("invertDataYAxis", &RadarData::invertDataYAxis)
        .Field("continuousTrackingSmoothingAlpha", &RadarData::continuousTrackingSmoothingAlpha)
        .Field("radarPreAttack", &RadarData::radarPreAttack)
        .Field("radarPreDecay", &RadarData::radarPreDecay)
        .Field("radarPostAttack", &RadarData::radarPostAttack)
        .Field("radarPostDecay", &RadarData::radarPostDecay)
        .Field("useFastSpatial", &RadarData::useFastSpatial)
        .Field("fastSpatialScale", &RadarData::fastSpatialScale)
        .Field("spatialWindow", &RadarData::spatialWindow)
        .Field("spatialMeanLowThreshold", &RadarData::spatialMeanLowThreshold)
        .Field("spatialMeanHighThreshold", &RadarData::spatialMeanHighThreshold)
        .Field("labelVelocityBlocks", &RadarData::labelVelocityBlocks)
        .Method("UpdateData", &RadarData::UpdateData);
});

void RadarData::UpdateData(std::string_view data) {
    AmbientDebug::VerboseLog(TYPE, __func__, "UpdateData-Start");
    // The id moves on before the frame is read, so it counts frames received, including those that
    // CopyFrom then turns down.
    ++radarGenerationId;
    JsonMapper::ForThread().FromJsonOverwrite(data, radarSource);
    TakeSourceFrame();
}

void RadarData::UpdateFrame(const RadarSource& frame) {
    AmbientDebug::VerboseLog(TYPE, __func__, "UpdateFrame-Start");
    ++radarGenerationId;
    radarSource = frame;  // same sizes frame after frame: the arrays keep their storage
    TakeSourceFrame();
}

void RadarData::TakeSourceFrame() {
    // When CopyFrom returns false the frame ends here: nonZeroRadarGenerations stays put and no
    // processing step runs.
    if (!radarProcessed.CopyFrom(radarSource)) return;
    if (radarProcessed.HasNonZeroData()) ++nonZeroRadarGenerations;
    ProcessCopiedFrame();
}

// Takes a frame from the caller without touching radarSource or nonZeroRadarGenerations. Unlike
// the other two entry points, it advances radarGenerationId only once the copy has succeeded.
void RadarData::UpdateRadarData(const RadarSource& source) {
    AmbientDebug::VerboseLog(TYPE, __func__, "UpdateRadarData-Start");
    if (!radarProcessed.CopyFrom(source)) return;
    // Scaled before ProcessCopiedFrame so that its steps start from the reduced depth. A depth of
    // 20 becomes 19, the value at which getDepthColorArray reaches the full "on" colour, and 10
    // becomes 9.5.
    for (float& d : radarProcessed.depth) d = d * 19.0f / 20.0f;
    ++radarGenerationId;
    ProcessCopiedFrame();
}

// Shared tail of all three entry points, which is why its log lines carry the UpdateData name
// whichever one was called. It expects radarProcessed to hold a fresh copy, since the steps change
// it in place and a second run would invert the axes again.
void RadarData::ProcessCopiedFrame() {
    radarProcessed.processVelocity(radarProcessed.velocity);
    radarProcessed.buildDepthVertical();
    radarProcessed.buildVelocityVertical();
    if (invertDataXAxis || invertDataYAxis) {
        if (invertDataXAxis) AmbientDebug::VerboseLog(TYPE, "UpdateData", "Inverting Radar data X axis.");
        if (invertDataYAxis) AmbientDebug::VerboseLog(TYPE, "UpdateData", "Inverting Radar data Y axis.");
        radarProcessed.InvertAxes(invertDataXAxis, invertDataYAxis);
    }
    // Labelling follows the inversion, so the labeller gets the arrays as InvertAxes left them.
    if (labelVelocityBlocks) {
        RadarProcessed& p = radarProcessed;
        _blockLabeller.Label(p.velocityCorrected, p.azimuthBinCount, p.elevationBinCount, velocityBlocks,
                             p.filteredVelocityPositive, p.filteredVelocityNegative);
    }
    AmbientDebug::VerboseLog(TYPE, "UpdateData", "UpdateData-Completed");
}

void RadarData::Awake() {
    AmbientDebug::Log(TYPE, __func__, "Awake");
    // The first instance to wake claims the slot; a later one leaves it alone and only logs.
    if (!radarData) {
        AmbientDebug::Log(TYPE, __func__, "Setting radarData");
        radarData = this;
    } else if (radarData.Get() != this) {
        AmbientDebug::Log(TYPE, __func__, "Only the first radarData is currently supported.");
    }
}

void RadarData::Start() {
    AmbientDebug::Log(TYPE, __func__, "Start");
    // Claims the slot if it is empty by now, for example because its earlier holder was destroyed
    // after this instance's Awake. The host is told afterwards, when radarData is already set.
    if (!radarData) {
        AmbientDebug::Log(TYPE, __func__, "Setting radarData");
        radarData = this;
    }
    AmbientCallbackInterface::SendOnRadarEnabledSceneStarted();
}

void RadarData::OnDestroy() {
    AmbientCallbackInterface::SendOnRadarEnabledSceneDestroyed();
    // Only the instance in the slot clears it, so destroying a second RadarData leaves the first
    // one registered.
    if (radarData.RawPointer() == this) {
        radarData.Reset();
        AmbientDebug::Log(TYPE, __func__, "Cleared radarData");
    }
}

void RadarData::FixedUpdate() {
    AmbientDebug::VerboseLog(TYPE, __func__, "Start");
    RadarProcessed& p = radarProcessed;
    const int width = p.azimuthBinCount, height = p.elevationBinCount;
    // One radius, derived from the width, serves both axes. With a width of 12 and a window of
    // 0.205 it is 12 × 0.205 + 0.5 = 2.96, cut to 2.
    const int r = SpatialWindowRadius(width, spatialWindow);
    if (useFastSpatial) {
        // Set again on every step, so a changed fastSpatialScale takes effect on the next one.
        CSRM.SetRange(0.0f, fastSpatialScale);
        CSRM.SpatialRangeMeanFlat(p.depth, p.fastSpatialOutput, height, width, r, r, spatialMeanLowThreshold,
                                  spatialMeanHighThreshold);
    } else {
        SpatialRangeMeanFlat(p.depth, p.fastSpatialOutput, height, width, r, r, spatialMeanLowThreshold,
                             spatialMeanHighThreshold);
    }
    // fastSpatialOutput is rewritten each step, while postSpatialAlpha carries over from step to
    // step. The centre of mass below must follow this blend to see the current step.
    LagBlendArrays(p.postSpatialAlpha, p.fastSpatialOutput, radarPostAttack, radarPostDecay);

    const float a = std::clamp(continuousTrackingSmoothingAlpha, 0.0f, 1.0f);
    spacialSmoothTracking = NormalizedCenterOfMass(p.postSpatialAlpha, width, height);
    AmbientDebug::VerboseLog(TYPE, __func__, "Updated Spatial Smoothed Tracking: ({0}, {1})",
                             spacialSmoothTracking.x, spacialSmoothTracking.y);
    // Closes the fraction a of the remaining gap per call: with a = 0.05, a point at 0.5 heading
    // for 1.0 moves to 0.525. At 0 it stands still, at 1 it follows at once.
    temporalSpacialSmoothTracking += a * (spacialSmoothTracking - temporalSpacialSmoothTracking);
    AmbientDebug::VerboseLog(TYPE, __func__, "Updated Spatial and Temporally Smoothed Tracking: ({0}, {1})",
                             temporalSpacialSmoothTracking.x, temporalSpacialSmoothTracking.y);
}

void RadarData::Update() {
    AmbientDebug::VerboseLog(TYPE, __func__, "RawFrameUpdate#Start");
    const RadarProcessed& p = radarProcessed;
    const float a = std::clamp(continuousTrackingSmoothingAlpha, 0.0f, 1.0f);
    // Uses depth directly, without the spatial mean or the lag. An empty grid gives (0.5, 0.5), so
    // the smoothed point then drifts back to the middle.
    tracking = NormalizedCenterOfMass(p.depth, p.azimuthBinCount, p.elevationBinCount);
    AmbientDebug::VerboseLog(TYPE, __func__, "Updated Tracking: ({0}, {1})", tracking.x, tracking.y);
    temporalSmoothTracking += a * (tracking - temporalSmoothTracking);
    AmbientDebug::VerboseLog(TYPE, __func__, "Updated Temporal Smoothed Tracking: ({0}, {1})",
                             temporalSmoothTracking.x, temporalSmoothTracking.y);
    AmbientDebug::VerboseLog(TYPE, __func__, "RawFrameUpdate#Completed");
}

// Moves each cell of inputA toward inputB in place, with one weight for rising and another for
// falling values. With attack 0.008 and decay 0.055, 10 heading for 20 becomes 10.08, while 20
// heading for 10 becomes 19.45. Arrays of different sizes are logged and inputA is left unchanged.
void RadarData::LagBlendArrays(std::vector<float>& inputA, const std::vector<float>& inputB,
                               float alphaAttack, float alphaDecay) {
    if (inputA.size() != inputB.size()) {
        AmbientDebug::Log(
            TYPE, __func__,
            fmt::format("Mismatched inputs in LagBlendArrays! - {0} vs. {1}", inputA.size(), inputB.size()));
        return;
    }
    // Blend weights: outside [0, 1] each frame overshoots further (a weight of -1 or 1e9 from a package
    // grows the map to infinity, then NaN), so they are held to the span between the two maps.
    alphaAttack = std::clamp(alphaAttack, 0.0f, 1.0f);
    alphaDecay = std::clamp(alphaDecay, 0.0f, 1.0f);
    for (size_t i = 0; i < inputA.size(); ++i) {
        const float a = inputA[i], b = inputB[i];
        inputA[i] = a + (b > a ? alphaAttack : alphaDecay) * (b - a);
    }
}

// Weights each cell's position by its value, reading the grid row by row, so values must hold at
// least width × height entries. In one row of three cells holding 1, 0 and 3, x is (0 × 1 + 1 × 3)
// / 4 = 0.75.
Vector2 RadarData::NormalizedCenterOfMass(std::span<const float> values, int width, int height) {
    float sum = 0.0f, x = 0.0f, y = 0.0f;
    const float xDenominator = static_cast<float>(width - 1), yDenominator = static_cast<float>(height - 1);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const float v = values[static_cast<size_t>(column + row * width)];
            // Written as a negated test so that a NaN cell is skipped too instead of spoiling the
            // sums.
            if (!(v > 0.01f)) continue;
            sum += v;
            x += static_cast<float>(column) / xDenominator * v;
            y += static_cast<float>(row) / yDenominator * v;
        }
    }
    Vector2 result(0.5f, 0.5f);
    // One counted cell already lifts the sum above 0.01, so this fails only when no cell counted,
    // and it keeps the division away from zero.
    if (sum > 0.01f)
        result = Vector2(x / sum, y / sum);
    else
        AmbientDebug::VerboseLog(TYPE, "NormalizedCenterOfMass",
                                 "Uh oh.  Mass Sum was below epsilon!  Mass Sum: {0}", sum);
    AmbientDebug::VerboseLog(TYPE, "NormalizedCenterOfMass", "Centroid: ({0}, {1})", result.x, result.y);
    AmbientDebug::VerboseLog(TYPE, "NormalizedCenterOfMass", "Total Sum: {0}", sum);
    return result;
}

// Scans at most xLength × yLength values, and no more than the span holds. The search starts from
// 0, so an empty or wholly negative grid gives 0.
float RadarData::findMaxValue(int xLength, int yLength, std::span<const float> values) const {
    const size_t n = std::min(values.size(), static_cast<size_t>(std::max(xLength * yLength, 0)));
    float m = 0.0f;
    for (size_t i = 0; i < n; ++i) m = std::max(m, values[i]);
    return m;
}

// Mirror of findMaxValue: starting from 0, it gives 0 for an empty or wholly positive grid.
float RadarData::findMinValue(int xLength, int yLength, std::span<const float> values) const {
    const size_t n = std::min(values.size(), static_cast<size_t>(std::max(xLength * yLength, 0)));
    float m = 0.0f;
    for (size_t i = 0; i < n; ++i) m = std::min(m, values[i]);
    return m;
}

namespace {
// Blends from off to on by value / scale, one colour per value in the same order. The clamp on t
// keeps each channel between its two end values, so the cast back to a byte fits; fractions are
// dropped, so halfway from 0 to 255 gives 127.
std::vector<Color32> ColorArray(const std::vector<float>& values, float scale, Color32 off, Color32 on) {
    std::vector<Color32> colors;
    colors.reserve(values.size());
    auto channel = [](uint8_t from, uint8_t to, float t) {
        return static_cast<uint8_t>(static_cast<float>(from) +
                                    (static_cast<float>(to) - static_cast<float>(from)) * t);
    };
    for (float v : values) {
        const float t = std::clamp(v / scale, 0.0f, 1.0f);
        colors.push_back(Color32(channel(off.r, on.r, t), channel(off.g, on.g, t), channel(off.b, on.b, t),
                                 channel(off.a, on.a, t)));
    }
    return colors;
}
}  // namespace

std::vector<Color32> RadarData::getEnergyColorArray(Color32 off, Color32 on) const {
    return ColorArray(radarProcessed.energy, 255.0f, off, on);
}

// Reads the instance in the static slot, which need not be this one, and returns an empty vector
// when the slot is empty.
std::vector<Color32> RadarData::getDepthColorArray(Color32 off, Color32 on) const {
    if (!radarData) return {};
    return ColorArray(radarData->radarProcessed.depth, 19.0f, off, on);
}

std::vector<Color32> RadarData::getVelocityColorArray(Color32 off, Color32 on) const {
    if (!radarData) return {};
    return ColorArray(radarData->radarProcessed.velocity, 255.0f, off, on);
}

std::vector<Color32> RadarData::getSmoothDepthColorArray(Color32 off, Color32 on) const {
    // The smoothed map is held by pointer and may be absent, which also yields an empty vector.
    if (!radarData || radarData->radarProcessed.depthSpatialSmoothed == nullptr) return {};
    return ColorArray(*radarData->radarProcessed.depthSpatialSmoothed, 19.0f, off, on);
}

void RadarData::SpatialRangeMeanFlat(std::span<const float> inputArray, std::span<float> outputArray,
                                     int imageHeight, int imageWidth, int xRange, int yRange, float lowCut,
                                     float highCut) {
    ExactSpatialRangeMean::SpatialRangeMeanFlat(inputArray, outputArray, imageHeight, imageWidth, xRange,
                                                yRange, lowCut, highCut);
}

// A std::map iterates in ascending key order, so the walk receives the values sorted, each with
// its count. Add returning false ends the loop early, and the result is read either way.
float RadarData::ComputeRangeMeanUtility(const std::map<float, int>& inSet, float lowRangeCut,
                                         float highRangeCut) {
    RangeMeanWalk walk(lowRangeCut, highRangeCut);
    for (const auto& [value, count] : inSet)
        if (!walk.Add(value, count)) break;
    return walk.Result();
}

}  // namespace ambient
