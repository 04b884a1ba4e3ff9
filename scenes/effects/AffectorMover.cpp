/*
 * Places the affector from two sources each frame: sideways from the bubble, in depth from the
 * tracked position.
 */
#include "scenes/effects/AffectorMover.h"

#include "engine/data/TypeRegistry.h"
#include "engine/data/ValueCodecs.h"
#include "engine/render/RenderAssetCodecs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/ReferenceCodecs.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "host/facade/AmbientDebug.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(AffectorMover, [](auto& t) {
    t.Field("trackCenter", &AffectorMover::trackCenter).Field("ball", &AffectorMover::ball);
});

void AffectorMover::Update() {
    // Looked up every frame, so a bubble created at run time is picked up; whatever the registered
    // field held is overwritten.
    ball = GetRuntime().Find(BALL_NAME);
    // Before the bubbles exist, or once they are gone, the affector stays where it is.
    if (!ball || !trackCenter) return;
    const Vector3 p = trackCenter->GetNewPos();
    const Vector3 b = ball->GetTransform().Position();
    // A bubble at x = 5 and a tracked y of 2 give (0.5, 0, 0.4); the bubble's own y and z play no
    // part.
    GetTransform().SetPosition(Vector3(b.x / 10, 0, p.y / 5));
    AmbientDebug::VerboseLog("AffectorMover", "Update", "ball position newPos.x {}", p.x);
    AmbientDebug::VerboseLog("AffectorMover", "Update", "ball position ({}, {}, {})", b.x, b.y, b.z);
}

}  // namespace ambient
