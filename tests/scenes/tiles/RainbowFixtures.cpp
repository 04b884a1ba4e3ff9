/*
 * Builds a small tile wall in code and drives it frame by frame, so tests can set presence by hand
 * and read back what the tiles write. The constructor makes the radar mapper, the two maps and the
 * orchestrator that reads them. Tests then call MakeTileTemplate and MakeShapes before
 * MakeSpawner, which copies their results into the spawner. After that, Viewer and Empty replace
 * the presence row, and Frames or Seconds let the wall react to it.
 */
#include "RainbowFixtures.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/data/JsonMapper.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Transform.h"
#include "radar/RadarTypes.h"
#include "scenes/tiles/RainbowSmallTileController.h"
#include "scenes/tiles/RainbowTileFlipOnlyController.h"
#include "scenes/tiles/TileClipRoot.h"
#include "scenes/tiles/TilesTypes.h"

namespace ambient::tilestest {

std::shared_ptr<AnimatorController> RainbowParameters() {
    auto c = std::make_shared<AnimatorController>();
    FromJsonOverwrite(R"({"parameters": [
        {"name": "rest", "type": "Bool"}, {"name": "direction_left", "type": "Bool"},
        {"name": "peak_direction_left", "type": "Bool"}, {"name": "peak", "type": "Trigger"},
        {"name": "flip_speed", "type": "Float"}, {"name": "state", "type": "Int"},
        {"name": "spinSpeed", "type": "Float"}], "states": [{"name": "Idle"}]})",
                      *c);
    return c;
}

RainbowWall::RainbowWall() {
    RegisterRenderTypes();
    RegisterRadarTypes();
    RegisterAnimationTypes();
    RegisterTilesTypes();
    Log::SetStderrEnabled(false);
    Runtime::CurrentScope scope(rt);
    radar = rt.CreateObject("RadarData")->AddComponent<RadarData>();
    radar->SetEnabled(false);
    SceneObject* field = rt.CreateObject("Radar Field");
    mapper = field->AddComponent<RadarDataPositionMapper>();
    mapper->scalePoint = Vector2(1920, 1080);
    SceneObject* maps = rt.CreateObject("Maps");
    presence = maps->AddComponent<GridMap>();
    presence->positionMapper = mapper;
    velocity = rt.CreateObject("Velocity", maps)->AddComponent<GridMap>();
    velocity->positionMapper = mapper;
    // Starts not ready, so a test that needs velocity readings switches it on itself.
    velocity->ready = false;
    o = rt.CreateObject("Orchestrator")->AddComponent<TileOrchestrator>();
    o->radarDataPositionMapper = mapper;
    o->presenceMap = presence;
    o->velocityMap = velocity;
}

template <class Controller>
SceneObject* RainbowWall::MakeTileTemplate() {
    Runtime::CurrentScope scope(rt);
    tileTemplate = rt.CreateTemplate("Tile");
    auto* controller = tileTemplate->AddComponent<Controller>();
    // Each call builds a fresh controller, so the tile template and the shapes do not share one.
    tileTemplate->AddComponent<Animator>()->SetController(RainbowParameters());
    tileTemplate->AddComponent<TileClipRoot>();
    SceneObject* shadow = rt.CreateObject("backdropShadow", tileTemplate);
    SceneObject* content = rt.CreateObject("content", tileTemplate);
    content->AddComponent<TileClipRoot>()->SubRoot = true;
    SceneObject* root = rt.CreateObject("contentRoot", content);
    controller->backdropShadow = shadow;
    controller->contentRoot = root;
    return tileTemplate;
}
// The template body lives in this source file, so other files can link only against the
// controllers instantiated here; a new tile type needs its own line.
template SceneObject* RainbowWall::MakeTileTemplate<RainbowSmallTileController>();
template SceneObject* RainbowWall::MakeTileTemplate<RainbowTileFlipOnlyController>();

void RainbowWall::MakeShapes(int count) {
    Runtime::CurrentScope scope(rt);
    for (int i = 0; i < count; ++i) {
        SceneObject* shape = rt.CreateTemplate("Shape" + std::to_string(i));
        shape->AddComponent<Animator>()->SetController(RainbowParameters());
        // Appends, so a second call adds to the earlier shapes and starts again at the name
        // "Shape0".
        shapes.push_back(shape);
    }
}

void RainbowWall::MakeSpawner() {
    Runtime::CurrentScope scope(rt);
    SceneObject* wall = rt.CreateObject("Tiles");
    spawner = wall->AddComponent<RainbowTileSpawner>();
    spawner->tilePrefab = tileTemplate;
    for (SceneObject* s : shapes) spawner->shapesPrefab.emplace_back(s);
    ambient = wall->AddComponent<TilesAmbientController>();
}

void RainbowWall::Frames(int count, float dt) {
    for (int i = 0; i < count; ++i) rt.Frame(dt);
}

void RainbowWall::Seconds(double seconds, float dt) {
    // Stops at the first frame that reaches the end, so 1.05 s at 1/30 s takes 32 frames, not
    // 31.5. The 1e-9 keeps rounding in the summed clock from adding a frame. Zero seconds runs
    // none.
    for (const double end = Now() + seconds - 1e-9; Now() < end;) rt.Frame(dt);
}

void RainbowWall::Viewer(int column, float value) {
    std::vector<float> row(12, 0.0f);
    // The column must be 0 to 11, as the index is unchecked. Each is 160 units of the 1920 wide
    // field, so column 1 covers x 160 to 320.
    row[static_cast<size_t>(column)] = value;
    presence->SetRow(row);
}

void RainbowWall::Empty() {
    presence->SetRow(std::vector<float>(12, 0.0f));
}

double RainbowWall::Now() const {
    return rt.GetClock().Now();
}

}  // namespace ambient::tilestest
