/*
 * Registers the component types that tile wall scenes name, then hands the package name and scene
 * id to the base class to load.
 */
#include "TilePackageHost.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/render/RenderTypes.h"
#include "maps/MapsTypes.h"
#include "radar/RadarTypes.h"
#include "radar/motion/RadarMotionTypes.h"
#include "scenes/tiles/TilesTypes.h"
#include "signal/SignalTypes.h"

namespace ambient::tilestest {

void RegisterTileWallTypes() {
    RegisterRenderTypes();
    RegisterAnimationTypes();
    RegisterRadarTypes();
    RegisterSignalTypes();
    RegisterMapsTypes();
    RegisterRadarMotionTypes();
    RegisterTilesTypes();
}

TilePackageHost::TilePackageHost(const std::string& name, int sceneId) {
    // Registration comes before Load, because the scene being loaded names these types.
    RegisterTileWallTypes();
    Load(name, sceneId);
}

}  // namespace ambient::tilestest
