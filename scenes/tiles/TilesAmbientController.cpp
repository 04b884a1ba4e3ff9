/*
 * Switches the spawner's tiles to state 0 once per quiet spell, with canGoToAmbient as the latch
 * that the return of presence sets again.
 */
#include "scenes/tiles/TilesAmbientController.h"

#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/ComponentRegistry.h"
#include "scenes/tiles/RainbowTileSpawner.h"
#include "scenes/tiles/TileOrchestrator.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(TilesAmbientController,
                           [](auto& t) { t.Field("timeToAmbient", &TilesAmbientController::timeToAmbient); });

void TilesAmbientController::Update() {
    const TileOrchestrator* o = TileOrchestrator::Instance.Get();
    if (!o) return;
    const float now = static_cast<float>(Time::Now());
    const float last = o->TimeSinceLastPresence;
    if (canGoToAmbient) {
        // With presence last seen at 20 s and timeToAmbient at 30, this passes once the clock is
        // beyond 50 s.
        if (!(now > last + timeToAmbient)) return;
        inAmbient = true;
        // Cleared before the spawner is looked up, so the change happens once even on an object
        // without one.
        canGoToAmbient = false;
        if (const RainbowTileSpawner* spawner = GetComponent<RainbowTileSpawner>())
            for (const Handle<TileControllerBase>& tile : spawner->Tiles)
                if (TileControllerBase* t = tile.Get()) t->SwitchToState(0);
    } else if (now < last + timeToAmbient) {
        inAmbient = false;
        canGoToAmbient = true;
    }
}

}  // namespace ambient
