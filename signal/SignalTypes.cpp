/*
 * Adds the PID controller to the component registry unless its type is already there, so a
 * repeated call changes nothing.
 */
#include "signal/SignalTypes.h"

#include "engine/scene/ComponentRegistry.h"
#include "signal/PIDController.h"

namespace ambient {

void RegisterSignalTypes() {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    if (!registry.Find(typeid(PIDController))) registry.Register<PIDController>("PIDController");
}

}  // namespace ambient
