#pragma once
#include <span>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Runtime.h"
#include "maps/MapSource.h"
#include "radar/RadarData.h"
#include "radar/RadarDataPositionMapper.h"
#include "scenes/tiles/BlueTileController.h"
#include "scenes/tiles/BlueTileOrchestrator.h"
#include "scenes/tiles/BlueTileSpawner.h"
#include "scenes/tiles/DiagonalWaveInSquare.h"
#include "scenes/tiles/VerticalWave.h"
#include "signal/IAnimatorController.h"
#include "signal/PIDController.h"
#include "tests/support/LogCapture.h"

namespace ambient::tilestest {

// A map the test writes directly: `height` rows of `width` cells.
class GridMap : public MapSource {
public:
    std::vector<float> values = std::vector<float>(12, 0.0f);
    int width = 12;
    int height = 1;
    bool ready = true;

    std::span<const float> GetMap() override { return values; }
    int GetWidth() override { return width; }
    int GetHeight() override { return height; }
    bool IsReady() override { return ready; }
    float GetMaxValue() override { return 20.0f; }
    int GetGenerationId() override { return 1; }
    void SetRow(std::vector<float> row) {
        width = static_cast<int>(row.size());
        values = std::move(row);
    }
};

class FixedSpeed : public IAnimatorController {
public:
    float speed = 0.0f;
    int resets = 0;
    float GetSpeed() override { return speed; }
    void Reset() override { ++resets; }
};

// A tile that writes down what waves ask of it: "S" switch, "P" start position, "T" trigger.
class RecordingTile : public TileControllerBase, public ITileAnimator {
public:
    int row = 0, col = 0;
    std::vector<std::string>* journal = nullptr;
    int triggers = 0;
    float lastDuration = 0.0f;
    void Configure(bool, const SceneObject*, Quaternion, int r, int c, int, int) override {
        row = r;
        col = c;
    }
    void SwitchToState(int s) override { SwitchState(s); }
    ITileAnimator* GetTileAnimator() override { return this; }
    void trigger(float duration) override {
        ++triggers;
        lastDuration = duration;
        if (journal) journal->push_back("T" + std::to_string(row) + "," + std::to_string(col));
    }
    int switches = 0, startPositions = 0;
    void SetStartPosition() override { ++startPositions; }
    void SwitchState(int) override { ++switches; }
    void ResetAll() override {}
};

// A wave operator that only writes down how it was started; never busy.
class RecordingWave : public TileWaveBase {
public:
    struct Start {
        int row, col;
        float originalCol;
        bool guided;
        Vector2Int dir;
        double at;
    };
    std::vector<Start> starts;
    float guide = -1.0f;
    int rows = 0, cols = 0;
    void Configure(int r, int c, const std::vector<Handle<TileControllerBase>>&) override {
        rows = r;
        cols = c;
    }
    void startWave(int row, int col, float originalCol, bool guided, float, float, float,
                   Vector2Int dir) override;
    float distance() const override { return 0.0f; }
    bool isActive() const override { return false; }
    void setGuidePos(float pos) override { guide = pos; }
};

// The blue wall built in code as the package builds it: radar field 1920 × 1080 at the origin, a
// one-row presence map, a depth map, two diagonal waves, the spawner with a real tile template.
struct Wall {
    Runtime rt;
    LogCapture log;
    RadarData* radar = nullptr;
    RadarDataPositionMapper* mapper = nullptr;
    GridMap* presence = nullptr;
    GridMap* depth = nullptr;
    FixedSpeed* zoomSpeed = nullptr;
    DiagonalWaveInSquare* left = nullptr;
    DiagonalWaveInSquare* right = nullptr;
    BlueTileOrchestrator* o = nullptr;
    BlueTileSpawner* spawner = nullptr;
    SceneObject* scaleNode = nullptr;
    SceneObject* offsetNode = nullptr;
    SceneObject* tileTemplate = nullptr;

    // With `spawn` false the orchestrator runs without tiles (its own tests).
    explicit Wall(bool spawn = true);
    BlueTileController* Tile(int row, int col) const;
    void Frames(int count, float dt = 1.0f / 30.0f);
    // Presence of `value` at one map column (all others 0), in the presence and the depth map.
    void Viewer(int column, float value);
    void Empty();
};

}  // namespace ambient::tilestest
