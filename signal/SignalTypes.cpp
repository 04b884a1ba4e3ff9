#include "signal/SignalTypes.h"

#include "engine/data/TypeInfo.h"
#include "engine/scene/ComponentRegistry.h"
#include "signal/FloatKalmanFilter.h"
#include "signal/PIDController.h"
#include "signal/Remapper.h"

namespace ambient {

void RegisterSignalTypes() {
    TypeOf<Remapper>();
    TypeOf<FloatKalmanFilter::Settings>();
    TypeOf<PIDController>();
    ComponentRegistry& registry = ComponentRegistry::Instance();
    if (!registry.Find(typeid(PIDController))) registry.Register<PIDController>("PIDController");
}

}  // namespace ambient
