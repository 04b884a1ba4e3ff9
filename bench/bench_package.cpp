/*
 * Times three stages of package loading on synthetic input: opening an archive from memory,
 * decoding a PNG and replacing the running scene. Inputs are built before the timed loops, so only
 * the loading work is measured. The scene text, the field registration and the component registry
 * are tied together by the name Spinner and its field names, which have to stay the same in all
 * three.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "bench/AllocCounter.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/package/PackageArchive.h"
#include "engine/package/PackageBuilder.h"
#include "engine/package/PackageContent.h"
#include "engine/package/PackageManager.h"
#include "engine/package/PngDecoder.h"
#include "engine/package/SceneManager.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"
#include "tests/engine/package/PackageFixtures.h"

namespace ambient {
namespace {

struct Spinner : Component {
    float _speed = 1.0f;
    int _count = 0;
    Handle<SceneObject> _target;
};
AMBIENT_DECLARE_TYPE(Spinner);
AMBIENT_REGISTER_TYPE(Spinner, [](auto& t) {
    t.Field("_speed", &Spinner::_speed).Field("_count", &Spinner::_count).Field("_target", &Spinner::_target);
});

std::vector<std::uint8_t> Png(std::uint32_t size) {
    // Widening before the multiplication keeps the byte count from being computed in 32 bits.
    std::vector<std::uint8_t> pixels(size_t(size) * size * 4);
    // A repeatable pattern that varies from byte to byte: index 8 gives 248, index 9 gives 279 %
    // 251 = 28.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = std::uint8_t(i * 31 % 251);
    return fixtures::EncodePng(size, size, pixels);
}

// Every object, the first included, refers to O0 by name, so each component has one reference to
// resolve as well as plain values.
std::string Scene(int objects) {
    std::string s = R"({"objects": [)";
    for (int i = 0; i < objects; ++i) {
        if (i) s += ",";
        s +=
            R"({"name": "O)" + std::to_string(i) + R"(", "transform": {"position": [1, 2, 3]}, "components": [
            {"type": "Spinner", "fields": {"_speed": 2.5, "_count": 3, "_target": "O0"}}]})";
    }
    return s + "]}";
}

void ArchiveRead(benchmark::State& state) {
    PackageBuilder b;
    const int entries = int(state.range(0));
    for (int i = 0; i < entries; ++i) b.AddText("data/e" + std::to_string(i) + ".json", Scene(8));
    const auto bytes = b.Build();
    for (auto _ : state)
        benchmark::DoNotOptimize(PackageArchive::FromBytes(bytes, "bench.ambpkg").TotalBytes());
    state.SetBytesProcessed(state.iterations() * std::int64_t(bytes.size()));
}
BENCHMARK(ArchiveRead)->Name("Package/archive-read/entries")->Arg(16)->Arg(256);

void PngDecode(benchmark::State& state) {
    const auto png = Png(std::uint32_t(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(PngDecoder::Decode(png).rgba.data());
    // Items are pixels: a size of 256 counts 65,536 per decode.
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}
BENCHMARK(PngDecode)->Name("Package/png-decode/size")->Arg(256)->Arg(1024);

// The main-thread part of a scene change: replace the running scene by one of N objects, each with a
// component whose fields and a reference are filled from the description.
void SceneReplace(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    ComponentRegistry::Instance().Register<Spinner>("Spinner");
    const int objects = int(state.range(0));
    Runtime runtime;
    PackageManager packages(runtime);
    SceneManager scenes(packages);
    PackageBuilder b;
    // The manifest entry, the archive entry and the path passed to LoadSceneAsync are the same
    // string.
    b.AddText("manifest.json", R"({"name": "bench", "scenes": ["scenes/A.json"]})");
    b.AddText("scenes/A.json", Scene(objects));
    const auto path = std::string("/tmp/ambient-bench-package.ambpkg");
    b.Write(path);
    packages.LoadFromFile(path);
    for (auto _ : state) {
        auto op = scenes.LoadSceneAsync("scenes/A.json");
        benchmark::DoNotOptimize(op->IsDone());
        // The frame is inside the timed loop, so work the scene change leaves to it is counted
        // too.
        runtime.Frame(0.02f);
    }
    state.SetItemsProcessed(state.iterations() * objects);
    // The file stays on disk until the last iteration is over.
    std::remove(path.c_str());
}
BENCHMARK(SceneReplace)
    ->Name("Package/scene-replace/objects")
    ->Arg(10)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ambient
