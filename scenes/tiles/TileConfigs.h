#pragma once
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/data/Reflect.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace ambient {

class TileAnimate;

// One picture of the mechanical wall: images shown in turn, and the authored poses of the two row
// groups (either may be none).
struct Slide {
    std::vector<std::shared_ptr<Texture>> images;
    float timePerImage = 1.0f;
    Handle<SceneObject> row1;
    Handle<SceneObject> row2;
};

AMBIENT_DECLARE_TYPE(Slide);

// Scene-wide settings and state of the mechanical wall: which slide and image the tiles show, whether
// enough tiles have a viewer in range, the ring wave's centre and radii, and the viewer's sideways
// velocity that spins the tiles under them.
class TileConfigs : public Component {
public:
    std::vector<Slide> slides;
    int currentSlideIndex = 0;
    int currentImageIndex = 0;
    Vector2 pixelScale{1.0f, 1.0f};
    Vector2 pixelOffset{0.0f, 0.0f};

    float turnEvery = 1.0f;
    float turnBy = 20.0f;
    float turnMovementVelocity = 200.0f;
    float turnMovementVelocityMax = 2000.0f;
    float turnDamp = 0.2f;
    float rotationDamp = 0.3f;

    float depthMapMin = 2.0f;
    float depthMapMax = 16.0f;

    float circleWaveRepeatRate = 10.0f;
    float circleWaveGrowthSpeed = 0.5f;
    // Times are seconds since start, kept as doubles: a float would step the ring by 1/16 s after a week.
    double circleWaveStartTime = std::numeric_limits<float>::lowest();
    Vector2 circleWaveLocation{0.0f, 0.0f};
    float circleWaveThresholdWidth = 0.1f;
    float circleWaveOutterSize = 0.0f;
    float circleWaveInnerSize = 0.0f;

    bool havePresence = false;
    int presenceTileCountMin = 5;
    float presenceStickynessDuration = 3.0f;
    double lastHadPresenceTime = std::numeric_limits<float>::lowest();
    float timeUntilImageChange = 0.0f;

    Vector2 centeroidVelocity{0.0f, 0.0f};
    Vector2 centeroidLastPosition{0.0f, 0.0f};
    float velocityMagnitude = 0.0f;
    float spinMinCentroidVelocity = 0.1f;
    std::vector<Vector2> velocityHistory;
    // The tiles with a viewer in their depth band; each tile remembers whether it is a member, so this
    // is only searched when one enters or leaves.
    std::vector<TileAnimate*> tilesWithDepth;

    static constexpr size_t VELOCITY_HISTORY = 5;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    // The slide at `index`, or none when the list is empty or the index is out of range.
    const Slide* SlideAt(int index) const;
    // Tiles report every frame whether a viewer is in their depth band.
    void SetTileDepth(TileAnimate& tile, bool inRange);

private:
    void WarnUnreadableImages() const;
};

AMBIENT_DECLARE_TYPE(TileConfigs);

}  // namespace ambient
