#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/AllocCounter.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/animation/Animator.h"
#include "engine/data/JsonMapper.h"
#include "engine/scene/Runtime.h"

namespace ambient {
namespace {

// A tile as the rainbow wall has them: a resting state and a flipping state that blends two poses
// of its content by "sway", its speed set by "flip_speed"; "state" switches between them.
constexpr const char* TILE = R"({
  "parameters": [{"name": "state", "type": "Int"}, {"name": "sway", "type": "Float"},
                 {"name": "flip_speed", "type": "Float", "defaultFloat": 1}],
  "states": [
    {"name": "Rest", "clip": {"length": 2, "curves": [
      {"path": "content", "property": "scale.x", "curve": [{"time": 0, "value": 1}, {"time": 1, "value": 1.05}, {"time": 2, "value": 1}]},
      {"path": "content", "property": "scale.y", "curve": [{"time": 0, "value": 1}, {"time": 1, "value": 1.05}, {"time": 2, "value": 1}]}]}},
    {"name": "Flip", "speedParameter": "flip_speed",
     "clip": {"length": 1, "curves": [
       {"path": "content", "property": "rotation.y", "curve": [{"time": 0, "value": 0}, {"time": 1, "value": 180}]}]},
     "blends": [{"parameter": "sway", "poses": [
       {"threshold": -1, "clip": {"length": 1, "curves": [
         {"path": "content/shape", "property": "rotation.z", "curve": [{"time": 0, "value": -20}, {"time": 1, "value": -10}]},
         {"path": "content/shape", "property": "position.y", "curve": [{"time": 0, "value": 0}, {"time": 1, "value": 0.2}]}]}},
       {"threshold": 1, "clip": {"length": 1, "curves": [
         {"path": "content/shape", "property": "rotation.z", "curve": [{"time": 0, "value": 20}, {"time": 1, "value": 10}]},
         {"path": "content/shape", "property": "position.y", "curve": [{"time": 0, "value": 0.2}, {"time": 1, "value": 0}]}]}}]}]}],
  "transitions": [
    {"from": "Rest", "to": "Flip", "duration": 0.2, "conditions": [{"parameter": "state", "mode": "Equals", "threshold": 1}]},
    {"from": "Flip", "to": "Rest", "duration": 0.2, "conditions": [{"parameter": "state", "mode": "Equals", "threshold": 0}]}]
})";

// One frame of N animators: each tile's parameters set as its controller would, then evaluated.
// Tiles switch state in a staggered rhythm, so some are always cross-fading.
void AnimatorEvaluate(benchmark::State& state) {
    const int count = int(state.range(0));
    RegisterAnimationTypes();
    Runtime rt;
    auto controller = std::make_shared<AnimatorController>();
    FromJsonOverwrite(TILE, *controller);
    std::vector<Animator*> animators;
    for (int i = 0; i < count; ++i) {
        SceneObject* tile = rt.CreateObject("Tile " + std::to_string(i));
        SceneObject* content = rt.CreateObject("content", tile);
        rt.CreateObject("shape", content);
        auto* a = tile->AddComponent<Animator>();
        a->SetController(controller);
        animators.push_back(a);
    }
    int frame = 0;
    auto run = [&] {
        for (int i = 0; i < count; ++i) {
            Animator& a = *animators[i];
            a.SetInteger("state", ((frame + i * 7) / 45) % 2);
            a.SetFloat("sway", float((frame + i) % 120) / 60.0f - 1);
            a.SetFloat("flip_speed", 1.5f);
            a.Evaluate(1.0f / 60);
        }
        ++frame;
    };
    for (int i = 0; i < 200; ++i) run();  // binds every animator and passes every transition
    bench::AllocsPerIteration allocs(state);
    for (auto _ : state) run();
}
BENCHMARK(AnimatorEvaluate)->Name("Animator/Evaluate")->Arg(120)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ambient
