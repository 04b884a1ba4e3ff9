/*
 * Times the radar path in two stages: turning a JSON frame into processed arrays, and smoothing
 * depth with a spatial range mean. Both stages take their input from a seeded simulator, so rival
 * methods work on the same data. The ingest pair compares the project's parser with
 * nlohmann::json, the smoothing trio compares the fast, exact and sort-based means, and the last
 * group times the mean alone on square grids. Set-up is done before the allocation counter is
 * constructed, and results go through DoNotOptimize so the work isn't removed.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench/AllocCounter.h"
#include "radar/CachedSpatialRangeMean.h"
#include "radar/ExactSpatialRangeMean.h"
#include "radar/RadarData.h"
#include "radar/RangeMean.h"
#include "radar/sim/RadarSimulator.h"

namespace ambient {
namespace {

// A frame of three people in the room, as the simulator sends it.
std::string RealisticFrame() {
    // The fixed seed and the fixed time of 5.0 give each caller the same frame, which keeps the
    // benchmarks comparable.
    RadarSimulator sim(42);
    RadarSource frame;
    sim.Render(RadarScenario(RadarScenario::Kind::Crowd), 5.0, frame);
    std::string json;
    RadarSimulator::WriteJson(frame, json);
    return json;
}

void RadarIngestOurs(benchmark::State& state) {
    const std::string json = RealisticFrame();
    RadarData radar;
    radar.UpdateData(json);  // grows the parser's buffers and the arrays once
    bench::AllocsPerIteration allocs(state);
    for (auto _ : state) {
        radar.UpdateData(json);
        benchmark::DoNotOptimize(radar.radarProcessed.velocityCorrected.data());
    }
}
BENCHMARK(RadarIngestOurs)->Name("RadarIngest/ours");

// An absent key leaves the vector as it was. A present one replaces its contents, and clear()
// keeps the capacity, so later frames of the same size need no new storage. A value that isn't a
// number makes get throw with the vector partly filled.
void ReadArray(const nlohmann::json& doc, const char* key, std::vector<float>& out) {
    auto it = doc.find(key);
    if (it == doc.end()) return;
    out.clear();
    for (const auto& v : *it) out.push_back(v.get<float>());
}

void RadarIngestNlohmann(benchmark::State& state) {
    const std::string json = RealisticFrame();
    RadarData radar;
    // Declared outside the loop so its vectors keep their storage between iterations; the JSON
    // document is rebuilt each time and is part of the measured cost.
    RadarSource source;
    bench::AllocsPerIteration allocs(state);
    for (auto _ : state) {
        const nlohmann::json doc = nlohmann::json::parse(json);
        ReadArray(doc, "energy", source.energy);
        ReadArray(doc, "depth", source.depth);
        ReadArray(doc, "velocity", source.velocity);
        // The field's current value is passed as the default, so a missing key leaves it
        // unchanged.
        source.elevationBinCount = doc.value("elevationBinCount", source.elevationBinCount);
        source.azimuthBinCount = doc.value("azimuthBinCount", source.azimuthBinCount);
        source.binSize = doc.value("binSize", source.binSize);
        radar.UpdateRadarData(source);  // the same copy and processing
        benchmark::DoNotOptimize(radar.radarProcessed.velocityCorrected.data());
    }
}
BENCHMARK(RadarIngestNlohmann)->Name("RadarIngest/nlohmann");

void SmoothStep(benchmark::State& state, bool fast) {
    RadarData radar;
    radar.useFastSpatial = fast;
    radar.UpdateData(RealisticFrame());
    // One untimed step before the counter starts, so first-use work stays out of the figures.
    radar.FixedUpdate();
    bench::AllocsPerIteration allocs(state);
    for (auto _ : state) {
        radar.FixedUpdate();
        benchmark::DoNotOptimize(radar.radarProcessed.postSpatialAlpha.data());
    }
}
void RadarSmoothFast(benchmark::State& state) {
    SmoothStep(state, true);
}
void RadarSmoothExact(benchmark::State& state) {
    SmoothStep(state, false);
}
BENCHMARK(RadarSmoothFast)->Name("RadarSmooth/fast");
BENCHMARK(RadarSmoothExact)->Name("RadarSmooth/exact");

// The baseline: the exact range mean with each window copied out and sorted on its own.
void SortedSpatialMean(const std::vector<float>& in, std::vector<float>& out, int h, int w, int r,
                       float lowCut, float highCut) {
    const RangeMeanCuts cuts = RangeMeanCuts::Prepare(lowCut, highCut);
    // Bounds the radius: an unclipped window holds (2r + 1)² values, so r = 7 needs 225 and fits,
    // while r = 8 would need 289.
    float window[256];
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int n = 0;
            for (int wy = std::max(y - r, 0); wy <= std::min(y + r, h - 1); ++wy)
                for (int wx = std::max(x - r, 0); wx <= std::min(x + r, w - 1); ++wx)
                    window[n++] = in[wx + wy * w];
            std::sort(window, window + n);
            // Windows are clipped at the grid's edges, so the cuts are scaled by the actual count.
            // With r = 2 an inner cell has 25 values but a corner only 9.
            const float fn = static_cast<float>(n);
            RangeMeanWalk walk(cuts.low * fn, cuts.high * fn);
            // Equal neighbours are handed over as one run: sorted 1, 1, 2 becomes Add(1, 2), then
            // Add(2, 1). The walk needs ascending order, and a false return ends it early.
            for (int k = 0; k < n;) {
                int run = 1;
                while (k + run < n && window[k + run] == window[k]) ++run;
                if (!walk.Add(window[k], run)) break;
                k += run;
            }
            out[x + y * w] = walk.Result();
        }
}

void RadarSmoothSort(benchmark::State& state) {
    RadarData radar;
    radar.UpdateData(RealisticFrame());
    RadarProcessed& p = radar.radarProcessed;
    const int r = RadarData::SpatialWindowRadius(p.azimuthBinCount, radar.spatialWindow);
    bench::AllocsPerIteration allocs(state);
    for (auto _ : state) {
        SortedSpatialMean(p.depth, p.fastSpatialOutput, p.elevationBinCount, p.azimuthBinCount, r,
                          radar.spatialMeanLowThreshold, radar.spatialMeanHighThreshold);
        // Must follow the mean, whose output it reads, and come before the centre of mass, which
        // reads postSpatialAlpha.
        RadarData::LagBlendArrays(p.postSpatialAlpha, p.fastSpatialOutput, radar.radarPostAttack,
                                  radar.radarPostDecay);
        radar.spacialSmoothTracking =
            RadarData::NormalizedCenterOfMass(p.postSpatialAlpha, p.azimuthBinCount, p.elevationBinCount);
        benchmark::DoNotOptimize(p.postSpatialAlpha.data());
    }
}
BENCHMARK(RadarSmoothSort)->Name("RadarSmooth/sort");

// The range mean alone on a grid of w × w simulator depths (tiled), radius w × 0.205 as the radar
// owner takes it: the fast method, its sliding histograms (the baseline it must equal) and the exact one.
enum class Method { Fast, Histogram, Exact };
void RangeMean(benchmark::State& state, Method method) {
    const int w = static_cast<int>(state.range(0));
    RadarSimulator sim(42);
    RadarSource frame;
    sim.Render(RadarScenario(RadarScenario::Kind::Crowd), 5.0, frame);
    std::vector<float> in(static_cast<size_t>(w * w)), out(in.size());
    // Repeats the 12 × 12 frame across the grid: x = 13, y = 25 reads depth[1 + 1 * 12], which is
    // depth[13].
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < w; ++x)
            in[static_cast<size_t>(x + y * w)] = frame.depth[(x % 12) + (y % 12) * 12];
    const int r = RadarData::SpatialWindowRadius(w, 0.205f);
    CachedSpatialRangeMean fast;
    fast.SetRange(0, 50);
    auto run = [&] {
        if (method == Method::Fast) fast.SpatialRangeMeanFlat(in, out, w, w, r, r, 0.456f, 0.701f);
        if (method == Method::Histogram) fast.SpatialRangeMeanHistogram(in, out, w, w, r, r, 0.456f, 0.701f);
        if (method == Method::Exact)
            ExactSpatialRangeMean::SpatialRangeMeanFlat(in, out, w, w, r, r, 0.456f, 0.701f);
    };
    // Runs the chosen method once untimed; `fast` and `out` are then reused by each timed run.
    run();
    bench::AllocsPerIteration allocs(state);
    for (auto _ : state) {
        run();
        benchmark::DoNotOptimize(out.data());
    }
}
void RangeMeanFast(benchmark::State& state) {
    RangeMean(state, Method::Fast);
}
void RangeMeanHistogram(benchmark::State& state) {
    RangeMean(state, Method::Histogram);
}
void RangeMeanExact(benchmark::State& state) {
    RangeMean(state, Method::Exact);
}
BENCHMARK(RangeMeanFast)->Name("RangeMean/fast")->Arg(12)->Arg(128)->Unit(benchmark::kMicrosecond);
BENCHMARK(RangeMeanHistogram)->Name("RangeMean/histogram")->Arg(12)->Arg(128)->Unit(benchmark::kMicrosecond);
BENCHMARK(RangeMeanExact)
    ->Name("RangeMean/exact")
    ->Arg(12)
    ->Arg(128)
    ->Arg(256)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ambient
