#include "radar/motion/RadarMotionMonitor.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "host/facade/AmbientDebug.h"
#include "radar/RadarData.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(RadarMotionMonitor, [](auto& t) {
    t.Field("_accumulatedFrames", &RadarMotionMonitor::_accumulatedFrames)
        .Field("_depthMap", &RadarMotionMonitor::_depthMap)
        .Field("_depthChangeThresholdInBins", &RadarMotionMonitor::_depthChangeThresholdInBins)
        .Field("_depthValueThreshold", &RadarMotionMonitor::_depthValueThreshold)
        .Field("_velocityMap", &RadarMotionMonitor::_velocityMap)
        .Field("_stillThresholdInBins", &RadarMotionMonitor::_stillThresholdInBins)
        .Field("_movingThreshold", &RadarMotionMonitor::_movingThreshold)
        .Field("checkMoving", &RadarMotionMonitor::checkMoving)
        .Field("checkVelocityBlock", &RadarMotionMonitor::checkVelocityBlock);
});

void RadarMotionMonitor::CreateRing() {
    if (_accumulatedFrames > MAX_ACCUMULATED_FRAMES)
        AmbientDebug::Warn("RadarMotionMonitor", __func__,
                           fmt::format("_accumulatedFrames {} is more than {}; the ring keeps {} frames",
                                       _accumulatedFrames, MAX_ACCUMULATED_FRAMES, MAX_ACCUMULATED_FRAMES));
    const size_t n = static_cast<size_t>(std::clamp(_accumulatedFrames, 1, MAX_ACCUMULATED_FRAMES));
    _binHasDepthInFrames.assign(n, FULL_GRID);
    _binHasDepthAvgInFrames.assign(n, static_cast<float>(FULL_GRID));
    _binHasVelocityInFrames.assign(n, FULL_GRID);
    _frameVelocityBlock.assign(n, std::nullopt);
    _binsHaveVelocityAvg = static_cast<float>(FULL_GRID);
    _changingFrame = 0;
}

void RadarMotionMonitor::Start() {
    CreateRing();
}

bool RadarMotionMonitor::IsMoving() const {
    return checkMoving && _movingLifeTime > 1e-12f;
}

bool RadarMotionMonitor::IsStill() const {
    const int count = HasRing() ? _binHasVelocityInFrames[static_cast<size_t>(_changingFrame)] : FULL_GRID;
    return count <= _stillThresholdInBins &&
           _binsHaveVelocityAvg <= static_cast<float>(_stillThresholdInBins);
}

bool RadarMotionMonitor::IsInstantMoving() const {
    if (checkVelocityBlock && !GetVelocityBlock()) return false;
    return !IsMoving();
}

const RadarVelocityBlock* RadarMotionMonitor::GetVelocityBlock() const {
    if (!HasRing()) return nullptr;
    const auto& block = _frameVelocityBlock[static_cast<size_t>(_changingFrame)];
    return block ? &*block : nullptr;
}

float RadarMotionMonitor::DepthChangeValue() const {
    if (!HasRing()) return 0.0f;
    const size_t n = static_cast<size_t>(RingLength());
    const size_t f = static_cast<size_t>(_changingFrame);
    return _binHasDepthAvgInFrames[f] - _binHasDepthAvgInFrames[(f + 1) % n];
}

bool RadarMotionMonitor::IsDepthChange() const {
    return std::fabs(DepthChangeValue()) >= _depthChangeThresholdInBins;
}

void RadarMotionMonitor::FixedUpdateVelocity() {
    MapSource* map = _velocityMap.Get();
    if (!map || !map->IsReady()) return;
    // In double: added to a float threshold, the margin of 1e-12 would vanish and |v| = threshold count.
    const double threshold = static_cast<double>(_movingThreshold);
    int c = 0;
    for (float v : map->GetMap()) c += (v >= threshold + 1e-12 || v <= -threshold - 1e-12) ? 1 : 0;
    const size_t f = static_cast<size_t>(_changingFrame);
    _binsHaveVelocityAvg +=
        static_cast<float>(c - _binHasVelocityInFrames[f]) / static_cast<float>(RingLength());
    _binHasVelocityInFrames[f] = c;
    if (c > _stillThresholdInBins || _binsHaveVelocityAvg > static_cast<float>(_stillThresholdInBins))
        _movingLifeTime = MOVING_LIFE_TIME;
    else
        _movingLifeTime = std::max(_movingLifeTime - Time::FixedDeltaTime(), 0.0f);

    _frameVelocityBlock[f].reset();
    if (const RadarData* radar = RadarData::radarData.Get()) {
        const auto& blocks = radar->velocityBlocks;
        if (!blocks.empty() && blocks.size() <= 4 && blocks.front().blockSize < 8.0f)
            _frameVelocityBlock[f] = blocks.front();
    }
}

void RadarMotionMonitor::FixedUpdateDepth() {
    MapSource* map = _depthMap.Get();
    if (!map || !map->IsReady()) return;
    int d = 0;
    for (float v : map->GetMap()) d += v > _depthValueThreshold ? 1 : 0;
    const size_t f = static_cast<size_t>(_changingFrame);
    _binsHaveVelocityAvg +=
        static_cast<float>(d - _binHasDepthInFrames[f]) / static_cast<float>(RingLength());
    _binHasDepthInFrames[f] = d;
    _binHasDepthAvgInFrames[f] = _binsHaveVelocityAvg;
}

void RadarMotionMonitor::FixedUpdate() {
    if (!HasRing()) CreateRing();
    FixedUpdateVelocity();
    FixedUpdateDepth();
    _changingFrame = (_changingFrame + 1) % RingLength();
}

void RadarMotionMonitor::DebugPrint() const {
    MapSource* map = _velocityMap.Get();
    if (!map || !map->IsReady()) return;
    AmbientDebug::Log(
        "RadarMotionMonitor", __func__,
        fmt::format("RadarMontionMonitor IsMoving: {0} IsStill: {1} IsInstantMoving: {2} "
                    "_binsHaveVelocityAvg: {3} _movingLifeTime: {4} _binHasVelocityInFrames: {5} "
                    "_changingFrame: {6}",
                    IsMoving(), IsStill(), IsInstantMoving(), _binsHaveVelocityAvg, _movingLifeTime,
                    fmt::join(_binHasVelocityInFrames, ","), _changingFrame));
    AmbientDebug::Log("RadarMotionMonitor", __func__,
                      fmt::format("RadarMontionMonitor IsDepthChange: {0} DepthChangeValue: {1}",
                                  IsDepthChange(), DepthChangeValue()));
}

}  // namespace ambient
