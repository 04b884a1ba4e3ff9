// Frame time of 2,000 sprites over 4 textures at 1920 x 1080 offscreen (llvmpipe here), batched
// against one draw call per sprite, in the same run; the koi pond's frame against the floor; and the
// painting's six-layer frame against its canvas drawn with one texture.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/AllocCounter.h"
#include "bench/PackageScene.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Runtime.h"

#ifdef KOI_PACKAGE
#include "boids/BoidsTypes.h"
#include "engine/core/Log.h"
#include "engine/package/Package.h"
#include "engine/render/GlInclude.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Shader.h"
#include "engine/render/TextureBake.h"
#include "radar/RadarData.h"
#include "radar/RadarTypes.h"
#include "radar/sim/RadarFeed.h"
#include "scenes/koi/KoiTypes.h"
#include "scenes/koi/RipplePostProcessEffect.h"
#include "signal/SignalTypes.h"
#endif
#ifdef PAINTING_PACKAGE
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Shader.h"
#include "scenes/painting/PaintingTypes.h"
#endif

using namespace ambient;

namespace {

GraphicsContext& Context() {
    static std::unique_ptr<GraphicsContext> context = GraphicsContext::CreateOffscreen();
    return *context;
}

struct SpriteScene {
    Runtime runtime;
    RenderWorld world;
    std::shared_ptr<RenderTexture> target;

    SpriteScene(int count, float scale, int samples)
        : target(RenderTexture::Create(1920, 1080, true, samples)) {
        Random::InitState(7);  // the runtime's generator: the same layout every run
        SceneObject* cam = runtime.CreateObject("Main Camera");
        cam->GetTransform().SetPosition(Vector3(0, 0, -10));
        cam->AddComponent<Camera>()->SetBackgroundColor(Color(0.05f, 0.08f, 0.12f, 1));
        std::shared_ptr<Sprite> sprites[4];
        const Color tints[4] = {
            {0.9f, 0.5f, 0.2f, 1}, {0.3f, 0.7f, 0.9f, 1}, {0.9f, 0.9f, 0.8f, 1}, {0.5f, 0.9f, 0.4f, 1}};
        for (int i = 0; i < 4; ++i) {
            auto tex = Texture::SoftCircle(64, 0.3f + 0.1f * i);
            sprites[i] = Sprite::Create(tex, 100);
        }
        // Grouped by texture in sorting order, as a scene's layers usually are: each texture's
        // sprites share an order value.
        for (int i = 0; i < count; ++i) {
            SceneObject* o = runtime.CreateObject("s");
            o->GetTransform().SetPosition(Vector3(Random::Range(-8.8f, 8.8f), Random::Range(-5.0f, 5.0f), 0));
            o->GetTransform().SetLocalScale(Vector3(scale, scale, 1));
            auto* r = o->AddComponent<SpriteRenderer>();
            const int kind = i % 4;
            r->SetSprite(sprites[kind]);
            r->SetColor(tints[kind]);
            r->SetSortingOrder(kind);
        }
    }
};

void Frame(benchmark::State& state, bool batching) {
    Context();
    // range(1): sprite size in hundredths of a unit (tiny sprites leave only the per-call cost);
    // range(2): samples per pixel (4 is what the player draws with).
    SpriteScene scene(static_cast<int>(state.range(0)), static_cast<float>(state.range(1)) / 100.0f,
                      static_cast<int>(state.range(2)));
    scene.world.SetBatching(batching);
    scene.world.SetWaitForGpu(true);
    scene.world.Render(scene.runtime, *scene.target);  // warm: buffers grow to size once
    bench::AllocsPerIteration allocs(state);
    for (auto _ : state) scene.world.Render(scene.runtime, *scene.target);
    state.counters["drawCalls"] = scene.world.Stats().drawCalls;
}

#ifdef KOI_PACKAGE
// The koi pond's full frame at 1920 x 1080 as the player draws it (a 4-sample target, which the
// pond's main camera draws past; every camera, the shafts and the ripple pass) against the
// pipeline's floor: a clear, one full-screen textured quad and the same fish, one sample. Both wait for the
// GPU before the clock stops. The pond runs under the simulator's walk, so ripples come and go as they do in
// the room.
class KoiFrameScene {
public:
    enum class Kind { Koi, KoiMultisampled, Floor, KoiEveryLayer };

    KoiFrameScene(Kind kind, int width, int height)
        : _target((Context(), RenderTexture::Create(width, height, true, kind == Kind::Floor ? 1 : 4))) {
        Log::SetStderrEnabled(false);
        RegisterRenderTypes();
        RegisterRadarTypes();
        RegisterSignalTypes();
        RegisterBoidsTypes();
        RegisterKoiTypes();
        _scene.emplace(_rt, KOI_PACKAGE, DT);
        _radar = RadarData::radarData.Get();
        RadarFeed feed = RadarFeed::Open("sim:walk");
        _frameRate = feed.FrameRate();
        _frames.reserve(FRAMES);
        for (size_t i = 0; i < FRAMES; ++i) _frames.emplace_back(feed.NextFrame());
        _ripples = _rt.FindObjectOfType<RipplePostProcessEffect>();
        if (kind == Kind::Floor) MakeFloor();
        if (kind == Kind::KoiMultisampled) MainCamera().SetAllowMSAA(true);
        // Every camera visiting every renderer, as before the pond's layers: the baseline of the masks.
        if (kind == Kind::KoiEveryLayer)
            for (Camera* c : _rt.FindObjectsOfType<Camera>()) c->SetCullingMask(0xFFFFFFFFu);
        _world.SetWaitForGpu(true);
    }
    ~KoiFrameScene() { Log::SetStderrEnabled(true); }

    void Frame() {
        while (static_cast<double>(_sent) / _frameRate <= _now)
            _radar->UpdateData(_frames[static_cast<size_t>(_sent++) % _frames.size()]);
        _rt.Frame(DT);
        _now += DT;
    }
    // Into the walk, with the fish in and the visitor standing among them; drawn from then on.
    void Settle() {
        while (_now < 8.0) Frame();
        _world.Attach(_rt, _target);
        Frame();  // warm: shaders compiled, temporaries made
    }
    int LiveRipples() const {
        int n = 0;
        for (const Vector4& r : _ripples->Ripples())
            n += r.z <= _ripples->Clock() && _ripples->Clock() <= r.z + _ripples->RippleDuration();
        return n;
    }
    const RenderWorld& World() const { return _world; }
    Runtime& GetRuntime() { return _rt; }

private:
    Camera& MainCamera() { return *_rt.Find("Main Camera")->GetComponent<Camera>(); }
    // Everything but the fish goes; the water becomes one plain textured quad.
    void MakeFloor() {
        for (const char* name :
             {"Trail Camera", "Light Shafts", "Ripples", "Floor Camera", "Light Shaft Shape Camera"})
            if (SceneObject* o = _rt.Find(name)) o->SetActive(false);
        auto* water = _rt.Find("Water")->GetComponent<MeshRenderer>();
        auto plain = std::make_shared<Material>(Shader::Find("Unlit/Texture"));
        plain->SetTexture("_MainTex", Texture::SoftCircle(64, 0.5f));
        water->SetSharedMaterial(plain);
    }

    static constexpr float DT = 1.0f / 30.0f;
    static constexpr size_t FRAMES = 3000;
    std::shared_ptr<RenderTexture> _target;
    Runtime _rt;
    RenderWorld _world;
    std::optional<bench::PackageScene> _scene;
    RadarData* _radar = nullptr;
    RipplePostProcessEffect* _ripples = nullptr;
    std::vector<std::string> _frames;
    double _frameRate = 10.0;
    std::int64_t _sent = 0;
    double _now = 0.0;
};

void KoiFrame(benchmark::State& state, KoiFrameScene::Kind kind) {
    KoiFrameScene scene(kind, 1920, 1080);
    scene.Settle();
    double ripples = 0;
    for (auto _ : state) {
        scene.Frame();
        ripples += scene.LiveRipples();
    }
    state.counters["liveRipples"] = ripples / static_cast<double>(state.iterations());
    state.counters["drawCalls"] = scene.World().Stats().drawCalls;
    state.counters["renderers"] = scene.World().Stats().renderers;
}

// What the pond adds to its load for the floor's still parts: both bakes, waited for.
void KoiBake(benchmark::State& state) {
    KoiFrameScene scene(KoiFrameScene::Kind::Koi, 1920, 1080);
    std::vector<TextureBake*> bakes;
    scene.GetRuntime().Find("Floor Bake")->GetComponents(bakes);
    for (auto _ : state) {
        for (TextureBake* b : bakes) b->Bake();
        glFinish();
    }
    state.counters["bakes"] = static_cast<double>(bakes.size());
}
#endif

#ifdef PAINTING_PACKAGE
// The painting at noon: the six-layer material over the whole frame, one sample, against the same
// frame with the canvas drawn by a plain one-texture material (the floor).
class PaintingFrameScene {
public:
    PaintingFrameScene(bool floor) : _target((Context(), RenderTexture::Create(1920, 1080, true, 1))) {
        Log::SetStderrEnabled(false);
        RegisterRenderTypes();
        RegisterPaintingTypes();
        _scene.emplace(_rt, PAINTING_PACKAGE, DT);
        _rt.DeliverMessage("DataObject", "UpdateData",
                           R"({"useTimeOverride": true, "timeOverride": 0.5, "weatherIcon": "DAY_SUNNY"})");
        _canvas = _rt.Find("Canvas")->GetComponent<MeshRenderer>();
        if (floor) {
            auto plain = std::make_shared<Material>(Shader::Find("Unlit/Texture"));
            plain->SetTexture("_MainTex", _canvas->SharedMaterial()->GetTexture("_Color_1"));
            _canvas->SetSharedMaterial(plain);
        }
        _world.SetWaitForGpu(true);
        for (int i = 0; i < 30; ++i) _rt.Frame(DT);
        _world.Attach(_rt, _target);
        _rt.Frame(DT);  // warm: shaders compiled
    }
    ~PaintingFrameScene() { Log::SetStderrEnabled(true); }
    void Frame() { _rt.Frame(DT); }
    // What the material samples per pixel: the paper, and every layer whose mix is above 0.
    int TextureFetchesPerPixel() const {
        const Material& m = *_canvas->SharedMaterial();
        if (!m.HasProperty("_Paper")) return 1;
        int fetches = 1;
        for (const char* kind : {"_Distort_Mix_", "_Color_Mix_"})
            for (int i = 1; i <= 3; ++i) fetches += m.GetFloat(std::string(kind) + std::to_string(i)) > 0.0f;
        return fetches;
    }
    const RenderWorld& World() const { return _world; }

private:
    static constexpr float DT = 1.0f / 30.0f;
    std::shared_ptr<RenderTexture> _target;
    Runtime _rt;
    RenderWorld _world;
    std::optional<bench::PackageScene> _scene;
    MeshRenderer* _canvas = nullptr;
};

void PaintingFrame(benchmark::State& state, bool floor) {
    PaintingFrameScene scene(floor);
    double fetches = 0;
    for (auto _ : state) {
        scene.Frame();
        fetches += scene.TextureFetchesPerPixel();
    }
    state.counters["textureFetchesPerPixel"] = fetches / static_cast<double>(state.iterations());
    state.counters["drawCalls"] = scene.World().Stats().drawCalls;
}
#endif

void BM_Batched(benchmark::State& state) {
    Frame(state, true);
}
void BM_OneCallPerSprite(benchmark::State& state) {
    Frame(state, false);
}

}  // namespace

// Sizes 60: sprites about 40 px across (fill-bound on a software rasteriser); 2: about 1 px.
BENCHMARK(BM_Batched)
    ->Name("Render/sprites_batched_1080p")
    ->Args({2000, 60, 1})
    ->Args({2000, 2, 1})
    ->Args({2000, 60, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_OneCallPerSprite)
    ->Name("Render/sprites_unbatched_1080p")
    ->Args({2000, 60, 1})
    ->Args({2000, 2, 1})
    ->Args({2000, 60, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

#ifdef KOI_PACKAGE
// Koi: the player's frame; KoiMultisampled: the same with the main camera drawing into the
// target's 4 samples; KoiEveryLayer: the same with every camera's culling mask opened to every
// layer (each camera visits every renderer; the CPU column is the frame's logic and submission);
// Floor: clear, textured quad and fish.
BENCHMARK_CAPTURE(KoiFrame, Koi, KoiFrameScene::Kind::Koi)
    ->Name("Render/Koi/1920x1080")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(KoiFrame, KoiMultisampled, KoiFrameScene::Kind::KoiMultisampled)
    ->Name("Render/KoiMultisampled/1920x1080")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(KoiFrame, KoiEveryLayer, KoiFrameScene::Kind::KoiEveryLayer)
    ->Name("Render/KoiEveryLayer/1920x1080")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(KoiFrame, Floor, KoiFrameScene::Kind::Floor)
    ->Name("Render/Floor/1920x1080")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(KoiBake)->Name("Render/KoiBake")->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

#ifdef PAINTING_PACKAGE
// Painting: the six-layer material (layers whose mix is 0 are skipped); PaintingFloor: the canvas
// with one plain texture.
BENCHMARK_CAPTURE(PaintingFrame, Painting, false)
    ->Name("Render/Painting/1920x1080")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(PaintingFrame, PaintingFloor, true)
    ->Name("Render/PaintingFloor/1920x1080")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
#endif
