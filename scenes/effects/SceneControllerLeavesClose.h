#pragma once
#include <array>
#include <string_view>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "radar/RadarDataPositionMapper.h"
#include "radar/motion/TrackCenter.h"
#include "scenes/effects/WindManager.h"

namespace ambient {

// The near leaves: copies of a leaf scattered over a plane's vertices, recycled when they leave the
// sides or fall out of the bottom, and a wind that follows the viewer's sideways steps and dies down
// while the viewer stands still.
class SceneControllerLeavesClose : public Component {
public:
    AMBIENT_REFLECT(SceneControllerLeavesClose);

    Handle<SceneObject> prefabToSpawn;
    int numberOfPrefabs = 0;
    Handle<SceneObject> planeTransform;
    float xBoundary = 10;
    float respawnZLength = 1;
    float RespawnHeight = 6;
    Handle<WindManager> LeafWindManager;
    float WindSpeedMaxDelta = 10;
    float WindWindDownSpeed = 1;
    Handle<RadarDataPositionMapper> positionMapper;
    CenteroidAlgorithm algo = CenteroidAlgorithm::TemporalSpacialSmooth;
    float currentValue = 0;
    Vector3 prevPos;
    float xPosDelta = 0;
    int deltaPosPhase = 1;

    // The two on-screen read-outs, kept in fixed buffers so that writing them each frame allocates
    // nothing.
    std::string_view WindText() const { return {_windText.data(), _windTextLength}; }
    std::string_view PosText() const { return {_posText.data(), _posTextLength}; }
    const std::vector<Handle<SceneObject>>& Leaves() const { return _leaves; }

    // Copies spawned at most: each is a body in the physics world.
    static constexpr int MAX_LEAVES = 1024;
    // Below this a leaf has fallen out of the scene, whatever the respawn height.
    static constexpr float FLOOR_Y = -10;

    void Start() override;
    void Update() override;

private:
    void Recycle(SceneObject& leaf, float planeY, float planeZ);

    std::vector<Handle<SceneObject>> _leaves;
    std::array<char, 48> _windText{};
    std::array<char, 48> _posText{};
    size_t _windTextLength = 0;
    size_t _posTextLength = 0;
};

}  // namespace ambient
