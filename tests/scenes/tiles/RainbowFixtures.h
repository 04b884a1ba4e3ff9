#pragma once
#include <memory>
#include <vector>

#include "TilesFixtures.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Runtime.h"
#include "scenes/tiles/RainbowTileSpawner.h"
#include "scenes/tiles/TileOrchestrator.h"
#include "scenes/tiles/TilesAmbientController.h"

namespace ambient::tilestest {

// A controller with every parameter the rainbow tiles set, and no states: the parameters keep what
// the tiles write, for the tests to read.
std::shared_ptr<AnimatorController> RainbowParameters();

// A rainbow wall built in code: radar field 1920 × 1080 at the origin, a one-row presence map, the
// orchestrator, and (with a tile template) the spawner and ambient controller on one object.
struct RainbowWall {
    Runtime rt;
    LogCapture log;
    RadarData* radar = nullptr;  // disabled: the tests move its tracking point
    RadarDataPositionMapper* mapper = nullptr;
    GridMap* presence = nullptr;
    GridMap* velocity = nullptr;
    TileOrchestrator* o = nullptr;
    SceneObject* tileTemplate = nullptr;
    std::vector<SceneObject*> shapes;
    RainbowTileSpawner* spawner = nullptr;
    TilesAmbientController* ambient = nullptr;

    RainbowWall();
    // A template of a tile with `Controller`, its animator, a backdrop shadow, a "content" child
    // holding the content root, and clip roots on the tile and its content.
    template <class Controller>
    SceneObject* MakeTileTemplate();
    // Three content templates, each an animator with the parameters.
    void MakeShapes(int count = 3);
    void MakeSpawner();
    void Frames(int count, float dt = 1.0f / 30.0f);
    void Seconds(double seconds, float dt = 1.0f / 30.0f);
    // Presence of `value` at one map column (all others 0).
    void Viewer(int column, float value);
    void Empty();
    double Now() const;
};

}  // namespace ambient::tilestest
