/*
 * Poses one tile from two angles, rotation and turn, which Update moves toward targets each frame.
 * Depth focus with presence comes first, then an authored TileRig pose, then the pixel of the
 * current slide image; a passing ring adds half a turn to whichever was chosen. Start must find
 * the tile's place in its row before Update does anything. Angles, speeds and the slide index
 * persist between frames, and DropWholeTurns keeps the angles small without changing the pose.
 */
#include "scenes/tiles/TileAnimate.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldLimits.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/RenderAssetCodecs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "maps/MapSource.h"
#include "radar/RadarDataPositionMapper.h"
#include "scenes/tiles/TileConfigs.h"
#include "scenes/tiles/TileRig.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(TileAnimate, [](auto& t) {
    using A = TileAnimate;
    t.Field("map", &A::map)
        .Field("positionMapper", &A::positionMapper)
        .Field("config", &A::config)
        .Field("mapLocation", &A::mapLocation)
        .Field("rotation", &A::rotation)
        .Field("rotationVelocity", &A::rotationVelocity)
        .Field("nextTargetRotationOffset", &A::nextTargetRotationOffset)
        .Field("turn", &A::turn)
        .Field("turnTarget", &A::turnTarget)
        .Field("turnVelocity", &A::turnVelocity)
        .Field("turnBack", &A::turnBack)
        .Field("turnAccumulation", &A::turnAccumulation)
        .Field("currentSlideIndex", &A::currentSlideIndex)
        .Field("indexInParent", &A::indexInParent)
        .Field("inRow1", &A::inRow1)
        .Field("lastPixelState", &A::lastPixelState)
        .Field("firstUpdate", &A::firstUpdate)
        .Field("wasShow", &A::wasShow)
        .Field("_placed", &A::_placed);
});

namespace {
// Image coordinate of a radar coordinate: the integer part, kept inside the image (NaN reads as 0).
int PixelIndex(float offset, float location, float scale, int size) {
    const float f = (offset + location * scale) * static_cast<float>(size);
    // Negated so that NaN ends here as well. Both limits are tested before the cast, since
    // converting a float outside the int range is undefined. With size 64, 0.5 gives 32 and 1.0
    // gives 63.
    if (!(f > 0.0f)) return 0;
    if (f >= static_cast<float>(size - 1)) return size - 1;
    return static_cast<int>(f);
}
}  // namespace

void TileAnimate::Start() {
    // A package's angle beyond the transform range (3e38) overflowed the smoothing's step to inf.
    rotation =
        LimitMagnitude("TileAnimate", "rotation", rotation, static_cast<float>(Transform::MAX_EULER_DEGREES));
    Transform* parent = GetTransform().Parent();
    Transform* grandparent = parent ? parent->Parent() : nullptr;
    if (!grandparent) return;  // laid out by no spawner: the tile stays as it is
    const auto& siblings = parent->Children();
    // AuthoredPose uses this index to find the matching child in a slide's row, so the order of
    // siblings matters.
    indexInParent =
        static_cast<int>(std::find(siblings.begin(), siblings.end(), &GetTransform()) - siblings.begin());
    inRow1 = grandparent->GetSceneObject().Name() == "row-1";
    // Copied once; afterwards only a passing ring brings in a newer slide, so a slide change
    // spreads across the wall with the ring.
    if (const TileConfigs* c = config.Get()) currentSlideIndex = c->currentSlideIndex;
    if (const RadarDataPositionMapper* mapper = positionMapper.Get())
        mapLocation = mapper->TranslateWorldPositionToRadar(GetTransform().Position());
    // Update does nothing until this is set.
    _placed = true;
}

void TileAnimate::OnDisable() {
    // Update no longer reports for a disabled tile, so a last report of true has to be taken back
    // here.
    if (TileConfigs* c = config.Get()) c->SetTileDepth(*this, false);
}

bool TileAnimate::HasDepthFocus(const TileConfigs& c) {
    MapSource* m = map.Get();
    if (!m || !m->IsReady()) return false;
    const float depth = m->ReadValueClamped(mapLocation);
    // Both limits count as focus.
    return c.depthMapMin <= depth && depth <= c.depthMapMax;
}

bool TileAnimate::PixelSet(const Texture& image, Vector2 location, Vector2 scale, Vector2 offset) {
    const int w = image.Width(), h = image.Height();
    if (w <= 0 || h <= 0) return false;
    const int px = PixelIndex(offset.x, location.x, scale.x, w);
    const int py = PixelIndex(offset.y, location.y, scale.y, h);
    // Image rows are stored top first; the wall's row 0 is at the bottom.
    const Color32 p = image.GetPixel(px, h - 1 - py);
    // In bytes, red must be at least 230 and blue at most 25. Green is not tested, so yellow
    // counts as well as red.
    return p.r / 255.0f > 0.9f && p.b / 255.0f < 0.1f;
}

bool TileAnimate::PixelState(const TileConfigs& c) {
    const Slide* slide = c.SlideAt(currentSlideIndex);
    if (!slide || slide->images.empty()) {
        // Forgetting the image makes it be read afresh if it comes back.
        lastPixelSource.reset();
        lastPixelState = false;
        return false;
    }
    const int count = static_cast<int>(slide->images.size());
    // Keeps a negative index in range: -1 of 3 images becomes 2.
    const int index = ((c.currentImageIndex % count) + count) % count;
    const std::shared_ptr<Texture>& image = slide->images[static_cast<size_t>(index)];
    // The pixel is read only when the image object changes; a new pixelScale or pixelOffset takes
    // effect with the next image. Holding the shared pointer keeps the old image alive, so a new
    // one cannot take its address and pass for it.
    if (image != lastPixelSource) {
        lastPixelSource = image;
        lastPixelState = image && PixelSet(*image, mapLocation, c.pixelScale, c.pixelOffset);
    }
    return lastPixelState;
}

// Follows slide, row group, the group's first child and then the child at this tile's index. A gap
// anywhere, or a rig with apply off, gives null and Update falls back to the image pixel.
const TileRig* TileAnimate::AuthoredPose(const TileConfigs& c) const {
    const Slide* slide = c.SlideAt(currentSlideIndex);
    if (!slide) return nullptr;
    const SceneObject* group = (inRow1 ? slide->row1 : slide->row2).Get();
    if (!group || group->GetTransform().ChildCount() == 0) return nullptr;
    const Transform* rows = group->GetTransform().GetChild(0);
    if (indexInParent < 0 || static_cast<size_t>(indexInParent) >= rows->ChildCount()) return nullptr;
    const TileRig* rig =
        rows->GetChild(static_cast<size_t>(indexInParent))->GetSceneObject().GetComponent<TileRig>();
    return rig && rig->apply ? rig : nullptr;
}

// Runs after the smoothing, which still used the old target. With one turn pending, an angle of
// 185 heading for 360 becomes -175 heading for 0, the same 175 to go. For turn, 725 with target 0
// becomes 5, and -725 becomes -5.
void TileAnimate::DropWholeTurns() {
    // Angles that grow by a turn every time a pixel goes off would lose whole degrees as floats after
    // days; taking the turns off target and angle together changes neither the pose nor the motion.
    if (nextTargetRotationOffset != 0) {
        rotation -= 360.0f * static_cast<float>(nextTargetRotationOffset);
        nextTargetRotationOffset = 0;
    }
    // The turn too, kept within a turn of its target, so the turn back after a ring never unwinds
    // the hours a windmill spun before it.
    turn = turnTarget + std::fmod(turn - turnTarget, 360.0f);
}

void TileAnimate::Update() {
    TileConfigs* configs = config.Get();
    if (!_placed || !configs) return;
    const TileConfigs& c = *configs;
    const float dt = Time::DeltaTime();

    const bool focus = HasDepthFocus(c);
    configs->SetTileDepth(*this, focus);
    const bool show = PixelState(c);
    const TileRig* rig = AuthoredPose(c);
    float target = static_cast<float>(nextTargetRotationOffset) * 360.0f;

    if (focus && c.havePresence) {
        // The remainder is kept when the interval is over, so the rhythm does not drift. The push
        // only lifts a slow spin to turnBy; a faster one, in either direction, is left alone.
        turnAccumulation += dt;
        if (turnAccumulation > c.turnEvery) {
            if (std::fabs(turnVelocity) < c.turnBy) turnVelocity = c.turnBy;
            turnAccumulation -= c.turnEvery;
        }
        target += 90.0f;  // a quarter over, edge on to the viewer
        if (std::fabs(c.centeroidVelocity.x) > c.spinMinCentroidVelocity)
            turnVelocity += c.centeroidVelocity.x * c.turnMovementVelocity;
    } else if (rig) {
        turnTarget = rig->turn;
        target += rig->rotate;
        // The first frame takes the authored pose at once instead of easing into it.
        if (firstUpdate) {
            turn = rig->turn;
            rotation = rig->rotate;
        }
    } else {
        turnTarget = 0.0f;
        if (show) target += 180.0f;
        // Off again: on over the top rather than back the way it came.
        if (wasShow && !show) ++nextTargetRotationOffset;
    }
    // Updated in all branches, so a pixel that goes off during focus adds no turn afterwards.
    wasShow = show;

    const float dx = c.circleWaveLocation.x - mapLocation.x;
    // Vertical distance counts for 0.5625 of horizontal: differences of 0.3 and 0.4 give 0.3 and
    // 0.225, so d is 0.375.
    const float dy = 0.5625f * (c.circleWaveLocation.y - mapLocation.y);
    const float d = std::sqrt(dx * dx + dy * dy);
    if (c.circleWaveInnerSize < d && d < c.circleWaveOutterSize) {
        turnBack = true;
        turnVelocity = 0.0f;
        // PixelState and AuthoredPose have already run, so the new slide shows from the next
        // Update.
        currentSlideIndex = c.currentSlideIndex;
        target += 180.0f;
    }

    // rotationVelocity carries the speed from frame to frame, so a changed target bends the motion
    // instead of restarting it.
    rotation = Mathf::SmoothDamp(rotation, target, rotationVelocity, c.rotationDamp, Mathf::Infinity, dt);

    turn += turnVelocity * dt;
    turnVelocity = std::clamp(turnVelocity, -c.turnMovementVelocityMax, c.turnMovementVelocityMax);
    // Stops at zero, so damping never reverses the spin.
    turnVelocity = Mathf::MoveTowards(turnVelocity, 0.0f, c.turnDamp * dt);
    if (turnBack) {
        turn = Mathf::MoveTowards(turn, turnTarget, TURN_BACK_SPEED * dt);
        // Snaps within one degree and ends the way back; until then turnBack stays set, even after
        // the ring has passed.
        if (std::fabs(turn - turnTarget) < 1.0f) {
            turn = turnTarget;
            turnBack = false;
        }
    }

    DropWholeTurns();
    GetTransform().SetLocalRotation(TileRig::Pose(rotation, turn));
    firstUpdate = false;
}

}  // namespace ambient
