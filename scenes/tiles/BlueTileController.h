#pragma once
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/data/Reflect.h"
#include "scenes/tiles/TileControllerBase.h"

namespace ambient {

class BlueTileOrchestrator;

// One tile of the blue wall: turns about the axis facing the viewer and carries a star that pulses.
// Spins with a viewer walking past in front of it, spins back to its rest angle when they stop, and
// flips a quarter turn when a wave passes. All tuning is the orchestrator's.
class BlueTileController : public TileControllerBase, public ITileAnimator {
public:
    std::vector<Color> spriteColors{Color(1, 1, 1, 1), Color(1, 1, 1, 1)};

    void Configure(bool oddRow, const SceneObject* initialPrefab, Quaternion initRotation, int row, int col,
                   int width, int height) override;
    void SwitchToState(int state) override { SwitchState(state); }
    ITileAnimator* GetTileAnimator() override { return this; }

    void trigger(float duration) override;
    void SetStartPosition() override;
    void SwitchState(int state) override;
    void ResetAll() override;
    bool isActive() const { return _isOnAnimation; }

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    // The remaining angle to the rest angle and the direction to turn (+1 toward it, -1 the long way).
    std::pair<float, float> DegreeDifference(const BlueTileOrchestrator& o) const;
    static float Ease(float t);

    int tileRow = 0;
    int tileCol = 0;
    float tileWidth = 0.0f;
    float tileHeight = 0.0f;
    Transform* StarTransform() const { return _starTransform; }
    float ColumnSpinSpeed() const { return _columnSpinSpeed; }
    float SpinDirection() const { return _spinDirection; }
    const Vector3& TargetScale() const { return _targetScale; }
    float ResetDegreeTotal() const { return _resetDegreeTotal; }

    AMBIENT_REFLECT(BlueTileController);

private:
    void Initialise();
    float SampleDepth(const BlueTileOrchestrator& o) const;
    bool HasFocus(const BlueTileOrchestrator& o, float sampleDepth, float maxDepth) const;
    Quaternion RestTarget(const BlueTileOrchestrator& o) const;
    void FocusScaleStep(const BlueTileOrchestrator& o);
    void ColumnSpinStep(const BlueTileOrchestrator& o, float now);
    void ResetSpinStep(const BlueTileOrchestrator& o, float now);
    void RefreshSpinDownThreshold(const BlueTileOrchestrator& o);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& q);

    Transform* _starTransform = nullptr;
    Vector3 _targetScale{0.5f, 0.5f, 1.0f};
    float _lastTimeHadFocusScale = std::numeric_limits<float>::lowest();
    float _lastTimeHadFocusSpin = std::numeric_limits<float>::lowest();
    Quaternion _initRotation;
    Quaternion _originRotation;
    Quaternion _startRotation;
    Quaternion _endRotation;
    Quaternion _sourceRotation;
    Quaternion _targetRotation;
    float _maxAnimScale = 0.75f;
    Vector3 _sourceAnimScale{0.5f, 0.5f, 1.0f};
    Vector3 _targetAnimScale{0.5f, 0.5f, 1.0f};
    bool _initialized = false;
    bool _isOnAnimation = false;
    bool _isStartState = false;
    float _animDuration = 0.0f;
    float _animElapsedTime = 0.0f;
    float _columnSpinSpeed = 0.0f;
    float _columnSpinStartTime = 0.0f;
    float _columnSpinStopInitTime = 0.0f;
    float _spinDirection = 0.0f;
    float _currentEndSpinDuration = -1.0f;
    float _resetDegreeTotal = -1.0f;
    float _startResetAngleDist = 0.0f;
    float _startResetAngleSpeed = 0.0f;
    float _startResetAngleTime = 0.0f;
};

}  // namespace ambient
