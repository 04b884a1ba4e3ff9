/*
 * Flips a tile while the presence read along its width is in range and close to the strongest
 * value, and flips it back after a buffer time. Each Update turns three map readings into a focus
 * flag, the flag into targetState, and a changed state into animator parameters. It then hands
 * over to WaveStep of the base class, so peaks too wait for the map and the warm-up time.
 */
#include "scenes/tiles/RainbowTileFlipOnlyController.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "scenes/tiles/TileOrchestrator.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(RainbowTileFlipOnlyController, [](auto& t) {
    using C = RainbowTileFlipOnlyController;
    t.Field("backdropShadow", &C::backdropShadow).Field("contentRoot", &C::contentRoot);
});

void RainbowTileFlipOnlyController::Update() {
    const TileOrchestrator* orchestrator = TileOrchestrator::Instance.Get();
    if (!orchestrator) return;
    const TileOrchestrator& o = *orchestrator;
    MapSource* map = o.presenceMap.Get();
    if (!map || !map->IsReady() || Time::Now() < o.interactionWarmup) return;
    const float now = static_cast<float>(Time::Now());
    // The start of the probes is the tile's x squeezed to nine tenths and shifted: x 0 reads at
    // 96, x 1000 at 996. A tile 192 wide adds probes 96 and 172.8 further on.
    const float sx = 96.0f + 0.9f * GetTransform().Position().x;
    auto at = [map](float x) { return map->ReadValueAtWorldPositionClamped(Vector3(x, 500.0f, 0.0f)); };
    const float v = std::max({at(sx), at(sx + 0.5f * tileWidth), at(sx + 0.9f * tileWidth)});
    // Being in range is not enough: the value must also lie within ReactionMaxDistanceToPeak of
    // presentMapColumnMax, so tiles far below the peak stay unflipped.
    const bool focus = o.ReactionMinDistance < v && v < o.ReactionMaxDistance &&
                       v >= o.presentMapColumnMax - o.ReactionMaxDistanceToPeak;
    int s = targetState;
    if (focus) {
        lastTimeHadFocus = now;
        // Between losing focus and the end of the buffer neither branch runs and the tile keeps
        // its targetState.
        s = 1;
    } else if (now > lastTimeHadFocus + o.StateTimeBufferForChange) {
        s = 0;
    }
    targetState = s;
    loadedInDirectionLeft = o.PresenceVelocity.x > 0.0f;
    // Parameters are written only on a change, so the direction is the one at the moment of the
    // flip.
    if (s != currentState) {
        currentState = s;
        if (Animator* tile = TileAnimator()) {
            tile->SetBool("rest", s == 0);
            // The flip back gets the opposite direction for the same movement: with a positive x
            // velocity it is true on going to state 1 and false on going to 0.
            tile->SetBool("direction_left", loadedInDirectionLeft != (s == 0));
            tile->SetFloat("flip_speed", o.flipSpeed);
        }
        if (Animator* content = Shape()) content->SetInteger("state", s == 0 ? 1 : s);
    }
    lastUpdateHadFocus = focus;
    WaveStep(o, now);
}

}  // namespace ambient
