// Frame time of 2,000 sprites over 4 textures at 1920 x 1080 offscreen (llvmpipe here), batched
// against one draw call per sprite, in the same run.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/AllocCounter.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Runtime.h"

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
