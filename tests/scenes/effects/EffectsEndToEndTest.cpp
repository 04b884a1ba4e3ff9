#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/JsonMapper.h"
#include "engine/package/Package.h"
#include "engine/package/PackageManager.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Shader.h"
#include "engine/render/VisualEffect.h"
#include "engine/scene/Runtime.h"
#include "maps/AnimatePerMap.h"
#include "maps/MapAnalyzer.h"
#include "radar/RadarData.h"
#include "radar/RadarDataPositionMapper.h"
#include "radar/RadarTypes.h"
#include "radar/RawRadarData.h"
#include "scenes/effects/DrawColorMap.h"
#include "scenes/effects/EffectsTypes.h"
#include "scenes/effects/RadarParticleOscillation.h"
#include "scenes/effects/VfxController.h"
#include "scenes/koi/KoiTypes.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/PackageHost.h"

using namespace ambient;

namespace {

// A package loaded through the host bridge as the device would load it.
class PackageRig : public PackageHost {
public:
    explicit PackageRig(const std::string& name) {
        test::Context();
        RegisterRenderTypes();
        RegisterPhysicsTypes();
        RegisterRadarTypes();
        RegisterKoiTypes();
        RegisterEffectsTypes();
        loaded = Load(name, 3);
    }
    template <class T>
    T* Find() {
        return app.GetRuntime().FindObjectOfType<T>();
    }

    bool loaded = false;
};

}  // namespace

TEST(RadarParticlesPackage, PlaysItsBuiltInWalkAndFeedsTheEffectFromIt) {
    PackageRig rig("radar-particles");
    ASSERT_TRUE(rig.loaded);
    // The built-in recording is a text asset found by name, and its shaders by theirs.
    const auto text = rig.app.Packages().FindText("data_1");
    ASSERT_TRUE(text.has_value());
    EXPECT_FALSE(rig.app.Packages().FindText("data_2").has_value());
    EXPECT_NE(Shader::FindByName("Radar/Glow"), nullptr);
    EXPECT_EQ(Shader::FindByName("Radar/NoSuchShader"), nullptr);
    RawRadarData recording;
    JsonMapper::ForThread().FromJsonOverwrite(*text, recording);
    ASSERT_GT(recording.frames.size(), 20u);

    auto* view = rig.Find<RadarParticleOscillation>();
    auto* radar = rig.Find<RadarData>();
    auto* controller = rig.Find<VfxController>();
    auto* mapper = rig.Find<RadarDataPositionMapper>();
    ASSERT_TRUE(view && radar && controller && mapper);
    VisualEffect* vfx = controller->vfx.Get();
    ASSERT_NE(vfx, nullptr);

    // Frame by frame the processed depth is the recorded frame that was due (the radar owner flips
    // rows, as it does for the host's frames); the counter moves on once per frame and wraps.
    size_t played = 0;
    float furthest = 0;
    const Vector3 centre = mapper->TranslateRadarToWorldPosition(Vector2(0.5f, 0.5f));
    for (size_t i = 0; i < recording.frames.size() + 5; ++i) {
        const int due = view->lastFrame;
        rig.app.Frame(PackageRig::DT);
        const RadarFrame& f = recording.frames[static_cast<size_t>(due)];
        const RadarProcessed& p = radar->radarProcessed;
        ASSERT_EQ(p.CellCount(), 144);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x)
                ASSERT_EQ(p.depth[static_cast<size_t>(x + y * 12)],
                          f.depth[static_cast<size_t>(x + (11 - y) * 12)])
                    << "frame " << due << " cell " << x << "," << y;
        EXPECT_EQ(view->lastFrame, (due + 1) % static_cast<int>(recording.frames.size()));
        ++played;

        // "Coordinate" is the chosen tracking point mapped to the world; the trail stays in range.
        const Vector3 w = mapper->TranslateRadarToWorldPosition(radar->temporalSpacialSmoothTracking);
        ASSERT_EQ(vfx->GetVector2("Coordinate"), Vector2(w.x, w.y));
        const float trail = vfx->GetMaterial()->GetFloat("TrailLength");
        ASSERT_GE(trail, 0.8f);
        ASSERT_LE(trail, 0.98f);
        furthest = std::max(furthest, std::abs(w.x - centre.x));
    }
    EXPECT_EQ(played, recording.frames.size() + 5);
    EXPECT_GT(furthest, 0.5f) << "the walker moves the effect's coordinate";
    EXPECT_NE(vfx->GetTexture("RadarDataMapTexture"), nullptr);
    EXPECT_GT(vfx->Particles().size(), 100u) << "the effect shows particles";

    // Live under an empty room: the recording is dropped and the trail is at its shortest.
    view->useMockData = false;
    rig.Run("sim:empty", 0.33);  // ten frames
    EXPECT_TRUE(view->radarData.frames.empty());
    EXPECT_FLOAT_EQ(vfx->GetMaterial()->GetFloat("TrailLength"), 0.8f);
}

TEST(RadarViewPackage, ShowsTheLiveMapsAndShrinksTheLatticeUnderTheWalker) {
    PackageRig rig("radar-view");
    ASSERT_TRUE(rig.loaded);
    auto* analyzer = rig.Find<MapAnalyzer>();
    ASSERT_NE(analyzer, nullptr);
    float smallest = 1;
    rig.Run("sim:walk", 8.0);
    for (auto* a : rig.app.GetRuntime().FindObjectsOfType<AnimatePerMap>())
        smallest = std::min(smallest, a->GetTransform().LocalScale().x / a->originalScale.x);
    EXPECT_LT(smallest, 0.8f) << "tiles under the walker shrink";
    EXPECT_FALSE(analyzer->raw.empty());
    auto* panel = rig.Find<DrawColorMap>();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->tex, nullptr);
    EXPECT_EQ(panel->tex->Width(), 12);
}
