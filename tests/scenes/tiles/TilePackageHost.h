#pragma once
#include <string>

#include "tests/support/PackageHost.h"

namespace ambient::tilestest {

// Every type the tile wall packages' scenes name.
void RegisterTileWallTypes();

// A tile wall package through the host bridge, with the types the walls use registered.
class TilePackageHost : public PackageHost {
public:
    // Loads build/packages/NAME.ambpkg as scene `sceneId` and expects its two callbacks.
    TilePackageHost(const std::string& name, int sceneId);
};

}  // namespace ambient::tilestest
