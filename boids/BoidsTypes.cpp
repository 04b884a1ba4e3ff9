/*
 * Enters the boid components into the registry, after the types of the signal module.
 */
#include "boids/BoidsTypes.h"

#include "boids/BoidComponent.h"
#include "boids/BoidSpawner.h"
#include "boids/DragonflyBoidForce.h"
#include "boids/MouseBoidForce.h"
#include "boids/RadarBoidForce.h"
#include "boids/RadarRepelBoidForce.h"
#include "boids/RadialAttractForce.h"
#include "engine/scene/ComponentRegistry.h"
#include "signal/SignalTypes.h"

namespace ambient {

void RegisterBoidsTypes() {
    RegisterSignalTypes();
    ComponentRegistry& registry = ComponentRegistry::Instance();
    // Each string is the key by which scene files find the class, so a renamed class must keep its
    // string or existing scenes no longer find it.
    registry.Register<BoidComponent>("BoidComponent");
    registry.Register<BoidSpawner>("BoidSpawner");
    registry.Register<MouseBoidForce>("MouseBoidForce");
    registry.Register<RadarBoidForce>("RadarBoidForce");
    registry.Register<RadarRepelBoidForce>("RadarRepelBoidForce");
    registry.Register<RadialAttractForce>("RadialAttractForce");
    registry.Register<DragonflyBoidForce>("DragonflyBoidForce");
}

}  // namespace ambient
