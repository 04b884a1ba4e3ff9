/*
 * Builds the blue wall in code and lets tests drive it without a package or radar input. The
 * constructor wires maps, waves and orchestrator into one runtime; a test then writes a viewer
 * into both maps with Viewer or Empty and advances time with Frames. RecordingWave stands in for a
 * real wave where only the start request matters.
 */
#include "TilesFixtures.h"

#include "engine/core/Curve.h"
#include "engine/core/Time.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Transform.h"
#include "radar/RadarTypes.h"
#include "scenes/tiles/TilesTypes.h"

namespace ambient::tilestest {

// The three unnamed floats are dropped, so a test can check where, when and in which direction a
// wave started, but not its speeds.
void RecordingWave::startWave(int row, int col, float originalCol, bool guided, float, float, float,
                              Vector2Int dir) {
    starts.push_back({row, col, originalCol, guided, dir, Time::Now()});
}

Wall::Wall(bool spawn) {
    RegisterRenderTypes();
    RegisterRadarTypes();
    RegisterTilesTypes();
    Log::SetStderrEnabled(false);
    // Makes rt the current runtime until the constructor returns; a test that needs it current
    // later opens its own scope.
    Runtime::CurrentScope scope(rt);
    SceneObject* radarObject = rt.CreateObject("RadarData");
    radar = radarObject->AddComponent<RadarData>();
    radar->SetEnabled(false);  // the test moves the tracking point itself
    SceneObject* field = rt.CreateObject("Radar Field");
    mapper = field->AddComponent<RadarDataPositionMapper>();
    mapper->scalePoint = Vector2(1920, 1080);
    SceneObject* maps = rt.CreateObject("Maps");
    presence = maps->AddComponent<GridMap>();
    depth = rt.CreateObject("Depth", maps)->AddComponent<GridMap>();
    depth->positionMapper = mapper;
    zoomSpeed = rt.CreateObject("Zoom Speed")->AddComponent<FixedSpeed>();
    left = rt.CreateObject("Wave Left")->AddComponent<DiagonalWaveInSquare>();
    right = rt.CreateObject("Wave Right")->AddComponent<DiagonalWaveInSquare>();
    offsetNode = rt.CreateObject("Wall Offset");
    // Scale sits under offset, and the tiles go under scale, so moving or zooming these two nodes
    // carries the whole wall.
    scaleNode = rt.CreateObject("Wall Scale", offsetNode);

    o = rt.CreateObject("Orchestrator")->AddComponent<BlueTileOrchestrator>();
    o->radarDataPositionMapper = mapper;
    o->presenceMap = presence;
    o->depthMap = depth;
    o->FirstWaveLeft = left;
    o->FirstWaveRight = right;
    o->_depthScaleTransform = scaleNode;
    o->_depthOffsetTransform = offsetNode;
    o->_depthScaleController = zoomSpeed;
    // Straight lines from (0, 0) to (1, 1) leave progress unchanged, so expected values can be
    // worked out by hand: 0.25 eases to 0.25.
    o->SpinStartEasing = Curve::Linear(0, 0, 1, 1);
    o->SpinEndEasing = Curve::Linear(0, 0, 1, 1);
    o->ApproachEasingCurve = Curve::Linear(0, 0, 1, 1);
    o->NormalEasingCurve = Curve::Linear(0, 0, 1, 1);

    if (spawn) {
        tileTemplate = rt.CreateTemplate("Tile");
        tileTemplate->AddComponent<BlueTileController>();
        SceneObject* star = rt.CreateObject("tileStar", tileTemplate);
        star->GetTransform().SetLocalScale(Vector3(0.5f, 0.5f, 1));
        rt.CreateObject("spriteContainer", star);
        SceneObject* circle = rt.CreateObject("tileCircle", tileTemplate);
        for (const char* q : {"UpperLeft", "UpperRight", "LowerRight", "LowerLeft"})
            rt.CreateObject(q, circle);
        spawner = rt.CreateObject("Tiles", scaleNode)->AddComponent<BlueTileSpawner>();
        spawner->tilePrefab = tileTemplate;
    }
}

// Needs a wall built with spawn true, as spawner is null otherwise. Tiles lie row by row: with 11
// columns, row 2, column 3 is index 25. An index past the end gives null.
BlueTileController* Wall::Tile(int row, int col) const {
    const auto& tiles = spawner->Tiles;
    const size_t i = static_cast<size_t>(row * o->Cols() + col);
    return i < tiles.size() ? dynamic_cast<BlueTileController*>(tiles[i].Get()) : nullptr;
}

void Wall::Frames(int count, float dt) {
    for (int i = 0; i < count; ++i) rt.Frame(dt);
}

// The column must be 0 to 11, since it indexes the 12 cells directly. Both maps get the same row,
// replacing the previous viewer.
void Wall::Viewer(int column, float value) {
    std::vector<float> row(12, 0.0f);
    row[static_cast<size_t>(column)] = value;
    presence->SetRow(row);
    depth->SetRow(row);
}

void Wall::Empty() {
    presence->SetRow(std::vector<float>(12, 0.0f));
    depth->SetRow(std::vector<float>(12, 0.0f));
}

}  // namespace ambient::tilestest
