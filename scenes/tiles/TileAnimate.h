#pragma once
#include <memory>

#include "engine/core/Vector2.h"
#include "engine/data/Reflect.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace ambient {

class MapSource;
class RadarDataPositionMapper;
class TileConfigs;
class TileRig;
struct Slide;

// One flap of the mechanical wall. It tips over (about the horizontal axis) to show its pixel of the
// current image, a quarter over while a viewer is in range, and half over while the ring wave passes;
// it turns (about the axis facing the viewer) with the viewer's sideways movement and back when the
// ring passes. Every value it follows is its config's.
class TileAnimate : public Component {
public:
    Handle<MapSource> map;
    Handle<RadarDataPositionMapper> positionMapper;
    Handle<TileConfigs> config;

    Vector2 mapLocation{0.0f, 0.0f};
    float rotation = 0.0f;
    float rotationVelocity = 0.0f;
    int nextTargetRotationOffset = 0;
    float turn = 0.0f;
    float turnTarget = 0.0f;
    float turnVelocity = 0.0f;
    bool turnBack = false;
    float turnAccumulation = 0.0f;
    int currentSlideIndex = 0;
    int indexInParent = -1;
    bool inRow1 = false;
    bool lastPixelState = false;
    std::shared_ptr<Texture> lastPixelSource;
    bool firstUpdate = true;
    bool wasShow = false;

    // The turn back after a ring wave runs at most this many degrees per second.
    static constexpr float TURN_BACK_SPEED = 500.0f;

    void Start() override;
    void Update() override;
    void OnDisable() override;

    bool HasDepthFocus(const TileConfigs& c);
    // Whether this tile's pixel of its slide's current image is set (red above 0.9, blue below 0.1);
    // unset without a slide, an image or a readable copy of it.
    bool PixelState(const TileConfigs& c);
    // The authored pose of this tile in its slide, or none.
    const TileRig* AuthoredPose(const TileConfigs& c) const;
    // Reads the pixel of `image` under radar position `location` (image rows bottom-up, like the wall's).
    static bool PixelSet(const Texture& image, Vector2 location, Vector2 scale, Vector2 offset);

    AMBIENT_REFLECT(TileAnimate);

private:
    friend class TileConfigs;
    // Drops whole turns from the tip and turn angles; the pose and the motion stay as they were.
    void DropWholeTurns();

    bool _placed = false;
    bool _inDepthSet = false;
};

}  // namespace ambient
