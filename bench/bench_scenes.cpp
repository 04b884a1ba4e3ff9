// One frame of koi pond scene logic (no rendering): the director, spawner, fish movement and
// animation, boid steps, presence fields, dragonflies and ripples, under the simulator's walk.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/AllocCounter.h"
#include "boids/BoidsTypes.h"
#include "engine/core/Log.h"
#include "engine/data/JsonMapper.h"
#include "engine/package/Package.h"
#include "engine/package/PackageManager.h"
#include "engine/package/SceneManager.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Runtime.h"
#include "radar/RadarData.h"
#include "radar/RadarTypes.h"
#include "radar/sim/RadarFeed.h"
#include "scenes/koi/DragonflyController.h"
#include "scenes/koi/FishSceneDirector.h"
#include "scenes/koi/FishSpawner.h"
#include "scenes/koi/KoiTypes.h"
#include "signal/SignalTypes.h"

namespace ambient {
namespace {

constexpr float DT = 1.0f / 60.0f;

// The koi package loaded headless; the art components make their GPU objects but nothing is drawn.
class KoiPond {
public:
    explicit KoiPond(int fish) {
        Log::SetStderrEnabled(false);
        _context = GraphicsContext::CreateOffscreen();
        RegisterRenderTypes();
        RegisterRadarTypes();
        RegisterSignalTypes();
        RegisterBoidsTypes();
        RegisterKoiTypes();
        _packages = std::make_unique<PackageManager>(_rt);
        _scenes = std::make_unique<SceneManager>(*_packages);
        auto package = _packages->LoadFromFile(KOI_PACKAGE);
        auto op = _scenes->LoadSceneAsync(package->GetAllScenePaths().at(0));
        while (!op->IsDone()) _rt.Frame(DT);
        _director = _rt.FindObjectOfType<FishSceneDirector>();
        _spawner = _rt.FindObjectOfType<FishSpawner>();
        // Three dragonflies however much the walker moves; a fixed fish count filled one a frame.
        FromJsonOverwrite("{\"_dragonflyMinCount\": 3}", *_director);
        if (fish != 6)
            FromJsonOverwrite("{\"_fishCount\": " + std::to_string(fish) + ", \"_fishLowCount\": " +
                                  std::to_string(fish) + ", \"_fishActivityDelaySeconds\": 0}",
                              *_director);
        _radar = RadarData::radarData.Get();
        RadarFeed feed = RadarFeed::Open("sim:walk");
        _frameRate = feed.FrameRate();
        _frames.reserve(FRAMES);
        for (size_t i = 0; i < FRAMES; ++i) _frames.emplace_back(feed.NextFrame());
    }
    ~KoiPond() { Log::SetStderrEnabled(true); }

    // The radar frames arrive as the host sends them: text the runtime parses. The simulator writes
    // them ahead, so the timed loop measures the runtime and not the simulator's JSON formatting.
    void Frame() {
        while (static_cast<double>(_sent) / _frameRate <= _now)
            _radar->UpdateData(_frames[static_cast<size_t>(_sent++) % _frames.size()]);
        _rt.Frame(DT);
        _now += DT;
    }
    // Until every fish is in and the dragonflies of a calm room have arrived.
    void Settle(int fish) {
        while (_spawner->ActiveFishCount() < fish || _now < 40.0) Frame();
    }
    int Fish() const { return _spawner->ActiveFishCount(); }
    int Dragonflies() const { return _director->Dragonflies()->DragonflyCount(); }

private:
    std::unique_ptr<GraphicsContext> _context;
    Runtime _rt;
    std::unique_ptr<PackageManager> _packages;
    std::unique_ptr<SceneManager> _scenes;
    FishSceneDirector* _director = nullptr;
    FishSpawner* _spawner = nullptr;
    RadarData* _radar = nullptr;
    static constexpr size_t FRAMES = 6000;  // ten minutes of the walk, then it starts over
    std::vector<std::string> _frames;
    double _frameRate = 10.0;
    std::int64_t _sent = 0;
    double _now = 0.0;
};

void KoiFrame(benchmark::State& state) {
    const int fish = static_cast<int>(state.range(0));
    KoiPond pond(fish);
    pond.Settle(fish);
    {
        bench::AllocsPerIteration allocs(state);
        for (auto _ : state) pond.Frame();
    }
    state.counters["fish"] = pond.Fish();
    state.counters["dragonflies"] = pond.Dragonflies();
}

BENCHMARK(KoiFrame)->Name("Koi/Frame")->Arg(6)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ambient
