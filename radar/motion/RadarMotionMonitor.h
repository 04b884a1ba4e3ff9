#pragma once
#include <optional>
#include <vector>

#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"
#include "maps/MapSource.h"
#include "radar/RadarVelocityBlock.h"

namespace ambient {

// Moving, still and depth-change signals over a short ring of fixed steps. Every reader looks at the
// ring slot `_changingFrame`, which between fixed steps is the oldest one, the next to be overwritten.
// Both passes add into the one running total `_binsHaveVelocityAvg`; since it starts at 144 with every
// slot at 144, the monitor starts in the moving state.
class RadarMotionMonitor : public Component {
public:
    static constexpr int FULL_GRID = 144;
    static constexpr float MOVING_LIFE_TIME = 0.2f;
    // The ring holds a slot per fixed step: a longer one (21 minutes at 50 steps a second) is a typing
    // error that would take gigabytes, and is cut to this length with a warning.
    static constexpr int MAX_ACCUMULATED_FRAMES = 1 << 16;

    int _accumulatedFrames = 4;
    int _changingFrame = 0;
    Handle<MapSource> _depthMap;
    float _depthChangeThresholdInBins = 4.0f;
    float _depthValueThreshold = 2.0f;
    std::vector<int> _binHasDepthInFrames;
    std::vector<float> _binHasDepthAvgInFrames;
    Handle<MapSource> _velocityMap;
    int _stillThresholdInBins = 3;
    int _movingThreshold = 0;
    bool checkMoving = true;
    bool checkVelocityBlock = true;
    std::vector<int> _binHasVelocityInFrames;
    std::vector<std::optional<RadarVelocityBlock>> _frameVelocityBlock;
    float _binsHaveVelocityAvg = static_cast<float>(FULL_GRID);
    float _movingLifeTime = 0.0f;

    bool IsMoving() const;
    bool IsStill() const;
    bool IsInstantMoving() const;
    // The block of the current slot; null for none.
    const RadarVelocityBlock* GetVelocityBlock() const;
    float DepthChangeValue() const;
    bool IsDepthChange() const;
    void setThreshold(int threshold) { _stillThresholdInBins = threshold; }

    void FixedUpdateVelocity();
    void FixedUpdateDepth();
    void DebugPrint() const;

    void Start() override;
    void FixedUpdate() override;

private:
    // The ring length in use; a scene's 0 or less would leave nothing to index.
    int RingLength() const { return static_cast<int>(_binHasVelocityInFrames.size()); }
    bool HasRing() const { return RingLength() > 0; }
    void CreateRing();
};

AMBIENT_DECLARE_TYPE(RadarMotionMonitor);

}  // namespace ambient
