#include <benchmark/benchmark.h>

#include "bench/AllocCounter.h"
#include "engine/core/Clock.h"
#include "engine/core/Curve.h"
#include "engine/core/Gradient.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Random.h"
#include "engine/scene/Runtime.h"

namespace ambient {
namespace {

void ClockFrame(benchmark::State& state) {
    Clock clock;
    bench::AllocsPerIteration allocs(state);
    for (auto _ : state) {
        clock.BeginFrame(1.0 / 60);
        for (int i = clock.FixedStepsDue(); i > 0; --i) {
            clock.BeginFixedStep();
            clock.EndFixedStep();
        }
        benchmark::DoNotOptimize(clock.Now());
    }
}
BENCHMARK(ClockFrame)->Name("Clock/frame");

void CurveEvaluate(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    Curve curve;
    for (int i = 0; i < keys; ++i) curve.AddKey(Keyframe(float(i), float(i % 3), 0.5f, -0.5f));
    float t = 0;
    bench::AllocsPerIteration allocs(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(curve.Evaluate(t));
        t += 0.37f;
        if (t > keys) t -= keys;
    }
}
BENCHMARK(CurveEvaluate)->Name("Curve/evaluate")->Arg(2)->Arg(8)->Arg(64);

void GradientEvaluate(benchmark::State& state) {
    const Gradient g({{Color::Red(), 0}, {Color::Green(), 0.3f}, {Color::Blue(), 0.7f}, {Color::White(), 1}},
                     {{1, 0}, {0, 0.5f}, {1, 1}});
    float t = 0;
    bench::AllocsPerIteration allocs(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(g.Evaluate(t));
        t += 0.013f;
        if (t > 1) t -= 1;
    }
}
BENCHMARK(GradientEvaluate)->Name("Gradient/evaluate/4keys");

void PerlinNoise(benchmark::State& state) {
    float x = 0;
    bench::AllocsPerIteration allocs(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Mathf::PerlinNoise(x, 17.3f));
        x += 0.011f;
    }
}
BENCHMARK(PerlinNoise)->Name("Mathf/perlin");

void RandomDraws(benchmark::State& state) {
    Random::InitState(1);
    bench::AllocsPerIteration allocs(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Random::Range(-1.0f, 1.0f));
        benchmark::DoNotOptimize(Random::Range(0, 12));
        benchmark::DoNotOptimize(Random::InsideUnitCircle());
    }
}
BENCHMARK(RandomDraws)->Name("Random/range_range_circle");

void EulerRoundTrip(benchmark::State& state) {
    Vector3 e(10, 20, 30);
    bench::AllocsPerIteration allocs(state);
    for (auto _ : state) {
        e = Quaternion::Euler(e).EulerAngles();
        benchmark::DoNotOptimize(e);
    }
}
BENCHMARK(EulerRoundTrip)->Name("Quaternion/euler_roundtrip");

void MatrixTrsInverse(benchmark::State& state) {
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    float x = 0;
    bench::AllocsPerIteration allocs(state);
    for (auto _ : state) {
        const Matrix4x4 m = Matrix4x4::TRS({x, 2, 3}, q, {1, 2, 3});
        benchmark::DoNotOptimize(m.Inverse().MultiplyPoint({1, 1, 1}));
        x += 0.001f;
    }
}
BENCHMARK(MatrixTrsInverse)->Name("Matrix4x4/trs_inverse_point");

// The cost of one line with one sink installed (stderr off): the path every component log takes.
void LogToSink(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    std::size_t bytes = 0;
    const auto id = Log::AddSink([&](LogLevel, std::string_view m, std::uint64_t) { bytes += m.size(); });
    {
        bench::AllocsPerIteration allocs(state);
        for (auto _ : state) Log::Info("fish 12 reached the pond edge");
    }
    Log::RemoveSink(id);
    Log::SetStderrEnabled(true);
    benchmark::DoNotOptimize(bytes);
}
BENCHMARK(LogToSink)->Name("Log/info/1sink");

// Scene storage. A plain component and one that has a per-frame hook.
class PlainComponent : public Component {};
class TickingComponent : public Component {
public:
    void Update() override { ++ticks; }
    int ticks = 0;
};

// `objects` roots, each with one component; every tenth (or every one) with a per-frame hook.
void FillScene(Runtime& runtime, Scene& scene, int objects, int hookEvery) {
    for (int i = 0; i < objects; ++i) {
        SceneObject* o = runtime.CreateObjectInScene("object", scene);
        if (i % hookEvery == 0)
            o->AddComponent<TickingComponent>();
        else
            o->AddComponent<PlainComponent>();
    }
}

// Destroying a whole scene: proportional to its objects, not to their square. Run with 1,000 as
// the baseline of the ratio.
void SceneUnload(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    Log::SetStderrEnabled(false);
    Runtime runtime;
    for (auto _ : state) {
        state.PauseTiming();
        Scene& scene = runtime.CreateScene("bench", "bench");
        FillScene(runtime, scene, objects, 10);
        state.ResumeTiming();
        runtime.UnloadScene(scene);
        runtime.Frame(1.0 / 60);  // memory of the destroyed objects goes at the end of the frame
    }
    Log::SetStderrEnabled(true);
    state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(SceneUnload)->Name("Scene/Unload")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// One frame of a scene where a tenth of the components have a per-frame hook. The baseline
// Scene/FrameHooked/1000 is a scene of only the 1,000 hooked components: the two should cost
// about the same.
void SceneFrame(benchmark::State& state, int objects, int hookEvery) {
    Log::SetStderrEnabled(false);
    Runtime runtime;
    FillScene(runtime, *runtime.ActiveScene(), objects, hookEvery);
    for (int i = 0; i < 3; ++i) runtime.Frame(1.0 / 60);
    {
        bench::AllocsPerIteration allocs(state);
        for (auto _ : state) runtime.Frame(1.0 / 60);
    }
    Log::SetStderrEnabled(true);
}
BENCHMARK_CAPTURE(SceneFrame, tenth_hooked, 10000, 10)->Name("Scene/Frame/10000");
BENCHMARK_CAPTURE(SceneFrame, all_hooked, 1000, 1)->Name("Scene/FrameHooked/1000");

}  // namespace
}  // namespace ambient
