/*
 * Start builds the simulator, adds the scene's forces after the built-in ones and fills it with
 * copies of the template; Update then advances it by the frame's delta time. The settings must be
 * set before Start, since the simulator's constructor throws for a missing record.
 */
#include "boids/BoidSpawner.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/ReferenceCodecs.h"
#include "engine/scene/Runtime.h"
#include "signal/Exceptions.h"

namespace ambient {

AMBIENT_REGISTER_TYPE(BoidSpawner, [](auto& t) {
    t.Field("_boidSettings", &BoidSpawner::_boidSettings)
        .Field("_boidPrefab", &BoidSpawner::_boidPrefab)
        .Field("_boidCount", &BoidSpawner::_boidCount)
        .Field("_boidForces", &BoidSpawner::_boidForces);
});

BoidSpawner::~BoidSpawner() = default;

void BoidSpawner::Start() {
    _boidSimulator = std::make_unique<BoidSimulator>(_boidSettings);
    for (const Handle<Component>& entry : _boidForces) {
        // Component and IBoidForce are unrelated bases, so only a run-time cast can find the
        // interface; an entry without it is logged and skipped.
        if (auto* force = dynamic_cast<IBoidForce*>(entry.Get())) {
            _boidSimulator->AddForce(force);
            continue;
        }
        Log::Warning("Object " + (entry ? entry->Name() : std::string("null")) + " is not an IBoidForce");
    }
    // Tested only when boids are wanted: a count of 0 starts an empty flock without a template.
    if (_boidCount > 0 && !_boidPrefab) throw ArgumentNullException("_boidPrefab");
    for (int i = 1; i <= _boidCount; ++i) {
        SceneObject* copy = GetRuntime().Instantiate(*_boidPrefab, &GetSceneObject());
        copy->SetName(fmt::format("Boid {}", i));
        _boidSimulator->AddBoid(copy->GetComponent<IBoid>());
    }
}

void BoidSpawner::Update() {
    if (_boidSimulator) _boidSimulator->Update(Time::DeltaTime());
}

}  // namespace ambient
