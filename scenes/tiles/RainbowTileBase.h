#pragma once
#include <limits>

#include "engine/animation/Animator.h"
#include "engine/data/Reflect.h"
#include "engine/routine/Routine.h"
#include "scenes/tiles/TileControllerBase.h"

namespace ambient {

class TileOrchestrator;

// What the small and the flip tiles of the rainbow walls share: the content they are given, the
// state changes that ripple down the wall (delayed by the tile's height on screen) and the peak
// each tile fires as the arrival wave front passes it.
class RainbowTileBase : public TileControllerBase {
public:
    static constexpr float PEAK_INTERVAL = 10.0f;  // seconds between two peaks of one tile

    Handle<SceneObject> backdropShadow;
    Handle<SceneObject> contentRoot;

    // ---- run-time state ----
    float lastTimeHadFocus = std::numeric_limits<float>::lowest();
    int targetState = 0;
    int currentState = 0;
    bool lastUpdateHadFocus = false;
    bool loadedInDirectionLeft = false;
    float timeSinceLastPeakEffect = 0.0f;
    float tileWidth = 0.0f;
    float tileHeight = 0.0f;
    int tileRow = 0;
    int tileCol = 0;

    void Configure(bool oddRow, const SceneObject* initialPrefab, Quaternion initRotation, int row, int col,
                   int width, int height) override;
    void SwitchToState(int state) override;

    // The animator of the content made by Configure (none without content).
    Animator* Shape() const { return shape.Get(); }
    // The tile's own animator.
    Animator* TileAnimator() const { return GetComponent<Animator>(); }
    // How often "peak" was fired and SwitchToState called, for the wall's diagnostics.
    int PeaksFired() const { return _peaks; }
    int StateSwitches() const { return _switches; }

protected:
    // Seconds until a change reaches this tile: none at the top of the screen, half a second at
    // the bottom.
    float RippleDelay() const;
    // Changes currentState once the ripple has reached the tile.
    void ScheduleCurrentState(int state);
    void WaveStep(const TileOrchestrator& o, float now);

    Handle<Animator> shape;

private:
    int _peaks = 0;
    int _switches = 0;
    Routine SetCurrentStateAfter(float seconds, int state);
    Routine FirePeakAfter(float seconds);
};

}  // namespace ambient
