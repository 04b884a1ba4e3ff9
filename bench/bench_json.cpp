// Filling a radar-frame-sized record from JSON text: ours (the data registry over simdjson) against
// nlohmann-json's DOM parse plus copy, in the same run.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "bench/AllocCounter.h"
#include "engine/data/JsonMapper.h"
#include "engine/data/Reflect.h"
#include "engine/data/TypeRegistry.h"

namespace ambient {
namespace {

// The target both benchmarks fill. It lives outside the timed loops, so each iteration overwrites
// the values of the one before.
struct FrameRecord {
    std::vector<float> energy;
    std::vector<float> depth;
    std::vector<float> velocity;
    std::int32_t elevationBinCount = 0;
    std::int32_t azimuthBinCount = 0;
    float binSize = 0.0f;
};
AMBIENT_DECLARE_TYPE(FrameRecord);

// The names given here are the JSON keys the mapper matches, so they have to agree with the keys
// FrameText writes and the ones Nlohmann looks up.
AMBIENT_REGISTER_TYPE(FrameRecord, [](auto& t) {
    t.Field("energy", &FrameRecord::energy)
        .Field("depth", &FrameRecord::depth)
        .Field("velocity", &FrameRecord::velocity)
        .Field("elevationBinCount", &FrameRecord::elevationBinCount)
        .Field("azimuthBinCount", &FrameRecord::azimuthBinCount)
        .Field("binSize", &FrameRecord::binSize);
});

// A frame as the host sends it: energies with several digits, depths in range bins, velocities
// around the offset of 32 with many cells at 0 (no reading).
std::string FrameText(int cells) {
    // A fixed seed gives both benchmarks the same text, so their times and bytes per second can be
    // compared.
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // Calls value() once per cell, in order. The three arrays draw from one generator in turn, so
    // reordering them changes the text.
    auto array = [&](auto value) {
        std::string s = "[";
        for (int i = 0; i < cells; ++i) {
            if (i) s += ",";
            s += fmt::format("{}", value());
        }
        return s + "]";
    };
    std::string energy = array([&] { return unit(rng) * 0.8f; });
    // The cast truncates: a draw of 0.5 gives 9.5 and is written as 9. The float array is thus
    // filled from whole-number tokens.
    std::string depth = array([&] { return static_cast<int>(unit(rng) * 19.0f); });
    // The first draw makes about 60% of the cells 0; for the rest a second draw spreads the value
    // from 28 to 36, so 0.25 gives 30.
    std::string velocity = array([&] { return unit(rng) < 0.6f ? 0.0f : 28.0f + unit(rng) * 8.0f; });
    // Doubled braces are fmt's escape for a literal brace; the single pairs take the arrays.
    return fmt::format(
        R"({{"energy": {}, "depth": {}, "velocity": {}, "elevationBinCount": 12, "azimuthBinCount": 12,)"
        R"( "binSize": 0.125}})",
        energy, depth, velocity);
}

void Ours(benchmark::State& state) {
    std::string text = FrameText(static_cast<int>(state.range(0)));
    JsonMapper mapper;
    FrameRecord record;
    mapper.FromJsonOverwrite(text, record);  // grows the parser and the arrays once
    {
        bench::AllocsPerIteration allocs(state);
        for (auto _ : state) {
            mapper.FromJsonOverwrite(text, record);
            benchmark::DoNotOptimize(record.energy.data());
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// A missing key leaves the output as it was instead of throwing.
void FillFrom(const nlohmann::json& j, const char* key, std::vector<float>& out) {
    if (auto it = j.find(key); it != j.end()) it->get_to(out);
}

void Nlohmann(benchmark::State& state) {
    std::string text = FrameText(static_cast<int>(state.range(0)));
    FrameRecord record;
    {
        bench::AllocsPerIteration allocs(state);
        for (auto _ : state) {
            // The DOM is built and destroyed inside the loop, so its allocations count in every
            // iteration.
            nlohmann::json j = nlohmann::json::parse(text);
            FillFrom(j, "energy", record.energy);
            FillFrom(j, "depth", record.depth);
            FillFrom(j, "velocity", record.velocity);
            if (auto it = j.find("elevationBinCount"); it != j.end()) it->get_to(record.elevationBinCount);
            if (auto it = j.find("azimuthBinCount"); it != j.end()) it->get_to(record.azimuthBinCount);
            if (auto it = j.find("binSize"); it != j.end()) it->get_to(record.binSize);
            benchmark::DoNotOptimize(record.energy.data());
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// 144 cells are the 12 × 12 bins the text declares.
BENCHMARK(Ours)->Name("JsonFill/ours")->Arg(144);
BENCHMARK(Nlohmann)->Name("JsonFill/nlohmann")->Arg(144);

}  // namespace
}  // namespace ambient
