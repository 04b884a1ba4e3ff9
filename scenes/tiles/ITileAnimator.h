#pragma once

namespace ambient {

// What waves and the orchestrator may ask of any tile, whatever its kind.
class ITileAnimator {
public:
    virtual ~ITileAnimator() = default;
    // Starts a timed tile animation of `duration` seconds.
    virtual void trigger(float duration) = 0;
    // The next animation starts from the tile's current pose.
    virtual void SetStartPosition() = 0;
    // Toggles between the tile's two poses for the next animation.
    virtual void SwitchState(int state) = 0;
    virtual void ResetAll() = 0;
};

}  // namespace ambient
