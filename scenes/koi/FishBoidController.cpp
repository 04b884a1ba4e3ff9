/*
 * Builds a boid simulator from the configured settings and forces, then advances it by the frame
 * time. Awake has to run before fish or forces are added, since the forwarding methods do nothing
 * while there is no simulator.
 */
#include "scenes/koi/FishBoidController.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/ReferenceCodecs.h"
#include "scenes/koi/FishMovement.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(FishBoidController, [](auto& t) {
    t.Field("_settings", &FishBoidController::_settings)
        .Field("_boidForces", &FishBoidController::_boidForces);
});

void FishBoidController::Awake() {
    // Without configured settings the simulator runs on default ones.
    if (!_settings) _settings = std::make_shared<BoidSettings>();
    _simulator = std::make_unique<BoidSimulator>(_settings);
    for (const Handle<Component>& entry : _boidForces) {
        Component* c = entry.Get();
        if (!c) continue;
        // The list holds plain components, so the force interface is looked up at run time. Empty
        // entries are skipped silently, wrong ones are logged, and the rest are still added.
        if (auto* force = dynamic_cast<IBoidForce*>(c))
            _simulator->AddForce(force);
        else
            Log::Error(fmt::format("Boid force {} does not implement {}",
                                   fmt::format("{} ({})", c->Name(), c->TypeName()), "IBoidForce"));
    }
}

void FishBoidController::Update() {
    if (_simulator) _simulator->Update(Time::DeltaTime());
}

void FishBoidController::RegisterBoid(FishMovement* fishMovement) {
    if (_simulator && fishMovement) _simulator->AddBoid(fishMovement);
}

void FishBoidController::UnregisterBoid(FishMovement* fishMovement) {
    if (_simulator && fishMovement) _simulator->RemoveBoid(fishMovement);
}

void FishBoidController::AddForce(IBoidForce* force) {
    if (_simulator && force) _simulator->AddForce(force);
}

void FishBoidController::RemoveForce(IBoidForce* force) {
    if (_simulator && force) _simulator->RemoveForce(force);
}

}  // namespace ambient
