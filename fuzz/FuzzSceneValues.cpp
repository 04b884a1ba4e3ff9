// A real scene package run with values the fuzzer chooses: each three bytes of the input pick one of
// the package's numbers (SceneValues) and what it becomes, an extreme from the table below or (with
// four more bytes) any finite float. The package is loaded through the host bridge and run for a few hundred
// frames under the simulated walk: no crash, no frame over the limit, no NaN in a transform.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "app/capi/AmbientModules.h"
#include "engine/core/Log.h"
#include "fuzz/SceneValues.h"

namespace {

constexpr int MAX_CHANGES = 8;
constexpr int FRAMES = 300;
constexpr double FRAME_LIMIT_SECONDS = 1.0;
constexpr std::array<double, 12> EXTREMES = {0, 1e-30, -1, 1e9, 3e38, -3e38, 1, 0.5, 1e-6, 100, -1e9, 65536};

std::unique_ptr<ambient::fuzz::SceneValues> g_values;
std::string g_scratch;

}  // namespace

// The package: a first argument --package=PATH (taken off the arguments; the normal build's one
// replay program serves every package), else $AMBIENT_FUZZ_PACKAGE, else the one the target was built
// for.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    constexpr std::string_view FLAG = "--package=";
    std::string package;
    if (*argc > 1 && std::string_view((*argv)[1]).starts_with(FLAG)) {
        package = std::string_view((*argv)[1]).substr(FLAG.size());
        std::copy((*argv) + 2, (*argv) + *argc + 1, (*argv) + 1);  // argv[argc] is null
        --*argc;
    } else if (const char* env = std::getenv("AMBIENT_FUZZ_PACKAGE")) {
        package = env;
    } else {
#ifdef AMBIENT_FUZZ_PACKAGE
        package = AMBIENT_FUZZ_PACKAGE;
#endif
    }
    if (package.empty()) {
        std::fprintf(stderr, "no package: give --package=PATH first or set AMBIENT_FUZZ_PACKAGE\n");
        std::exit(2);
    }
    ambient::Log::SetStderrEnabled(false);
    ambient::RegisterAllModules();
    try {
        g_values = std::make_unique<ambient::fuzz::SceneValues>(package);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cannot read the package %s: %s\n", package.c_str(), e.what());
        std::exit(2);
    }
    g_scratch = "/tmp/ambient-fuzz-values-" + std::to_string(::getpid()) + ".ambpkg";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using ambient::fuzz::SceneValues;
    const size_t fields = g_values->Fields().size();
    std::vector<std::pair<std::size_t, double>> changes;
    for (size_t at = 0; at + 3 <= size && changes.size() < MAX_CHANGES;) {
        const size_t field = (data[at] | data[at + 1] << 8) % fields;
        const std::uint8_t pick = data[at + 2];
        at += 3;
        double value = 0;
        if (pick < 128 || at + 4 > size) {
            value = EXTREMES[pick % EXTREMES.size()];
        } else {
            std::uint32_t bits = 0;
            std::memcpy(&bits, data + at, 4);
            at += 4;
            const float f = std::bit_cast<float>(bits);
            value = std::isfinite(f) ? f : 3e38;
        }
        changes.emplace_back(field, value);
    }
    const SceneValues::Outcome o =
        SceneValues::Run(g_values->Build(changes), g_scratch, FRAMES, FRAME_LIMIT_SECONDS);
    const auto report = [&](const std::string& what) {
        std::fprintf(stderr, "scene values fault: %s\n", what.c_str());
        for (const auto& [field, value] : changes)
            std::fprintf(stderr, "  %s %s = %g\n", g_values->Fields()[field].entry.c_str(),
                         g_values->Fields()[field].pointer.c_str(), value);
        std::abort();
    };
    if (!o.nan.empty()) report("NaN in the transform of " + o.nan);
    if (o.slowestFrame > FRAME_LIMIT_SECONDS) report("a frame took " + std::to_string(o.slowestFrame) + " s");
    return 0;
}
