#pragma once
#include <benchmark/benchmark.h>

#include <cstdint>

namespace ambient::bench {

// Heap allocations made so far by this process (every operator new of the benchmark binary).
std::uint64_t AllocationCount();

// Reports the user counter "allocs": heap allocations per iteration of the benchmark loop.
// Construct it right before the loop; it reads the count again when it goes out of scope.
//
//   ambient::bench::AllocsPerIteration allocs(state);
//   for (auto _ : state) { ... }
class AllocsPerIteration {
public:
    explicit AllocsPerIteration(benchmark::State& state);
    ~AllocsPerIteration();
    AllocsPerIteration(const AllocsPerIteration&) = delete;
    AllocsPerIteration& operator=(const AllocsPerIteration&) = delete;

private:
    benchmark::State& _state;
    std::uint64_t _start = 0;
};

}  // namespace ambient::bench
