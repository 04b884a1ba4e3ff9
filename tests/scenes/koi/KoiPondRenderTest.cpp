#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "KoiFixtures.h"
#include "engine/render/Camera.h"
#include "engine/render/FullScreenPass.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/StateHash.h"
#include "radar/sim/RadarFeed.h"
#include "scenes/koi/FishSpawner.h"
#include "scenes/koi/RipplePostProcessEffect.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PackageRenderFixture.h"

using namespace ambient;

namespace {

// The wall clock the director seeds the pond's randomness from (its millisecond part).
constexpr std::int64_t WALL_CLOCK = 1767225600123;

struct Stats {
    double mean = 0;
};

Stats Measure(const std::vector<std::uint8_t>& rgba) {
    Stats s;
    const size_t n = rgba.size() / 4;
    for (size_t i = 0; i < n; ++i) s.mean += (rgba[4 * i] + rgba[4 * i + 1] + rgba[4 * i + 2]) / 3.0;
    s.mean /= static_cast<double>(n);
    return s;
}

}  // namespace

// The built koi package, seeded through the injected wall clock, under the recorded walk: 320 × 180
// frames as the renderer's reference images are.
class KoiPondRenderTest : public test::PackageRenderFixture {
protected:
    void SetUp() override {
        koitest::RegisterPondTypes();
        Open("koi", test::WIDTH, test::HEIGHT,
             [](Runtime& rt) { rt.GetClock().SetWallClock([] { return WALL_CLOCK; }); });
        StartWalk();
    }
};

// Fixed moments of the seeded run: the first fish rising as the visitor walks in, the fish gathered
// where the visitor stands, and the pond after the visitor has walked out. Any change to the look
// or to what the scene does shows here; look at <build>/render-frames/ before rewriting them.
TEST_F(KoiPondRenderTest, SeededMomentsOfTheWalkMatchTheirReferenceImages) {
    ExpectMoments({{90, "koi_walk_03s"}, {240, "koi_walk_08s"}, {390, "koi_walk_13s"}},
                  "tests/scenes/koi/reference");
}

namespace {
// `frames` frames of 1/30 s with the recorded walk's frames posted as they fall due, as the render
// tests run them, without drawing.
void Walk(Runtime& rt, int frames) {
    RadarFeed feed = RadarFeed::FromRecording(test::RecordedWalk());
    double t = 0;
    for (int frame = 0; frame < frames; ++frame) {
        while (feed.Due(t)) rt.PostMessage("RadarData", "UpdateData", std::string(feed.NextFrame()));
        rt.Frame(1.0f / 30);
        t += 1.0 / 30;
    }
}
}  // namespace

// The koi package under the recorded walk for 3,000 frames (100 s: seven walks and the empty room
// between them), seeded by the injected wall clock: the whole scene state hashes to a pinned value.
// A change of the pond's behaviour changes it; a developer who meant that change updates the pin.
TEST(KoiPondReplayTest, ThreeThousandFramesOfTheRecordedWalkReplayToThePinnedStateHash) {
    if (!std::filesystem::exists(koitest::KoiPackagePath())) GTEST_SKIP() << "koi package not built";
    koitest::Graphics();
    koitest::RegisterPondTypes();
    auto run = [](std::int64_t wallClock) {
        Runtime rt;
        rt.GetClock().SetWallClock([wallClock] { return wallClock; });
        koitest::PondScene pond;
        EXPECT_TRUE(pond.Load(rt));
        Walk(rt, 3000);
        return StateHash(rt);
    };
    LogCapture log;
    const std::uint64_t hash = run(WALL_CLOCK);
    // The pond's tail flicks leave the ripple pool room to spare: a full pool drops ripples and
    // floods the log with its warning for as long as the pond runs.
    EXPECT_EQ(log.Count("Cannot spawn additional ripple. Max ripples reached."), 0u);
    EXPECT_EQ(hash, run(WALL_CLOCK)) << "the same inputs replay differently";
    EXPECT_NE(hash, run(WALL_CLOCK + 1)) << "the wall clock does not seed the pond";
    EXPECT_EQ(hash, 0xb81df8ded4c9b1a3ull) << fmt::format("state hash {:#018x}", hash);
}

// An author runs the pond straight from content/koi: the folder loads through the same reader as the
// zip the build packs from it, so both run the same scene under the same radar walk.
TEST(KoiPondReplayTest, TheSourceFolderRunsAsItsBuiltPackage) {
    if (!std::filesystem::exists(koitest::KoiPackagePath())) GTEST_SKIP() << "koi package not built";
    koitest::Graphics();
    koitest::RegisterPondTypes();
    auto run = [](const std::string& path) {
        Runtime rt;
        rt.GetClock().SetWallClock([] { return WALL_CLOCK; });
        koitest::PondScene pond;
        if (!pond.Load(rt, 1.0f / 30, path)) {
            ADD_FAILURE() << path << " does not load";
            return std::make_pair(std::uint64_t(0), std::vector<std::string>());
        }
        Walk(rt, 600);
        return std::make_pair(StateHash(rt), pond.package->Content()->archive.EntryNames());
    };
    const auto [zipHash, zipEntries] = run(koitest::KoiPackagePath());
    const auto [folderHash, folderEntries] = run(koitest::KoiFolderPath());
    EXPECT_EQ(folderEntries, zipEntries);
    EXPECT_EQ(folderHash, zipHash) << fmt::format("{:#018x} from the folder, {:#018x} from the zip",
                                                  folderHash, zipHash);
}

// The pond draws with the package's own shaders and materials; each koi wears its own copy of the
// fish material with its pattern, and the ripple pass keeps the scene's clock.
TEST_F(KoiPondRenderTest, PondArtDrawsWithThePackagesMaterials) {
    for (int frame = 0; frame < 30 * 12; ++frame) Step();
    const struct {
        const char* object;
        const char* material;
        const char* shader;
    } surfaces[] = {{"Water", "KoiWater", "Koi/Water"},
                    {"Floor", "KoiFloor", "Koi/Floor"},
                    {"Light Shafts", "KoiLightShafts", "Koi/LightShafts"},
                    {"Light Shaft Shape", "KoiLightShaftShape", "Koi/LightShaftShape"}};
    for (const auto& s : surfaces) {
        SceneObject* o = rt->Find(s.object);
        ASSERT_NE(o, nullptr) << s.object;
        auto* renderer = o->GetComponent<MeshRenderer>();
        ASSERT_TRUE(renderer && renderer->SharedMaterial() && renderer->GetMesh()) << s.object;
        EXPECT_EQ(renderer->SharedMaterial()->Name(), s.material);
        EXPECT_EQ(renderer->SharedMaterial()->GetShader()->Name(), s.shader);
    }

    auto* pass = rt->Find("Ripples")->GetComponent<FullScreenPass>();
    ASSERT_TRUE(pass && pass->GetMaterial());
    EXPECT_EQ(pass->GetMaterial()->Name(), "KoiRipples");
    EXPECT_FLOAT_EQ(pass->GetMaterial()->GetFloat("_RippleInDuration"), 0.35f);
    EXPECT_GT(pass->GetMaterial()->GetFloat("_RippleTime"), 10.0f);

    std::set<float> seeds;
    int fish = 0;
    for (MeshRenderer* r : rt->FindObjectsOfType<MeshRenderer>()) {
        if (!r->SharedMaterial() || r->SharedMaterial()->Name() != "KoiFish") continue;
        ++fish;
        Material* own = r->GetMaterial();
        ASSERT_NE(own, r->SharedMaterial().get());
        EXPECT_EQ(own->GetShader()->Name(), "Koi/Fish");
        seeds.insert(own->GetFloat("_Seed"));
    }
    EXPECT_GE(fish, 2);
    EXPECT_EQ(static_cast<int>(seeds.size()), fish) << "koi share a pattern";
}

// Every camera of the pond visits only the renderers it draws: the floor and the shafts' shape
// cameras their one quad each, the trail camera the water and the fish (whiskers too), the main
// camera everything but those two quads.
TEST_F(KoiPondRenderTest, EachCameraVisitsOnlyTheRenderersItDraws) {
    for (int frame = 0; frame < 30 * 12; ++frame) Step();
    auto expected = [](Renderer& r) -> std::set<std::string> {
        const std::string& name = r.GetSceneObject().Name();
        if (name == "Floor") return {"Floor Camera"};
        if (name == "Light Shaft Shape") return {"Light Shaft Shape Camera"};
        const std::string material = r.SharedMaterial() ? r.SharedMaterial()->Name() : "";
        if (material == "KoiWater" || material == "KoiFish" || material == "KoiWhisker")
            return {"Main Camera", "Trail Camera"};
        return {"Main Camera"};
    };
    const std::vector<Camera*> cameras = rt->FindObjectsOfType<Camera>();
    EXPECT_EQ(cameras.size(), 4u);
    std::set<std::string> materials;
    for (Renderer* r : rt->FindObjectsOfType<Renderer>()) {
        std::set<std::string> drawnBy;
        for (Camera* c : cameras)
            if (c->DrawsLayer(r->GetSceneObject().Layer())) drawnBy.insert(c->GetSceneObject().Name());
        EXPECT_EQ(drawnBy, expected(*r)) << r->GetSceneObject().Path();
        if (r->SharedMaterial()) materials.insert(r->SharedMaterial()->Name());
    }
    for (const char* m : {"KoiFish", "KoiWhisker", "KoiWater", "KoiLightShafts"})
        EXPECT_TRUE(materials.count(m)) << m << " is not in the scene";
}

// The floor shows what the trail camera caught, copied in every tenth of a second and fading with
// each copy: a floor painted white shows at once and is gone again a second later.
TEST_F(KoiPondRenderTest, TheFloorKeepsAFadingTrailOfWhatTheTrailCameraSees) {
    for (int frame = 0; frame < 30 * 3; ++frame) Step();
    // The floor is drawn by its own camera and shown by the water quad.
    auto* floor = rt->Find("Floor")->GetComponent<MeshRenderer>();
    auto* trailCamera = rt->Find("Trail Camera")->GetComponent<Camera>();
    ASSERT_TRUE(floor && trailCamera && trailCamera->TargetTexture());
    auto background =
        std::dynamic_pointer_cast<RenderTexture>(floor->SharedMaterial()->GetTexture("_MainTex"));
    ASSERT_TRUE(background);
    ASSERT_NE(background, trailCamera->TargetTexture());

    // Paint right after a copy, so the next one is a few frames away.
    std::vector<std::uint8_t> before, after, frame;
    background->ReadPixels(before);
    int copies = 0;
    for (int i = 0; i < 30 && copies == 0; ++i) {
        Step();
        background->ReadPixels(after);
        copies += after != before;
        before.swap(after);
    }
    ASSERT_EQ(copies, 1) << "the background texture never changes";
    output->Target().ReadPixels(frame);
    const double plain = Measure(frame).mean;

    background->Clear(true, true, Color(1, 1, 1, 1));
    Step();
    output->Target().ReadPixels(frame);
    EXPECT_GT(Measure(frame).mean, plain + 40);

    for (int i = 0; i < 30; ++i) Step();
    output->Target().ReadPixels(frame);
    EXPECT_LT(Measure(frame).mean, plain + 6);
}

// The ripple pass kept to the squares round the live rings draws the same frame as over every
// pixel: the same inside them, and outside only the pass's one step of dither is missing.
TEST_F(KoiPondRenderTest, RipplesKeptToTheirRingsDrawTheFrameTheFullPassDraws) {
    auto* ripples = rt->FindObjectOfType<RipplePostProcessEffect>();
    ASSERT_NE(ripples, nullptr);
    int frames = 0;
    while (ripples->Regions().size() < 2 && frames++ < 30 * 15) Step();
    ASSERT_GE(ripples->Regions().size(), 2u) << "no two rings alive at once in the walk";
    const test::Image limited = ReadOutput();
    ripples->SetLimitToRings(false);
    output->World().Render(*rt, output->Target());
    const test::Image full = ReadOutput();
    ASSERT_EQ(limited.rgba.size(), full.rgba.size());

    auto inside = [&](int x, int y) {
        const Vector2 p((x + 0.5f) / limited.width, 1.0f - (y + 0.5f) / limited.height);
        for (const Rect& r : ripples->Regions())
            if (r.Contains(p)) return true;
        return false;
    };
    int insideDifferent = 0, worst = 0;
    double outsideSum = 0;
    size_t outsideCount = 0;
    for (int y = 0; y < limited.height; ++y)
        for (int x = 0; x < limited.width; ++x) {
            const auto a = limited.At(x, y), b = full.At(x, y);
            const bool in = inside(x, y);
            for (int c = 0; c < 3; ++c) {
                const int d = std::abs(a[c] - b[c]);
                if (in) {
                    insideDifferent += d != 0;
                } else {
                    worst = std::max(worst, d);
                    outsideSum += d;
                    ++outsideCount;
                }
            }
        }
    EXPECT_EQ(insideDifferent, 0);
    EXPECT_LE(worst, 2);
    EXPECT_LE(outsideSum / static_cast<double>(outsideCount), 2.0);
}
