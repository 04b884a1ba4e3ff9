// What keeping state per runtime costs on the hot paths that read it: a singleton's slot (a radar map
// asks for the radar owner on every read) against the process-wide handle it replaced.
#include <benchmark/benchmark.h>

#include "bench/AllocCounter.h"
#include "engine/core/Random.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/StaticSlot.h"

namespace ambient {
namespace {

struct Owner : Component {
    static StaticSlot<Owner> slot;
    static Handle<Owner> processWide;
};
StaticSlot<Owner> Owner::slot;
Handle<Owner> Owner::processWide;

// Filler entries, so the slot is not the only thing in the runtime's context.
template <int N>
struct Filler {
    int value = N;
};

struct Scene {
    Runtime runtime;
    Owner* owner = runtime.CreateObject("Owner")->AddComponent<Owner>();
    Scene() {
        runtime.Context().Get<Filler<1>>();
        runtime.Context().Get<Filler<2>>();
        runtime.Context().Get<Filler<3>>();
        Owner::slot = owner;
        Owner::processWide = owner;
    }
    ~Scene() { Owner::processWide.Reset(); }
};

void ProcessWideHandle(benchmark::State& state) {
    Scene scene;
    bench::AllocsPerIteration allocs(state);
    for (auto _ : state) benchmark::DoNotOptimize(Owner::processWide.Get());
}
BENCHMARK(ProcessWideHandle)->Name("Slot/process_handle");

void RuntimeSlot(benchmark::State& state) {
    Scene scene;
    bench::AllocsPerIteration allocs(state);
    for (auto _ : state) benchmark::DoNotOptimize(Owner::slot.Get());
}
BENCHMARK(RuntimeSlot)->Name("Slot/runtime_slot");

// The generator reads the current runtime's state on every draw; without a runtime, the thread's own.
void RandomWithoutRuntime(benchmark::State& state) {
    bench::AllocsPerIteration allocs(state);
    for (auto _ : state) benchmark::DoNotOptimize(Random::NextUInt());
}
BENCHMARK(RandomWithoutRuntime)->Name("Random/next/thread_own");

void RandomInRuntime(benchmark::State& state) {
    Scene scene;
    bench::AllocsPerIteration allocs(state);
    for (auto _ : state) benchmark::DoNotOptimize(Random::NextUInt());
}
BENCHMARK(RandomInRuntime)->Name("Random/next/runtime");

}  // namespace
}  // namespace ambient
