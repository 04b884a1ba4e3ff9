#include "boids/BoidsTypes.h"

#include "boids/BoidComponent.h"
#include "boids/BoidSettings.h"
#include "boids/BoidSpawner.h"
#include "boids/DragonflyBoidForce.h"
#include "boids/MouseBoidForce.h"
#include "boids/RadarBoidForce.h"
#include "boids/RadarRepelBoidForce.h"
#include "boids/RadialAttractForce.h"
#include "engine/data/TypeInfo.h"
#include "engine/scene/ComponentRegistry.h"
#include "signal/SignalTypes.h"

namespace ambient {

namespace {
template <class T>
void Add(ComponentRegistry& registry, const char* name) {
    TypeOf<T>();
    if (!registry.Find(typeid(T))) registry.Register<T>(name);
}
}  // namespace

void RegisterBoidsTypes() {
    RegisterSignalTypes();
    TypeOf<BoidSettings>();
    TypeOf<DragonflyBoidForce::Settings>();
    ComponentRegistry& registry = ComponentRegistry::Instance();
    Add<BoidComponent>(registry, "BoidComponent");
    Add<BoidSpawner>(registry, "BoidSpawner");
    Add<MouseBoidForce>(registry, "MouseBoidForce");
    Add<RadarBoidForce>(registry, "RadarBoidForce");
    Add<RadarRepelBoidForce>(registry, "RadarRepelBoidForce");
    Add<RadialAttractForce>(registry, "RadialAttractForce");
    Add<DragonflyBoidForce>(registry, "DragonflyBoidForce");
}

}  // namespace ambient
