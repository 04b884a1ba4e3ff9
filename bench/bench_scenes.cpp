// One frame of scene logic (no rendering), under the radar simulator. Koi: the director, spawner,
// fish movement and animation, boid steps, presence fields, dragonflies and ripples, under the walk.
// Blue tiles: the orchestrator, 66 tile controllers, the maps they read, the waves and the zoom.
// Rainbow tiles: the orchestrator, 60 tile controllers and their 120 animators, the maps they read.
// Mechanical tiles: the config, 100 flaps reading their depth cells and slide pixels, the ring.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/AllocCounter.h"
#include "bench/PackageScene.h"
#include "bench/RecordedFeed.h"
#include "boids/BoidsTypes.h"
#include "engine/core/Log.h"
#include "engine/data/JsonMapper.h"
#include "engine/package/Package.h"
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
#ifdef BUTTERFLIES_PACKAGE
#include "engine/animation/AnimationTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "scenes/butterflies/ButterfliesTypes.h"
#include "scenes/butterflies/ButterflyBehavior.h"
#include "scenes/butterflies/ButterflyMovement.h"
#include "scenes/butterflies/ButterflySceneDirector.h"
#endif
#ifdef LEAVES_PACKAGE
#include "engine/physics/PhysicsTypes.h"
#include "maps/MapsTypes.h"
#include "radar/motion/RadarMotionTypes.h"
#include "scenes/effects/EffectsTypes.h"
#endif
#ifdef BLUE_TILES_PACKAGE
#include "engine/animation/AnimationTypes.h"
#include "maps/MapsTypes.h"
#include "radar/motion/RadarMotionTypes.h"
#include "scenes/tiles/BlueTileSpawner.h"
#include "scenes/tiles/MechanicalTileSpawner.h"
#include "scenes/tiles/TileAnimate.h"
#include "scenes/tiles/TilesTypes.h"
#endif
#ifdef RAINBOW_TILES_PACKAGE
#include "engine/animation/Animator.h"
#include "scenes/tiles/RainbowTileSpawner.h"
#endif
#ifdef RADAR_PARTICLES_PACKAGE
#include "scenes/effects/EffectsTypes.h"
#include "scenes/effects/RadarParticleOscillation.h"
#endif
#ifdef PAINTING_PACKAGE
#include "scenes/painting/PaintingTypes.h"
#endif

namespace ambient {
namespace {

constexpr float DT = 1.0f / 60.0f;

// Presence that comes and goes: three walks past the screen, then an empty room long enough for
// everything that presence raised to fall back.
bench::RecordedFeed ComingAndGoing() {
    return bench::RecordedFeed({{"walk", 42.0}, {"empty", 40.0}});
}

// The koi package loaded headless; the art components make their GPU objects but nothing is drawn.
class KoiPond {
public:
    // With `calmDragonflies`, three dragonflies stay however much the walker moves.
    KoiPond(int fish, bench::RecordedFeed feed, bool calmDragonflies = true) : _feed(std::move(feed)) {
        Log::SetStderrEnabled(false);
        _context = GraphicsContext::CreateOffscreen();
        RegisterRenderTypes();
        RegisterRadarTypes();
        RegisterSignalTypes();
        RegisterBoidsTypes();
        RegisterKoiTypes();
        _scene.emplace(_rt, KOI_PACKAGE, DT);
        _director = _rt.FindObjectOfType<FishSceneDirector>();
        _spawner = _rt.FindObjectOfType<FishSpawner>();
        if (calmDragonflies) FromJsonOverwrite("{\"_dragonflyMinCount\": 3}", *_director);
        // A fixed fish count, filled one a frame.
        if (fish != 6)
            FromJsonOverwrite("{\"_fishCount\": " + std::to_string(fish) + ", \"_fishLowCount\": " +
                                  std::to_string(fish) + ", \"_fishActivityDelaySeconds\": 0}",
                              *_director);
        _radar = RadarData::radarData.Get();
    }
    ~KoiPond() { Log::SetStderrEnabled(true); }

    void Frame() {
        _feed.Send(*_radar, _now);
        _rt.Frame(DT);
        _now += DT;
    }
    // Until every fish is in and the dragonflies of a calm room have arrived.
    void Settle(int fish) {
        while (_spawner->ActiveFishCount() < fish || _now < 40.0) Frame();
    }
    void Run(double seconds) {
        for (const double end = _now + seconds; _now < end;) Frame();
    }
    int Fish() const { return _spawner->ActiveFishCount(); }
    int Dragonflies() const { return _director->Dragonflies()->DragonflyCount(); }
    double FeedSeconds() const { return _feed.Seconds(); }

private:
    std::unique_ptr<GraphicsContext> _context;
    Runtime _rt;
    std::optional<bench::PackageScene> _scene;
    FishSceneDirector* _director = nullptr;
    FishSpawner* _spawner = nullptr;
    RadarData* _radar = nullptr;
    bench::RecordedFeed _feed;
    double _now = 0.0;
};

void KoiFrame(benchmark::State& state) {
    const int fish = static_cast<int>(state.range(0));
    KoiPond pond(fish, bench::RecordedFeed({{"walk", 600.0}}));  // ten minutes, then it starts over
    pond.Settle(fish);
    {
        bench::AllocsPerIteration allocs(state);
        for (auto _ : state) pond.Frame();
    }
    state.counters["fish"] = pond.Fish();
    state.counters["dragonflies"] = pond.Dragonflies();
}

// The pond's events over and over: fish arriving and leaving between three and six (each an
// appearance or a disappearance, a fade and dives), a dive every few seconds, dragonflies flying off
// from the walker and coming back (each a return and buzzes). Warmed by two cycles of the feed; the
// counters give how many of each the counted frames saw.
void KoiEvents(benchmark::State& state) {
    KoiPond pond(6, ComingAndGoing(), false);
    pond.Run(2.0 * pond.FeedSeconds());
    double arrivals = 0, departures = 0, dragonfliesIn = 0, dragonfliesOut = 0;
    int fish = pond.Fish(), dragonflies = pond.Dragonflies();
    {
        bench::AllocsPerIteration allocs(state);
        for (auto _ : state) {
            pond.Frame();
            const int f = pond.Fish(), d = pond.Dragonflies();
            arrivals += f > fish;
            departures += f < fish;
            dragonfliesIn += d > dragonflies;
            dragonfliesOut += d < dragonflies;
            fish = f;
            dragonflies = d;
        }
    }
    state.counters["arrivals"] = arrivals;
    state.counters["departures"] = departures;
    state.counters["dragonfliesIn"] = dragonfliesIn;
    state.counters["dragonfliesOut"] = dragonfliesOut;
}

BENCHMARK(KoiFrame)->Name("Koi/Frame")->Arg(6)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(KoiEvents)->Name("Koi/Events/6")->Iterations(36000)->Unit(benchmark::kMicrosecond);

#ifdef BLUE_TILES_PACKAGE
// A tile wall's package loaded headless, fed one simulator scenario.
template <class Spawner>
class TileWall {
public:
    TileWall(const char* package, bench::RecordedFeed feed) : _feed(std::move(feed)) {
        Log::SetStderrEnabled(false);
        _context = GraphicsContext::CreateOffscreen();
        RegisterRenderTypes();
        RegisterAnimationTypes();
        RegisterRadarTypes();
        RegisterSignalTypes();
        RegisterMapsTypes();
        RegisterRadarMotionTypes();
        RegisterTilesTypes();
        _scene.emplace(_rt, package, DT);
        _radar = RadarData::radarData.Get();
        _spawner = _rt.FindObjectOfType<Spawner>();
    }
    ~TileWall() { Log::SetStderrEnabled(true); }

    void Frame() {
        _feed.Send(*_radar, _now);
        _rt.Frame(DT);
        _now += DT;
    }
    void Run(double seconds) {
        for (const double end = _now + seconds; _now < end;) Frame();
    }
    double FeedSeconds() const { return _feed.Seconds(); }
    // Settles for `seconds`, then times ordinary frames.
    void Measure(benchmark::State& state, double seconds) {
        Run(seconds);
        {
            bench::AllocsPerIteration allocs(state);
            for (auto _ : state) Frame();
        }
        state.counters["tiles"] = Tiles();
    }
    int Tiles() const { return _spawner ? static_cast<int>(_spawner->Tiles.size()) : 0; }
    Runtime& GetRuntime() { return _rt; }
    Spawner* GetSpawner() const { return _spawner; }

private:
    std::unique_ptr<GraphicsContext> _context;
    Runtime _rt;
    std::optional<bench::PackageScene> _scene;
    RadarData* _radar = nullptr;
    Spawner* _spawner = nullptr;
    bench::RecordedFeed _feed;
    double _now = 0.0;
};

bench::RecordedFeed Still() {
    return bench::RecordedFeed({{"still", 60.0}});
}
bench::RecordedFeed Walks() {
    return bench::RecordedFeed({{"walk", 140.0}});
}

// Ordinary frames: a viewer standing in front of the wall after the arrival wave has swept it, so
// the tiles sample their focus, scale their stars and hold their rest angles; nothing starts.
void BlueTilesFrame(benchmark::State& state) {
    TileWall<BlueTileSpawner>(BLUE_TILES_PACKAGE, Still()).Measure(state, 15.0);
}

// The walk in, stand and walk out, over and over: spins, guided and two-way waves, routines started.
void BlueTilesWalkFrame(benchmark::State& state) {
    TileWall<BlueTileSpawner>(BLUE_TILES_PACKAGE, Walks()).Measure(state, 5.0);
}

// Presence coming and going, warmed by two cycles: arrival waves, spins, second waves and the
// shadows' transitions, started many times in the counted frames.
void BlueTilesEvents(benchmark::State& state) {
    TileWall<BlueTileSpawner> wall(BLUE_TILES_PACKAGE, ComingAndGoing());
    wall.Measure(state, 2.0 * wall.FeedSeconds());
}

BENCHMARK(BlueTilesFrame)->Name("BlueTiles/Frame/66")->Unit(benchmark::kMicrosecond);
BENCHMARK(BlueTilesWalkFrame)->Name("BlueTiles/WalkFrame/66")->Unit(benchmark::kMicrosecond);
BENCHMARK(BlueTilesEvents)->Name("BlueTiles/Events/66")->Iterations(36000)->Unit(benchmark::kMicrosecond);

#ifdef MECHANICAL_TILES_PACKAGE
// Ordinary frames of the mechanical wall: a viewer standing in range long after the arrival ring
// crossed it; the flaps under them tip and spin, the slide's images change on their own clock.
void MechanicalTilesFrame(benchmark::State& state) {
    TileWall<MechanicalTileSpawner> wall(MECHANICAL_TILES_PACKAGE, Still());
    wall.Run(15.0);
    {
        bench::AllocsPerIteration allocs(state);
        for (auto _ : state) wall.Frame();
    }
    state.counters["tiles"] = static_cast<double>(wall.GetRuntime().FindObjectsOfType<TileAnimate>().size());
}

BENCHMARK(MechanicalTilesFrame)->Name("MechanicalTiles/Frame/100")->Unit(benchmark::kMicrosecond);
#endif
#endif

#ifdef RAINBOW_TILES_PACKAGE
// Every `frames` frames asks every tile for state 0 in the per-frame hooks, as the ambient reset does.
class RestAll : public Component {
public:
    RainbowTileSpawner* spawner = nullptr;
    int frames = 60;
    void Update() override {
        if (++_frame % frames != 0) return;
        for (const auto& tile : spawner->Tiles) tile->SwitchToState(0);
    }

private:
    int _frame = 0;
};

using RainbowTileWall = TileWall<RainbowTileSpawner>;

// Ordinary frames: a viewer standing in front of the wall after the arrival front has crossed it;
// the tiles in front of them step on a state a second, each step starting its delayed set, and the
// idle flips keep firing; 120 animators play.
void RainbowTilesFrame(benchmark::State& state) {
    RainbowTileWall wall(RAINBOW_TILES_PACKAGE, Still());
    wall.Measure(state, 15.0);
    state.counters["animators"] = static_cast<double>(wall.GetRuntime().FindObjectsOfType<Animator>().size());
}

// The walk in, stand and walk out, over and over: arrival fronts, steps and rests across the wall.
void RainbowTilesWalkFrame(benchmark::State& state) {
    RainbowTileWall(RAINBOW_TILES_PACKAGE, Walks()).Measure(state, 15.0);
}

// Presence coming and going, warmed by two cycles: arrival fronts, steps, rests and the delayed
// sets and peaks they start.
void RainbowTilesEvents(benchmark::State& state) {
    RainbowTileWall wall(RAINBOW_TILES_PACKAGE, ComingAndGoing());
    wall.Measure(state, 2.0 * wall.FeedSeconds());
}

// As ordinary frames, with every tile sent to rest once a second: 60 delayed sets started in one
// frame, from the routine pool.
void RainbowTilesRestAllFrame(benchmark::State& state) {
    RainbowTileWall wall(RAINBOW_TILES_PACKAGE, Still());
    wall.Run(15.0);
    {
        Runtime::CurrentScope scope(wall.GetRuntime());
        wall.GetRuntime().CreateObject("Rest")->AddComponent<RestAll>()->spawner = wall.GetSpawner();
    }
    wall.Measure(state, 2.0);
}

BENCHMARK(RainbowTilesFrame)->Name("RainbowTiles/Frame/60")->Unit(benchmark::kMicrosecond);
BENCHMARK(RainbowTilesRestAllFrame)->Name("RainbowTiles/RestAllFrame/60")->Unit(benchmark::kMicrosecond);
BENCHMARK(RainbowTilesWalkFrame)->Name("RainbowTiles/WalkFrame/60")->Unit(benchmark::kMicrosecond);
BENCHMARK(RainbowTilesEvents)
    ->Name("RainbowTiles/Events/60")
    ->Iterations(36000)
    ->Unit(benchmark::kMicrosecond);
#endif

#ifdef RADAR_PARTICLES_PACKAGE
// The radar particle package loaded headless: the 144-cell view, its tracking particle, the effect
// controller with its map texture and the field effect's simulation (nothing drawn). Mock: the
// built-in walk played frame by frame; live: the simulator's walk as the host sends it.
class RadarParticleScene {
public:
    explicit RadarParticleScene(bool mock) : _feed(RadarFeed::Open("sim:walk")) {
        Log::SetStderrEnabled(false);
        _context = GraphicsContext::CreateOffscreen();
        RegisterRenderTypes();
        RegisterRadarTypes();
        RegisterKoiTypes();
        RegisterEffectsTypes();
        _scene.emplace(_rt, RADAR_PARTICLES_PACKAGE, DT);
        _radar = RadarData::radarData.Get();
        _view = _rt.FindObjectOfType<RadarParticleOscillation>();
        _mock = mock;
        if (!mock) _view->useMockData = false;
    }
    ~RadarParticleScene() { Log::SetStderrEnabled(true); }

    void Frame() {
        if (!_mock)
            while (_feed.Due(_now)) _radar->UpdateData(_feed.NextFrame());
        _rt.Frame(DT);
        _now += DT;
    }
    int Cells() const { return static_cast<int>(_view->particlesArray.size()); }

private:
    std::unique_ptr<GraphicsContext> _context;
    Runtime _rt;
    std::optional<bench::PackageScene> _scene;
    RadarData* _radar = nullptr;
    RadarParticleOscillation* _view = nullptr;
    RadarFeed _feed;
    bool _mock = false;
    double _now = 0.0;
};

void RadarParticlesFrame(benchmark::State& state) {
    RadarParticleScene scene(state.range(0) != 0);
    for (int i = 0; i < 600; ++i) scene.Frame();  // the field effect fills up, the walk comes in
    {
        bench::AllocsPerIteration allocs(state);
        for (auto _ : state) scene.Frame();
    }
    state.counters["cells"] = scene.Cells();
}

BENCHMARK(RadarParticlesFrame)->Name("RadarParticles/Frame/144")->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(RadarParticlesFrame)->Name("RadarParticles/MockFrame/144")->Arg(1)->Unit(benchmark::kMicrosecond);
#endif

#ifdef BUTTERFLIES_PACKAGE
// The butterfly garden headless in a calm room: flight steps on the rigid bodies and the physics
// world, behaviour, the director, presence columns and the flowers' sway and animators. The second
// form runs a fixed ten simulated minutes, in which every butterfly lands and takes off several
// times (each a kinematic switch of its body), and counts them. The third has presence coming and
// going, warmed by two cycles: startles, take-offs, departures and the spawns that replace them.
// The drawn forms add a render hook that draws nothing, so the frame poses the butterflies for
// drawing and puts them back: at their physics poses (the baseline) or between their last two, as
// the package asks.
enum class GardenDrawing { None, PhysicsPoses, Interpolated };
void ButterfliesFrame(benchmark::State& state, bool countSwitches, bool events,
                      GardenDrawing drawing = GardenDrawing::None) {
    Log::SetStderrEnabled(false);
    {
        auto context = GraphicsContext::CreateOffscreen();
        RegisterRenderTypes();
        RegisterRadarTypes();
        RegisterSignalTypes();
        RegisterPhysicsTypes();
        RegisterAnimationTypes();
        RegisterButterfliesTypes();
        Runtime rt;
        bench::PackageScene scene(rt, BUTTERFLIES_PACKAGE, DT);
        auto* director = rt.FindObjectOfType<ButterflySceneDirector>();
        director->Settings()->ButterflyCount = static_cast<int>(state.range(0));
        RadarData* radar = RadarData::radarData.Get();
        bench::RecordedFeed feed = events ? ComingAndGoing() : bench::RecordedFeed({{"empty", 60.0}});
        double now = 0.0;
        if (drawing != GardenDrawing::None) rt.SetRenderHook([] {});
        auto frame = [&] {
            feed.Send(*radar, now);
            rt.Frame(DT);
            now += DT;
            if (drawing == GardenDrawing::PhysicsPoses)
                for (ButterflyBehavior* b : director->Butterflies())
                    if (ButterflyMovement* m = b->Movement(); m && m->Body())
                        m->Body()->SetInterpolation(RigidbodyInterpolation::None);
        };
        // Everyone in, and most of them settled on the flowers.
        while (static_cast<int>(director->ButterflyCount()) < state.range(0) || now < 60.0) frame();
        if (events)
            for (const double end = now + 2.0 * feed.Seconds(); now < end;) frame();
        std::vector<char> kinematic(director->ButterflyCount() + 8);
        double landings = 0, takeOffs = 0;
        auto count = [&] {
            const auto& butterflies = director->Butterflies();
            for (size_t i = 0; i < butterflies.size() && i < kinematic.size(); ++i) {
                ButterflyMovement* m = butterflies[i]->Movement();
                const char now = m && m->Body() && m->Body()->IsKinematic();
                landings += now && !kinematic[i];
                takeOffs += !now && kinematic[i];
                kinematic[i] = now;
            }
        };
        count();
        landings = takeOffs = 0;
        {
            bench::AllocsPerIteration allocs(state);
            for (auto _ : state) {
                frame();
                if (countSwitches) count();
            }
        }
        state.counters["butterflies"] = static_cast<double>(director->ButterflyCount());
        if (countSwitches) {
            state.counters["landings"] = landings;
            state.counters["takeoffs"] = takeOffs;
        }
    }
    Log::SetStderrEnabled(true);
}

BENCHMARK_CAPTURE(ButterfliesFrame, calm, false, false)
    ->Name("Butterflies/Frame")
    ->Arg(18)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ButterfliesFrame, drawnAtPhysicsPoses, false, false, GardenDrawing::PhysicsPoses)
    ->Name("Butterflies/DrawnFrame/physicsPoses")
    ->Arg(18)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ButterfliesFrame, drawnInterpolated, false, false, GardenDrawing::Interpolated)
    ->Name("Butterflies/DrawnFrame/interpolated")
    ->Arg(18)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ButterfliesFrame, landings, true, false)
    ->Name("Butterflies/TenMinutes")
    ->Arg(18)
    ->Iterations(36000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ButterfliesFrame, events, true, true)
    ->Name("Butterflies/Events")
    ->Arg(18)
    ->Iterations(36000)
    ->Unit(benchmark::kMicrosecond);
#endif

#ifdef LEAVES_PACKAGE
// A particle or effect package loaded headless under the walk: its components, particle systems and
// (for the leaves) the physics world; nothing is drawn.
class EffectsScene {
public:
    explicit EffectsScene(const char* package) : _feed({{"walk", 140.0}}) {  // two periods of the walk
        Log::SetStderrEnabled(false);
        _context = GraphicsContext::CreateOffscreen();
        RegisterRenderTypes();
        RegisterPhysicsTypes();
        RegisterRadarTypes();
        RegisterMapsTypes();
        RegisterRadarMotionTypes();
        RegisterEffectsTypes();
        _scene.emplace(_rt, package, DT);
        _radar = RadarData::radarData.Get();
    }
    ~EffectsScene() { Log::SetStderrEnabled(true); }

    void Frame() {
        _feed.Send(*_radar, _now);
        _rt.Frame(DT);
        _now += DT;
    }
    void Run(double seconds) {
        for (const double end = _now + seconds; _now < end;) Frame();
    }

private:
    std::unique_ptr<GraphicsContext> _context;
    Runtime _rt;
    std::optional<bench::PackageScene> _scene;
    RadarData* _radar = nullptr;
    bench::RecordedFeed _feed;
    double _now = 0.0;
};

// Leaves: 56 tumbling bodies in the physics world, the wind that follows the walker, recycling, and
// the far leaves and bokeh particle systems. Vfx: dust columns scaled by the depth map, bubbles on
// the body-particle bridge, the affector, the velocity emitters. Ghost: orbiting motes.
void EffectsFrame(benchmark::State& state, const char* package) {
    EffectsScene scene(package);
    scene.Run(60.0);  // past the particle systems' first fill and the bubbles' first contacts
    {
        bench::AllocsPerIteration allocs(state);
        for (auto _ : state) scene.Frame();
    }
}

BENCHMARK_CAPTURE(EffectsFrame, leaves, LEAVES_PACKAGE)->Name("Leaves/Frame")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EffectsFrame, vfx, VFX_PACKAGE)->Name("Vfx/Frame")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EffectsFrame, ghost, GHOST_PACKAGE)->Name("Ghost/Frame")->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
}  // namespace ambient

#ifdef PAINTING_PACKAGE
namespace {

using namespace ambient;

// The painting's logic frame without drawing: the environment owner's smoothing, the grading and
// the proximity carousel with its weights every frame and a swap every 11 s and 29 s; against a
// frame of an empty runtime.
void PaintingFrame(benchmark::State& state) {
    const bool empty = state.range(0) == 0;
    auto context = GraphicsContext::CreateOffscreen();
    Log::SetStderrEnabled(false);
    RegisterRenderTypes();
    RegisterPaintingTypes();
    Runtime rt;
    std::optional<bench::PackageScene> scene;
    constexpr float DT = 1.0f / 30.0f;
    if (!empty) {
        scene.emplace(rt, PAINTING_PACKAGE, DT);
        rt.DeliverMessage("DataObject", "UpdateData",
                          R"({"weatherIcon": "DAY_RAIN", "widgetsState": "MAXIMIZED"})");
    }
    for (int i = 0; i < 30 * 65; ++i) rt.Frame(DT);  // past two colour swaps: every slot written once
    {
        bench::AllocsPerIteration allocs(state);
        for (auto _ : state) rt.Frame(DT);
    }
    Log::SetStderrEnabled(true);
}

}  // namespace

BENCHMARK(PaintingFrame)->Name("Painting/Frame")->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(PaintingFrame)->Name("Painting/EmptyFrame")->Arg(0)->Unit(benchmark::kMicrosecond);
#endif
