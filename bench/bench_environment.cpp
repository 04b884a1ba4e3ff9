// One frame of the environment owner and the colour grading (no rendering): the DataObject's
// smoothing of its ~20 signals and 41 weather weights, and the grading components writing their
// material parameters. The floor is a frame of a runtime with nothing in it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/AllocCounter.h"
#include "engine/core/Log.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Shader.h"
#include "engine/scene/Runtime.h"
#include "scenes/painting/BrushwaveDataToShader.h"
#include "scenes/painting/DataObject.h"
#include "scenes/painting/DistortWindThermal.h"
#include "scenes/painting/GoldenHourWhiteBalance.h"
#include "scenes/painting/NoonToFinalSaturation.h"
#include "scenes/painting/PaintingTypes.h"

namespace ambient {
namespace {

constexpr double DT = 1.0 / 60.0;
constexpr const char* RECORD =
    R"({"presence": true, "temperatureUnit": "F", "temperatureValue": 64, "weatherIcon": "DAY_RAIN",
        "widgetsState": "MINIMIZED", "lux": 310.5, "weatherTemperatureCelsius": 17.8, "weatherTemperatureFarenheit": 64,
        "weatherRaw": {"weatherReport": {"wind": {"windSpeedDegrees": 250, "windSpeedValue": 6.5}}}})";

// The environment owner and a painted layer graded by every component but the temperature
// saturation (an alternative to the noon one). The time of day is the device's, as on the TV.
class GradedScene {
public:
    explicit GradedScene(bool graded) {
        Log::SetStderrEnabled(false);
        _context = GraphicsContext::CreateOffscreen();
        RegisterRenderTypes();
        RegisterPaintingTypes();
        if (!graded) return;
        _environment = _rt.CreateObject("DataObject")->AddComponent<DataObject>();
        SceneObject* layer = _rt.CreateObject("Layer");
        _material = std::make_shared<Material>(Shader::Find("Unlit/Color"));
        layer->AddComponent<MeshRenderer>()->SetSharedMaterial(_material);
        layer->AddComponent<GoldenHourWhiteBalance>();
        layer->AddComponent<NoonToFinalSaturation>();
        layer->AddComponent<DistortWindThermal>();
        layer->AddComponent<BrushwaveDataToShader>();
        _environment->UpdateData(RECORD);
    }
    ~GradedScene() { Log::SetStderrEnabled(true); }

    void Frame() { _rt.Frame(DT); }
    void Record() { _environment->UpdateData(RECORD); }
    float Drippiness() const { return _environment ? _environment->smoothDrippiness : 0.0f; }

private:
    std::unique_ptr<GraphicsContext> _context;
    Runtime _rt;
    DataObject* _environment = nullptr;
    std::shared_ptr<Material> _material;
};

void EnvironmentFrame(benchmark::State& state) {
    GradedScene scene(state.range(0) != 0);
    for (int i = 0; i < 600; ++i) scene.Frame();  // every material slot made, every signal moving
    {
        bench::AllocsPerIteration allocs(state);
        for (auto _ : state) scene.Frame();
    }
    benchmark::DoNotOptimize(scene.Drippiness());
}
BENCHMARK(EnvironmentFrame)
    ->Name("Environment/Frame")
    ->ArgName("graded")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

// A host record: the mapping of the JSON onto the owner's fields and its log line.
void EnvironmentRecord(benchmark::State& state) {
    GradedScene scene(true);
    for (int i = 0; i < 10; ++i) scene.Record();
    {
        bench::AllocsPerIteration allocs(state);
        for (auto _ : state) scene.Record();
    }
}
BENCHMARK(EnvironmentRecord)->Name("Environment/Record")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ambient
