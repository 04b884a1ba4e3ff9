// What handing a finished 1080p frame (4 samples per pixel, as the player draws) to the output
// file costs the frame thread: read back synchronously and written on the frame thread (the
// baseline, as the player did it before) against a pixel-pack read-back collected one frame later
// and written on the writer's thread. A cheap cleared frame stands in for the scene, so the
// figures are the tooling's; the encoder is a stand-in that only touches the rows, as the
// copy into ffmpeg's pipe does.
#include <benchmark/benchmark.h>

#include <memory>
#include <span>
#include <vector>

#include "bench/AllocCounter.h"
#include "engine/core/Color.h"
#include "engine/render/FrameSink.h"
#include "engine/render/FrameWriter.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/PixelReadback.h"
#include "engine/render/RenderTexture.h"

using namespace ambient;

namespace {

GraphicsContext& Context() {
    static std::unique_ptr<GraphicsContext> context = GraphicsContext::CreateOffscreen();
    return *context;
}

class TouchingSink : public FrameSink {
public:
    void Write(std::span<const std::uint8_t> rgba, int, int, RowOrder) override {
        std::uint32_t sum = 0;
        for (size_t i = 0; i < rgba.size(); i += 64) sum += rgba[i];
        benchmark::DoNotOptimize(sum);
    }
};

void Draw(RenderTexture& target, int frame) {
    target.Clear(true, true, Color((frame % 200) / 255.0f, 0.3f, 0.5f, 1));
}

void BM_Sync(benchmark::State& state) {
    Context();
    auto target = RenderTexture::Create(1920, 1080, true, 4);
    TouchingSink sink;
    std::vector<std::uint8_t> pixels;
    int frame = 0;
    Draw(*target, frame++);
    target->ReadPixels(pixels);
    bench::AllocsPerIteration allocs(state);
    for (auto _ : state) {
        Draw(*target, frame++);
        target->ReadPixels(pixels);
        sink.Write(pixels, 1920, 1080, FrameSink::RowOrder::TopDown);
    }
}

void BM_PixelPack(benchmark::State& state) {
    Context();
    auto target = RenderTexture::Create(1920, 1080, true, 4);
    PixelReadback readback;
    FrameWriter writer(std::make_unique<TouchingSink>());
    int frame = 0;
    // Warm: both buffers in use and the writer's frames at full size.
    for (int i = 0; i < 4; ++i) {
        Draw(*target, frame++);
        const auto previous = readback.Swap(*target);
        if (!previous.empty()) writer.Submit(previous, 1920, 1080, FrameSink::RowOrder::BottomUp);
        readback.Release();
    }
    bench::AllocsPerIteration allocs(state);
    for (auto _ : state) {
        Draw(*target, frame++);
        const auto previous = readback.Swap(*target);
        writer.Submit(previous, 1920, 1080, FrameSink::RowOrder::BottomUp);
        readback.Release();
    }
    writer.Finish();
}

}  // namespace

BENCHMARK(BM_Sync)->Name("Output/readback_sync/1920x1080")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PixelPack)->Name("Output/readback_pbo/1920x1080")->Unit(benchmark::kMillisecond)->UseRealTime();
