// Host input bursts: what a burst of large radar frames leaves resident once a frame has delivered it.
// The queue holds at most its byte limit; after delivery the memory goes back to the system.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "bench/AllocCounter.h"
#include "engine/scene/Runtime.h"
#include "host/AmbientApp.h"
#include "radar/RadarData.h"

namespace ambient {
namespace {

double ResidentMegabytes() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / double(1 << 20);
}

// A frame of the largest grid the radar accepts, about 1 MB of JSON.
std::string LargestFrame() {
    std::string values;
    for (int i = 0; i < 256 * 256; ++i) values += i ? ",0.25" : "0.25";
    return "{\"azimuthBinCount\": 256, \"elevationBinCount\": 256, \"energy\": [" + values +
           "], \"depth\": [" + values + "], \"velocity\": [" + values + "]}";
}

void HostInputBurst(benchmark::State& state) {
    AmbientApp app;
    {
        Runtime::CurrentScope current(app.GetRuntime());
        app.GetRuntime().CreateObject("Radar")->AddComponent<RadarData>();
    }
    const std::string frame = LargestFrame();
    app.Frame(1.0 / 60.0);
    app.PostRadarFrame(frame);  // the radar arrays reach their full size once
    app.Frame(1.0 / 60.0);
    const double before = ResidentMegabytes();
    double queued = 0, after = 0;
    int frames = 0;
    for (auto _ : state) {
        frames = 0;
        while (app.PostRadarFrame(frame) == HostInputQueue::PostResult::Ok) ++frames;
        queued = ResidentMegabytes();
        app.Frame(1.0 / 60.0);
        after = ResidentMegabytes();
    }
    state.counters["frames_per_burst"] = frames;
    state.counters["rss_before_MB"] = before;
    state.counters["rss_queued_MB"] = queued;
    state.counters["rss_after_MB"] = after;
}
BENCHMARK(HostInputBurst)
    ->Name("HostInput/burst/largest-frames")
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ambient
