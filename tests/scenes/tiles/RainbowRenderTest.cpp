#include <gtest/gtest.h>

#include "TilePackageHost.h"
#include "tests/support/PackageRenderFixture.h"

using namespace ambient;

namespace {

// The rainbow package drawn at 320 × 180 under the recorded walk (in, stand, out).
class RainbowRenderTest : public test::PackageRenderFixture {
protected:
    void SetUp() override {
        tilestest::RegisterTileWallTypes();
        Open("rainbow-tiles");
        StartWalk();
    }
};

// The wall at rest with one idle flip, the arrival front crossing it, and the tiles in front of the
// standing viewer turned and lifted. Look at <build>/render-frames/ before rewriting the references.
TEST_F(RainbowRenderTest, MomentsOfTheWalkMatchTheirReferenceImages) {
    ExpectMoments({{45, "rainbow_walk_01s"}, {150, "rainbow_walk_05s"}, {300, "rainbow_walk_10s"}},
                  "tests/scenes/tiles/reference");
}

}  // namespace
