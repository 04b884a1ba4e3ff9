/*
 * Fits a wall tile to its cell, gives it its content, and delays its state changes and peaks by
 * its height on the wall. Configure takes the cell's place and size. After that SwitchToState
 * moves targetState at once and currentState later, while WaveStep compares the tile with the wave
 * front. Both get their delay from RippleDelay and wait in a routine, so currentState and the
 * "peak" trigger lag behind the call that asked for them.
 */
#include "scenes/tiles/RainbowTileBase.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "scenes/tiles/TileClipRoot.h"
#include "scenes/tiles/TileOrchestrator.h"

namespace ambient {

namespace {
const Vector3 VIEWER_AXIS(0.0f, 0.0f, 1.0f);
}  // namespace

void RainbowTileBase::Configure(bool oddRow, const SceneObject* initialPrefab, Quaternion, int row, int col,
                                int width, int height) {
    if (SceneObject* shadow = backdropShadow.Get())
        shadow->GetTransform().SetLocalRotation(Quaternion::AngleAxis(oddRow ? 0.0f : 180.0f, VIEWER_AXIS));
    // Cleared first, so Shape() gives null when no template or no contentRoot is set.
    shape = Handle<Animator>();
    SceneObject* root = contentRoot.Get();
    if (initialPrefab && root) {
        SceneObject* content = GetRuntime().Instantiate(*initialPrefab, root);
        content->GetTransform().SetLocalPosition(Vector3());
        content->SetActive(true);
        Animator* animator = content->GetComponent<Animator>();
        // An animator on the content itself wins over one further down.
        shape = Handle<Animator>(animator ? animator : content->GetComponentInChildren<Animator>());
    }
    tileRow = row;
    tileCol = col;
    tileWidth = static_cast<float>(width);
    tileHeight = static_cast<float>(height);
    const Vector2 size(tileWidth, tileHeight);
    if (auto* clip = GetComponent<TileClipRoot>()) clip->SetLocalMax(size);
    if (SceneObject* content = GetSceneObject().FindChild("content"))
        if (auto* clip = content->GetComponent<TileClipRoot>()) clip->SetLocalMax(size);
    // Scale 1 stands for a cell of 192 x 180; a cell of 384 x 360 gets scale 2 on both axes.
    GetTransform().SetLocalScale(Vector3(tileWidth / 192.0f, tileHeight / 180.0f, 1.0f));
}

void RainbowTileBase::SwitchToState(int state) {
    ++_switches;
    targetState = state;
    ScheduleCurrentState(state);
}

float RainbowTileBase::RippleDelay() const {
    // World y 1080 gives 0 s, 540 gives 0.25 s and 0 gives 0.5 s.
    return (GetTransform().Position().y / -1080.0f + 1.0f) * 0.5f;
}

void RainbowTileBase::ScheduleCurrentState(int state) {
    StartRoutine(SetCurrentStateAfter(RippleDelay(), state));
}

Routine RainbowTileBase::SetCurrentStateAfter(float seconds, int state) {
    co_await WaitSeconds(seconds);
    currentState = state;
}

void RainbowTileBase::WaveStep(const TileOrchestrator& o, float now) {
    const float x = GetTransform().Position().x;
    // timeSinceLastPeakEffect holds the time of the last peak, not a duration. A tile at x 500
    // reacts while the front is between 420 and 580.
    if (!(std::fabs(x - o.WaveFront()) < 80.0f && now > timeSinceLastPeakEffect + PEAK_INTERVAL)) return;
    if (Animator* tile = TileAnimator()) tile->SetBool("peak_direction_left", o.waveEffectStartLocationX > x);
    StartRoutine(FirePeakAfter(RippleDelay()));
    // Noted now rather than when the peak fires, or each frame with the front still in range would
    // start another routine.
    timeSinceLastPeakEffect = now;
}

Routine RainbowTileBase::FirePeakAfter(float seconds) {
    co_await WaitSeconds(seconds);
    ++_peaks;
    // The animator is looked up after the wait; the peak is counted even if there is none.
    if (Animator* tile = TileAnimator()) tile->SetTrigger("peak");
}

}  // namespace ambient
