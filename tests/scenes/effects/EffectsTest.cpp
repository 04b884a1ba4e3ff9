#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemForceField.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Shader.h"
#include "engine/render/VisualEffect.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "maps/AnimatePerMap.h"
#include "maps/CentroidGradient.h"
#include "maps/MapAnalyzer.h"
#include "maps/MapSource.h"
#include "radar/RadarData.h"
#include "radar/RadarDataPositionMapper.h"
#include "scenes/effects/DrawColorMap.h"
#include "scenes/effects/DrawMultipleColorMaps.h"
#include "scenes/effects/EffectsTypes.h"
#include "scenes/effects/RadarMapToTexture.h"
#include "scenes/effects/RadarParticleOscillation.h"
#include "scenes/effects/UpdateFieldFromMapData.h"
#include "scenes/effects/VfxController.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace ambient;

namespace {

constexpr double DT = 1.0 / 30.0;

// A map under the test's control.
class GridMap : public MapSource {
public:
    std::vector<float> values = std::vector<float>(144, 0.0f);
    int width = 12, height = 12;
    float maxValue = 19.0f;
    std::span<const float> GetMap() override { return values; }
    int GetWidth() override { return width; }
    int GetHeight() override { return height; }
    bool IsReady() override { return true; }
    float GetMaxValue() override { return maxValue; }
    int GetGenerationId() override { return 1; }
    float& At(int x, int y) { return values[static_cast<size_t>(x + y * width)]; }
};

class EffectsRig : public ::testing::Test {
protected:
    void SetUp() override {
        test::Context();
        RegisterRenderTypes();
        RegisterPhysicsTypes();
        RegisterEffectsTypes();
        SceneObject* field = runtime.CreateObject("Radar Field");
        mapper = field->AddComponent<RadarDataPositionMapper>();
        mapper->scalePoint = Vector2(12, 12);  // one world unit per cell
        map = field->AddComponent<GridMap>();
        map->positionMapper = mapper;
    }

    // A radar owner whose processed grid is 12 × 12 as if a first frame had arrived.
    RadarData* AddRadar() {
        RadarData* radar = runtime.CreateObject("RadarData")->AddComponent<RadarData>();
        RadarProcessed& p = radar->radarProcessed;
        p.azimuthBinCount = p.elevationBinCount = 12;
        for (auto* a : {&p.depth, &p.energy, &p.velocity, &p.postSpatialAlpha, &p.fastSpatialOutput})
            a->assign(144, 0.0f);
        p.depthSpatialSmoothed = &p.postSpatialAlpha;
        return radar;
    }

    // A particle system whose particles live until removed and that emits none of its own, as the
    // radar views drive theirs.
    ParticleSystem* AddHeldSystem(SceneObject* o) {
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->SetStartLifetime(std::numeric_limits<float>::infinity());
        ps->SetEmissionRate(0);
        return ps;
    }
    // A radar particle view on its own object, drawing through `ps`.
    RadarParticleOscillation* AddParticleView(ParticleSystem* ps) {
        auto* view = runtime.CreateObject("View")->AddComponent<RadarParticleOscillation>();
        view->particleSystem = ps;
        return view;
    }

    static Color32 PixelOfCell(const Texture& t, int x, int y) { return t.GetPixel(x, t.Height() - 1 - y); }

    Runtime runtime;
    RadarDataPositionMapper* mapper = nullptr;
    GridMap* map = nullptr;
};

}  // namespace

TEST(RadarMapToTexture, ColoursCellsBetweenMinimumAndMaximum) {
    const Color32 lo(10, 20, 30, 255), hi(210, 120, 30, 55);
    struct Case {
        float value, maximum;
        Color32 expected;
    } cases[] = {
        {0, 19, lo},
        {19, 19, hi},
        {9.5f, 19, Color32(110, 70, 30, 155)},
        {40, 19, hi},  // above the maximum: limited
        {-3, 19, lo},  // below nothing: limited
        {5, 0, lo},    // no maximum: nobody, not 0 ÷ 0
        {0, 0, lo},
        {5, -2, lo},
        {std::numeric_limits<float>::quiet_NaN(), 19, lo},
        {1, 3, Color32(76, 53, 30, 188)},  // truncated, not rounded (76.67, 53.33, 188.33)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " of " << c.maximum);
        const Color32 got = RadarMapToTexture::MapColor(c.value, c.maximum, lo, hi);
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(EffectsRig, DrawColorMapShowsEveryCellOnTheObjectsMaterial) {
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) map->At(x, y) = static_cast<float>((x * 7 + y * 3) % 20);
    SceneObject* panel = runtime.CreateObject("Panel");
    auto* renderer = panel->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(std::make_shared<Material>(Shader::Find("Unlit/Texture")));
    auto* draw = panel->AddComponent<DrawColorMap>();
    draw->map = map;
    draw->colorMax = Color32(255, 128, 0, 255);
    runtime.Frame(DT);
    ASSERT_NE(draw->tex, nullptr);
    EXPECT_EQ(renderer->GetMaterial()->MainTexture(), draw->tex);
    EXPECT_EQ(draw->tex->Filter(), FilterMode::Point);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            ASSERT_EQ(PixelOfCell(*draw->tex, x, y),
                      RadarMapToTexture::MapColor(map->At(x, y), 19, draw->colorMin, draw->colorMax))
                << x << "," << y;
    EXPECT_EQ(PixelOfCell(*draw->tex, 0, 0), Color32(0, 0, 0, 255));
    EXPECT_EQ(PixelOfCell(*draw->tex, 1, 1), Color32(255 * 10 / 19, 128 * 10 / 19, 0, 255));

    // A map whose maximum is 0 shows black everywhere, and a new size or filter makes a new texture.
    map->maxValue = 0;
    draw->filter = FilterMode::Bilinear;
    const Texture* before = draw->tex.get();
    runtime.Frame(DT);
    EXPECT_NE(draw->tex.get(), before);
    EXPECT_EQ(renderer->GetMaterial()->MainTexture(), draw->tex);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) ASSERT_EQ(PixelOfCell(*draw->tex, x, y), Color32(0, 0, 0, 255));
}

TEST_F(EffectsRig, DrawMultipleColorMapsWithoutGreenAndBlueShowsRedOnly) {
    map->At(3, 4) = 19;
    map->At(5, 6) = 9.5f;
    SceneObject* panel = runtime.CreateObject("Panel");
    panel->AddComponent<MeshRenderer>()->SetSharedMaterial(
        std::make_shared<Material>(Shader::Find("Unlit/Texture")));
    auto* draw = panel->AddComponent<DrawMultipleColorMaps>();
    draw->redMap = map;
    runtime.Frame(DT);
    ASSERT_NE(draw->tex, nullptr);
    EXPECT_EQ(PixelOfCell(*draw->tex, 3, 4), Color32(255, 0, 0, 255));
    EXPECT_EQ(PixelOfCell(*draw->tex, 5, 6), Color32(127, 0, 0, 255));
    EXPECT_EQ(PixelOfCell(*draw->tex, 0, 0), Color32(0, 0, 0, 255));

    // The green map's colour goes to green: the same map twice lights red and green alike.
    draw->greenMap = map;
    runtime.Frame(DT);
    EXPECT_EQ(PixelOfCell(*draw->tex, 3, 4), Color32(255, 255, 0, 255));
}

// A tile of scale 2 over cell (4, 7), animated by the map.
AnimatePerMap* AnimatedTile(Runtime& runtime, GridMap* map, RadarDataPositionMapper* mapper) {
    SceneObject* tile = runtime.CreateObject("Tile");
    tile->GetTransform().SetPosition(Vector3(4.5f, 7.5f, 0));
    tile->GetTransform().SetLocalScale(Vector3(2, 2, 2));
    auto* animate = tile->AddComponent<AnimatePerMap>();
    animate->map = map;
    animate->positionMapper = mapper;
    return animate;
}

TEST_F(EffectsRig, AnimatePerMapShrinksToItsScaleDownAndSpinsUnderTheViewer) {
    AnimatePerMap* animate = AnimatedTile(runtime, map, mapper);
    SceneObject* tile = &animate->GetSceneObject();
    animate->scaleSpeed = 3;
    animate->rotateSpeedMaxFocused = 90;
    animate->rotateSpeedMaxUnfocused = 2;
    animate->ratioImpactToSpeed = 100;
    runtime.Frame(DT);
    const float idle = animate->currentRotationSpeed;
    EXPECT_NEAR(tile->GetTransform().LocalScale().x, 2.0f, 1e-5f) << "nobody there: full size";

    map->At(4, 7) = 19;  // the map's maximum
    for (int i = 0; i < 300; ++i) runtime.Frame(DT);
    EXPECT_NEAR(tile->GetTransform().LocalScale().x, 2.0f * animate->scaleDown, 1e-3f);
    EXPECT_NEAR(tile->GetTransform().LocalScale().y, 2.0f * animate->scaleDown, 1e-3f);
    EXPECT_GT(animate->currentRotationSpeed, idle + 10) << "spun up toward rotateSpeedMaxFocused";
    EXPECT_LE(animate->currentRotationSpeed, 90.0f);

    // A map with no positive maximum reads as nobody (no NaN scale).
    map->maxValue = 0;
    for (int i = 0; i < 300; ++i) runtime.Frame(DT);
    EXPECT_NEAR(tile->GetTransform().LocalScale().x, 2.0f, 1e-3f);
}

// A scale speed past one step a frame (100 from a package at 30 frames a second) reaches the target
// in that step instead of overshooting further each frame to an infinite scale; a negative one
// leaves the scale where it is instead of pushing it away.
TEST_F(EffectsRig, AnimatePerMapScaleSpeedsOutsideOneStepAFrameStayFinite) {
    for (const float speed : {100.0f, 3e38f, -1e9f}) {
        AnimatePerMap* animate = AnimatedTile(runtime, map, mapper);
        SceneObject* tile = &animate->GetSceneObject();
        animate->scaleSpeed = speed;
        map->At(4, 7) = 19;  // the map's maximum
        for (int i = 0; i < 200; ++i) runtime.Frame(DT);
        EXPECT_NEAR(tile->GetTransform().LocalScale().x, speed > 0 ? 2.0f * animate->scaleDown : 2.0f, 1e-5f)
            << speed;
        map->At(4, 7) = 0;
        runtime.DestroyImmediate(tile);
    }
}

TEST_F(EffectsRig, UpdateFieldFromMapDataPullsWithTheMapUnderItsFirstPlace) {
    SceneObject* o = runtime.CreateObject("Field");
    o->GetTransform().SetPosition(Vector3(4.5f, 7.5f, 0));  // cell (4, 7)
    auto* forces = o->AddComponent<ParticleSystemForceField>();
    auto* update = o->AddComponent<UpdateFieldFromMapData>();
    update->map = map;
    update->positionMapper = mapper;
    runtime.Frame(DT);
    ASSERT_TRUE(update->locationSet);
    EXPECT_FLOAT_EQ(forces->Gravity(), 0.0f) << "nobody there";

    map->At(4, 7) = 9.5f;                                   // half the maximum
    o->GetTransform().SetPosition(Vector3(0.5f, 0.5f, 0));  // the place was taken once
    runtime.Frame(DT);
    EXPECT_FLOAT_EQ(forces->Gravity(), -0.4f);
    map->At(4, 7) = 40;  // above the maximum: full pull, no more
    runtime.Frame(DT);
    EXPECT_FLOAT_EQ(forces->Gravity(), -0.8f);
    map->maxValue = 0;  // no positive maximum: nobody, not NaN
    runtime.Frame(DT);
    EXPECT_FLOAT_EQ(forces->Gravity(), 0.0f);
}

TEST_F(EffectsRig, MapAnalyzerCountsTheCellsUnderItsColliderLeavingOutNobodyAndTheMaximum) {
    // The collider covers cells 2..4 × 3..4 (x from 2 to 5, y from 3 to 5 world units).
    for (int y = 3; y < 5; ++y)
        for (int x = 2; x < 5; ++x) map->At(x, y) = 0;
    map->At(2, 3) = 19;
    map->At(3, 3) = 5.9f;
    map->At(4, 3) = 5;
    map->At(2, 4) = 7;
    SceneObject* area = runtime.CreateObject("Area");
    area->GetTransform().SetPosition(Vector3(3.5f, 4.0f, 0));
    area->AddComponent<BoxCollider2D>()->SetSize(Vector2(3, 2));
    auto* analyzer = area->AddComponent<MapAnalyzer>();
    analyzer->map = map;
    analyzer->mapper = mapper;
    runtime.Frame(DT);
    EXPECT_EQ(analyzer->raw, "0:2, 5:2, 7:1, 19:1, ");
    EXPECT_EQ(analyzer->percent, "5:66.6%, 7:33.3%, ");
    EXPECT_NE(analyzer->meta.find("range: (2, 3) -> (5, 5)"), std::string::npos) << analyzer->meta;
    runtime.Frame(DT);
    EXPECT_EQ(analyzer->raw, "0:4, 5:4, 7:2, 19:2, ") << "the histogram accumulates";

    // Partly off the map (x from -1 to 5): the 6 cells off it count as nobody, as before.
    area->GetTransform().SetPosition(Vector3(2, 4.0f, 0));
    area->GetComponent<BoxCollider2D>()->SetSize(Vector2(6, 2));
    analyzer->histogram.clear();
    runtime.Frame(DT);
    EXPECT_NE(analyzer->meta.find("range: (-1, 3) -> (5, 5)"), std::string::npos) << analyzer->meta;
    EXPECT_EQ(analyzer->histogram[0], 2 + 2 * 2 + 2);
    // A collider of a billion units (from a package) is counted without visiting its cells.
    area->GetComponent<BoxCollider2D>()->SetSize(Vector2(1e9f, 1e9f));
    runtime.Frame(DT);
    EXPECT_EQ(analyzer->histogram[5], 2 + 2) << "the map's two cells of 5 counted once more";
}

TEST_F(EffectsRig, CentroidGradientPointsTowardTheLeastPresence) {
    auto* gradient = runtime.CreateObject("Flow")->AddComponent<CentroidGradient>();
    gradient->gradientMapSource = map;
    gradient->positionMapper = mapper;
    for (float& v : map->values) v = 10;
    map->At(7, 5) = 0;  // a hole to the right of (6, 5)
    runtime.Frame(DT);
    gradient->clear();
    EXPECT_EQ(gradient->columnSize, 12);
    EXPECT_EQ(gradient->getDirectionMax(Vector2Int(6, 5)), Vector2Int(1, 0));
    EXPECT_EQ(gradient->getDirectionMax(Vector3(6.4f, 5.4f, 0)), Vector2(1, 0)) << "by world position";
    // Blurred values near the edge come out low (−1 per neighbour outside), so from a corner the
    // field points along the edge, never outside (an outside neighbour weighs 0).
    const Vector2Int corner = gradient->getDirectionMax(Vector2Int(0, 0));
    EXPECT_GE(corner.x, 0);
    EXPECT_GE(corner.y, 0);
    // Weights are p − minValue. The corner neighbour (5, 4) is the least touched by the hole, so
    // weighs 0: a draw of 0 takes the next one. The walk leaves out the last neighbour, so a draw
    // of 1 never reaches the threshold and ends on it.
    EXPECT_EQ(gradient->getDirectionRandom(Vector2Int(6, 5), 0.0f), Vector2Int(0, -1));
    EXPECT_EQ(gradient->getDirectionRandom(Vector2Int(6, 5), 1.0f), Vector2Int(1, 1));
}

TEST_F(EffectsRig, VfxControllerFeedsTheEffectFromTheTrackingPointAndTheRoomsDepth) {
    RadarData* radar = AddRadar();
    SceneObject* effectObject = runtime.CreateObject("Effect");
    auto* vfx = effectObject->AddComponent<VisualEffect>();
    vfx->SetSharedMaterial(std::make_shared<Material>(Shader::Find("Particles/Additive")));
    SceneObject* reference = runtime.CreateObject("ReferencePoint");
    auto* controller = runtime.CreateObject("Controller")->AddComponent<VfxController>();
    controller->vfx = vfx;
    controller->trailShader = vfx;
    controller->map = map;
    controller->positionMapper = mapper;
    controller->GravityStrength = 2;
    controller->CoreColor4 = Color(0.1f, 0.2f, 0.3f, 0.4f);
    controller->CoreColor1 = Color(0.9f, 0.8f, 0.7f, 0.6f);

    runtime.Frame(DT);  // empty room
    EXPECT_EQ(controller->referencePoint.Get(), reference) << "found by name";
    EXPECT_EQ(vfx->GetTexture("RadarDataMapTexture"), controller->tex);
    EXPECT_FLOAT_EQ(vfx->GetMaterial()->GetFloat("TrailLength"), 0.8f);

    // Somebody at cell (3, 5): both flags off use the raw tracking point and colour set 4.
    radar->radarProcessed.depth[3 + 5 * 12] = 19;
    reference->GetTransform().SetPosition(Vector3(1, 2, 0));
    runtime.Frame(DT);
    const Vector3 world = mapper->TranslateRadarToWorldPosition(radar->tracking);
    EXPECT_FLOAT_EQ(radar->tracking.x, 3.0f / 11);
    EXPECT_EQ(vfx->GetVector2("Coordinate"), Vector2(world.x, world.y));
    EXPECT_EQ(vfx->GetVector4("CoreColor"), Vector4(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(vfx->GetVector2("Mavity"), Vector2((1 - world.x) * 2, (2 - world.y) * 2));
    EXPECT_FLOAT_EQ(vfx->GetMaterial()->GetFloat("TrailLength"), 0.8f + 19.0f / 144 / 19 * 0.18f);
    EXPECT_FLOAT_EQ(radar->continuousTrackingSmoothingAlpha, 0.05f) << "pushed into the radar owner";

    // A reference at the tracked point pulls nowhere; smoothed + temporal picks set 1.
    controller->useSmoothed = controller->useTemporalSmoothing = true;
    runtime.Frame(DT);
    const Vector2 p = vfx->GetVector2("Coordinate");
    const Vector3 expected = mapper->TranslateRadarToWorldPosition(radar->temporalSpacialSmoothTracking);
    EXPECT_EQ(p, Vector2(expected.x, expected.y));
    EXPECT_EQ(vfx->GetVector4("CoreColor"), Vector4(0.9f, 0.8f, 0.7f, 0.6f));
    // Frozen smoothing (alpha 0), so the point stays where the reference is put.
    controller->continuousTrackingSmoothingAlpha = 0;
    runtime.Frame(DT);
    const Vector2 still = vfx->GetVector2("Coordinate");
    reference->GetTransform().SetPosition(Vector3(still.x, still.y, 0));
    runtime.Frame(DT);
    EXPECT_EQ(vfx->GetVector2("Coordinate"), still);
    EXPECT_EQ(vfx->GetVector2("Mavity"), Vector2(0, 0));

    // The fullest room gives the longest trail, and depth beyond the largest bin no more.
    for (float& d : radar->radarProcessed.depth) d = 19;
    runtime.Frame(DT);
    EXPECT_FLOAT_EQ(vfx->GetMaterial()->GetFloat("TrailLength"), 0.98f);
    for (float& d : radar->radarProcessed.depth) d = 40;
    runtime.Frame(DT);
    EXPECT_FLOAT_EQ(vfx->GetMaterial()->GetFloat("TrailLength"), 0.98f);
}

TEST_F(EffectsRig, VfxControllerReportsAMissingPartOnceAndStopsThere) {
    AddRadar();
    LogCapture log;
    auto* controller = runtime.CreateObject("Controller")->AddComponent<VfxController>();
    controller->map = map;
    for (int i = 0; i < 5; ++i) runtime.Frame(DT);
    EXPECT_EQ(log.Count("no visual effect"), 1u);
    EXPECT_EQ(VfxController::Mean({}, 0), 0.0f) << "an empty depth array averages 0";
}

namespace {

// A recording of `frames` frames in which cell i of frame f holds f + i ÷ 1000.
RawRadarData Recording(int frames, int width = 12, int height = 12) {
    RawRadarData r;
    r.azimuthBinCount = width;
    r.elevationBinCount = height;
    r.binSize = 1;
    r.frameRate = 10;
    for (int f = 0; f < frames; ++f) {
        RadarFrame frame;
        for (int i = 0; i < width * height; ++i) {
            frame.depth.push_back(static_cast<float>(f % 19) + static_cast<float>(i % 7) * 0.125f);
            frame.energy.push_back(static_cast<float>(i % 50));
            frame.velocity.push_back(32.0f);
        }
        r.frames.push_back(frame);
    }
    return r;
}

}  // namespace

TEST_F(EffectsRig, MockPlaybackFeedsEachRecordedFrameToTheRadarOwnerAndWraps) {
    RadarData* radar = runtime.CreateObject("RadarData")->AddComponent<RadarData>();
    radar->invertDataYAxis = false;
    SceneObject* cells = runtime.CreateObject("Cells");
    auto* ps = AddHeldSystem(cells);
    auto* ts = AddHeldSystem(runtime.CreateObject("Tracking"));
    auto* view = AddParticleView(ps);
    view->trackingSystem = ts;
    view->radarData = Recording(3);
    view->useMockData = true;
    const RawRadarData recording = view->radarData;

    const int generation = radar->radarGenerationId;
    for (int frame = 0; frame < 7; ++frame) {
        SCOPED_TRACE(frame);
        runtime.Frame(DT);
        const RadarProcessed& p = radar->radarProcessed;
        ASSERT_EQ(p.CellCount(), 144);
        const RadarFrame& expected = recording.frames[static_cast<size_t>(frame % 3)];
        EXPECT_EQ(std::vector<float>(p.depth.begin(), p.depth.begin() + 144), expected.depth);
        EXPECT_EQ(std::vector<float>(p.energy.begin(), p.energy.begin() + 144), expected.energy);
        EXPECT_EQ(view->lastFrame, (frame + 1) % 3) << "one on per frame, back to 0 after the last";
        EXPECT_EQ(radar->radarGenerationId, generation + frame + 1);
    }
    EXPECT_EQ(ps->ParticleCount(), 144);
    EXPECT_EQ(ts->ParticleCount(), 1);
    EXPECT_EQ(ts->Particles()[0].startColor, Color32(0, 255, 0, 255));

    // Live mode drops the recording and leaves the counter alone.
    view->useMockData = false;
    const int counter = view->lastFrame;
    runtime.Frame(DT);
    EXPECT_TRUE(view->radarData.frames.empty());
    EXPECT_EQ(view->lastFrame, counter);
}

// A package's grid of 100000 x 100000 cells overflows an int and would ask for billions of
// particles; the pool is held to what a particle system keeps, then follows the radar's grid.
TEST_F(EffectsRig, ParticleViewHoldsAHugeAuthoredGridToWhatASystemKeeps) {
    AddRadar();
    auto* ps = AddHeldSystem(runtime.CreateObject("Cells"));
    auto* view = AddParticleView(ps);
    view->radarData.azimuthBinCount = view->radarData.elevationBinCount = 100000;
    LogCapture log;
    view->Start();
    EXPECT_EQ(view->particlesArray.size(), size_t(ParticleSystem::MAX_PARTICLES));
    EXPECT_EQ(log.Count("_maxParticles 2147483647 is more than 65536"), 1u);
    runtime.Frame(DT);
    EXPECT_EQ(view->particlesArray.size(), 144u) << "the radar's own grid";
}

TEST_F(EffectsRig, ParticleViewRebuildsItsPoolOnceWhenTheGridChangesAndSkipsWhatIsMissing) {
    RadarData* radar = AddRadar();
    auto* ps = AddHeldSystem(runtime.CreateObject("Cells"));
    auto* view = AddParticleView(ps);
    view->radarData.azimuthBinCount = view->radarData.elevationBinCount = 12;
    LogCapture log;
    for (int i = 0; i < 3; ++i) runtime.Frame(DT);
    EXPECT_EQ(log.Count("Resetting Particle System"), 0u);
    EXPECT_EQ(view->particlesArray.size(), 144u);

    RadarProcessed& p = radar->radarProcessed;
    p.azimuthBinCount = 8;
    p.elevationBinCount = 6;
    for (int i = 0; i < 5; ++i) runtime.Frame(DT);
    EXPECT_EQ(log.Count("Resetting Particle System"), 1u);
    EXPECT_EQ(ps->ParticleCount(), 48);
    EXPECT_EQ(view->Coordinates().size(), 48u);

    // Without a particle system nothing is drawn, and the pool is not rebuilt frame after frame.
    p.azimuthBinCount = p.elevationBinCount = 12;
    runtime.Frame(DT);
    EXPECT_EQ(log.Count("Resetting Particle System"), 2u);
    view->particleSystem = nullptr;
    for (int i = 0; i < 3; ++i) runtime.Frame(DT);
    EXPECT_EQ(log.Count("Resetting Particle System"), 2u);

    // Mock mode with nothing to play: said once, nothing published, no division by zero.
    view->useMockData = true;
    view->mockData = "no_such_resource";
    const int generation = radar->radarGenerationId;
    for (int i = 0; i < 3; ++i) runtime.Frame(DT);
    EXPECT_EQ(log.Count("no text resource named 'no_such_resource'"), 1u);
    EXPECT_EQ(radar->radarGenerationId, generation);
    EXPECT_EQ(view->lastFrame, 0);
}

TEST_F(EffectsRig, ParticleColoursFollowTheGradientRelativeToTheLargestValueSeen) {
    RadarParticleOscillation view;
    EXPECT_EQ(view.GradientTime(0), 0.0f);
    EXPECT_EQ(view.GradientTime(19), 0.0f);
    EXPECT_NEAR(view.GradientTime(0.19f), 0.99f, 1e-6f);
    EXPECT_EQ(view.GradientTime(-1), 0.0f);

    RadarData* radar = AddRadar();
    auto* ps = AddHeldSystem(runtime.CreateObject("Cells"));
    auto* v = AddParticleView(ps);
    v->colorGradient = Gradient({{Color(1, 0, 0, 1), 0}, {Color(0, 0, 1, 1), 1}}, {{1, 0}, {1, 1}});
    radar->radarProcessed.depth[0] = 38;
    radar->radarProcessed.depth[1] = 19;
    runtime.Frame(DT);
    EXPECT_EQ(v->largestDepth, 38.0f);
    EXPECT_EQ(ps->Particles()[0].startColor, Color32(255, 0, 0, 255));
    EXPECT_EQ(ps->Particles()[1].startColor, Color32(128, 0, 128, 255)) << "half-way, 127.5 to even";
    EXPECT_EQ(ps->Particles()[2].startColor, Color32(255, 0, 0, 255)) << "nothing there: time 0";
    radar->radarProcessed.depth[0] = 0;
    runtime.Frame(DT);
    EXPECT_EQ(v->largestDepth, 38.0f) << "never decreases";
    // Sphere layout: cell 0 faces forward, the coordinates are unit vectors times heightScale.
    EXPECT_NEAR(ps->Particles()[0].position.z, v->heightScale, 1e-4f);
}

// Value labels go over the object's on-screen box, in overlay pixels from the top-left corner.
TEST_F(EffectsRig, GuiRectIsTheObjectsScreenBoxFromTheTopLeft) {
    auto* camera = runtime.CreateObject("Main Camera")->AddComponent<Camera>();
    camera->GetTransform().SetPosition(Vector3(0, 0, -10));
    camera->SetOrthographicSize(5);
    camera->SetPixelSize(1920, 1080);
    SceneObject* panel = runtime.CreateObject("Panel");
    panel->GetTransform().SetPosition(Vector3(2, 1, 0));  // 108 pixels a unit
    panel->GetTransform().SetLocalScale(Vector3(4, 2, 1));
    const Rect r = camera->GuiRect(panel->GetTransform());
    EXPECT_NEAR(r.x, 960 + 0 * 108, 0.01f);
    EXPECT_NEAR(r.width, 4 * 108, 0.01f);
    EXPECT_NEAR(r.height, 2 * 108, 0.01f);
    EXPECT_NEAR(r.y, 540 - 2 * 108, 0.01f) << "the top edge (y = 2) is 216 pixels above the middle";
}
