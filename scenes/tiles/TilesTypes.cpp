/*
 * Asks for the type record of each tile wall type in one function, so that a single call from the
 * host reaches them all.
 */
#include "scenes/tiles/TilesTypes.h"

#include "engine/data/TypeInfo.h"
#include "scenes/tiles/BlueTileController.h"
#include "scenes/tiles/BlueTileOrchestrator.h"
#include "scenes/tiles/BlueTileSpawner.h"
#include "scenes/tiles/DiagonalWaveInSquare.h"
#include "scenes/tiles/MechanicalTileSpawner.h"
#include "scenes/tiles/ParallelSpeedResilentController.h"
#include "scenes/tiles/TileAnimate.h"
#include "scenes/tiles/TileConfigs.h"
#include "scenes/tiles/TileRig.h"
#include "scenes/tiles/TilesThemeManager.h"
#include "scenes/tiles/TilesThemeSettings.h"
#include "scenes/tiles/VerticalWave.h"

namespace ambient {

// The results are dropped because only the mention of each type matters here. The names and fields
// themselves come from the registration lines beside each type, so nothing is described twice.
void RegisterTilesTypes() {
    TypeOf<TilesThemeSettings>();
    TypeOf<TilesThemeManager>();
    TypeOf<BlueTileOrchestrator>();
    TypeOf<BlueTileController>();
    TypeOf<BlueTileSpawner>();
    TypeOf<DiagonalWaveInSquare>();
    TypeOf<VerticalWave>();
    TypeOf<ParallelSpeedResilentController>();
    TypeOf<TileConfigs>();
    TypeOf<TileAnimate>();
    TypeOf<TileRig>();
    TypeOf<MechanicalTileSpawner>();
}

}  // namespace ambient
