#include "scenes/tiles/TilesTypes.h"

#include "engine/data/TypeInfo.h"
#include "scenes/tiles/BlueTileController.h"
#include "scenes/tiles/BlueTileOrchestrator.h"
#include "scenes/tiles/BlueTileSpawner.h"
#include "scenes/tiles/DiagonalWaveInSquare.h"
#include "scenes/tiles/ParallelSpeedResilentController.h"
#include "scenes/tiles/TilesThemeManager.h"
#include "scenes/tiles/TilesThemeSettings.h"
#include "scenes/tiles/VerticalWave.h"
// the rainbow walls
#include "scenes/tiles/AnimationFlagPerPresence.h"
#include "scenes/tiles/PresenceBasedShadow.h"
#include "scenes/tiles/PresenceSensitiveShadow.h"
#include "scenes/tiles/RainbowSmallTileController.h"
#include "scenes/tiles/RainbowTileController.h"
#include "scenes/tiles/RainbowTileFlipOnlyController.h"
#include "scenes/tiles/RainbowTileSpawner.h"
#include "scenes/tiles/RandomAnimationTrigger.h"
#include "scenes/tiles/RandomizeRotation.h"
#include "scenes/tiles/RandomizeTiling.h"
#include "scenes/tiles/SpawnDistributed.h"
#include "scenes/tiles/SpinPerMovement.h"
#include "scenes/tiles/TileClipBoundary.h"
#include "scenes/tiles/TileClipRoot.h"
#include "scenes/tiles/TileOrchestrator.h"
#include "scenes/tiles/TilesAmbientController.h"

namespace ambient {

namespace {
void RegisterRainbowTilesTypes() {
    TypeOf<TileOrchestrator>();
    TypeOf<RainbowTileController>();
    TypeOf<RainbowSmallTileController>();
    TypeOf<RainbowTileFlipOnlyController>();
    TypeOf<TilesAmbientController>();
    TypeOf<RainbowTileSpawner>();
    TypeOf<TileClipRoot>();
    TypeOf<TileClipBoundary>();
    TypeOf<PresenceBasedShadow>();
    TypeOf<PresenceSensitiveShadow>();
    TypeOf<AnimationFlagPerPresence>();
    TypeOf<RandomizeRotation>();
    TypeOf<RandomizeTiling>();
    TypeOf<SpawnDistributed>();
    TypeOf<RandomAnimationTrigger>();
    TypeOf<SpinPerMovement>();
}
}  // namespace

void RegisterTilesTypes() {
    TypeOf<TilesThemeSettings>();
    TypeOf<TilesThemeManager>();
    TypeOf<BlueTileOrchestrator>();
    TypeOf<BlueTileController>();
    TypeOf<BlueTileSpawner>();
    TypeOf<DiagonalWaveInSquare>();
    TypeOf<VerticalWave>();
    TypeOf<ParallelSpeedResilentController>();
    RegisterRainbowTilesTypes();
}

}  // namespace ambient
