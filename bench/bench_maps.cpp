#include <benchmark/benchmark.h>

#include <string>

#include "bench/AllocCounter.h"
#include "engine/scene/Runtime.h"
#include "maps/RadarArraySource.h"
#include "maps/VerticalBowlCorrectionMap.h"
#include "maps/VerticalDepthMap.h"
#include "maps/VerticalEdgeCorrectionMap.h"
#include "radar/RadarData.h"
#include "radar/motion/RadarMotionMonitor.h"
#include "radar/sim/RadarSimulator.h"

namespace ambient {
namespace {

// The tile walls' chain over a radar owner fed with a crowd from the simulator.
struct Chain {
    Runtime runtime;  // current while the chain lives; its radar owner fills the runtime's slot
    RadarData& radar = *runtime.CreateObject("Radar")->AddComponent<RadarData>();
    RawDepthMap raw;
    VerticalDepthMap vertical;
    VerticalEdgeCorrectionMap edge;
    VerticalBowlCorrectionMap bowl;
    RadarSource frame;

    Chain() {
        RadarSimulator sim(7);
        sim.Render(RadarScenario(RadarScenario::Kind::Crowd), 3.0, frame);
        radar.UpdateRadarData(frame);
        vertical.source = &raw;
        edge.source = &vertical;
        bowl.source = &edge;
        bowl.GetMap();  // sizes every buffer once
    }
};

// A new radar frame and the whole chain recomputed once, as the first reader after it sees.
void MapChainNewFrame(benchmark::State& state) {
    Chain chain;
    bench::AllocsPerIteration allocs(state);
    for (auto _ : state) {
        ++chain.radar.radarGenerationId;
        benchmark::DoNotOptimize(chain.bowl.GetMap().data());
    }
}
BENCHMARK(MapChainNewFrame)->Name("MapChain/newFrame/12x12");

// Every later reader of the same frame: a cached read per cell.
void MapChainCachedReads(benchmark::State& state) {
    Chain chain;
    bench::AllocsPerIteration allocs(state);
    for (auto _ : state) {
        float sum = 0.0f;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) sum += chain.bowl.ReadValueClamped(x, y);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(MapChainCachedReads)->Name("MapChain/cachedReads/144");

void MotionMonitorStep(benchmark::State& state) {
    Chain chain;
    RadarMotionMonitor monitor;
    monitor._depthMap = &chain.raw;
    monitor._velocityMap = &chain.vertical;
    monitor.Start();
    bench::AllocsPerIteration allocs(state);
    for (auto _ : state) {
        monitor.FixedUpdate();
        benchmark::DoNotOptimize(monitor._binsHaveVelocityAvg);
    }
}
BENCHMARK(MotionMonitorStep)->Name("MotionMonitor/fixedStep/12x12");

}  // namespace
}  // namespace ambient
