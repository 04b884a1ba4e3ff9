#include "scenes/butterflies/ButterfliesTypes.h"

#include "engine/data/TypeInfo.h"
#include "scenes/butterflies/ButterflyBehavior.h"
#include "scenes/butterflies/ButterflyBehaviorSettings.h"
#include "scenes/butterflies/ButterflyMovement.h"
#include "scenes/butterflies/ButterflyMovementSettings.h"
#include "scenes/butterflies/ButterflySceneDirector.h"
#include "scenes/butterflies/ButterflySceneSettings.h"
#include "scenes/butterflies/ColumnPresenceAggregator.h"
#include "scenes/butterflies/FlowerAnimator.h"
#include "scenes/butterflies/FlowerDisturbable.h"
#include "scenes/butterflies/LandingSpot.h"

namespace ambient {

void RegisterButterfliesTypes() {
    TypeOf<ButterflyMovementSettings>();
    TypeOf<ButterflyBehaviorSettings>();
    TypeOf<ButterflySceneSettings>();
    TypeOf<ButterflyMovement>();
    TypeOf<ButterflyBehavior>();
    TypeOf<LandingSpot>();
    TypeOf<ButterflySceneDirector>();
    TypeOf<ColumnPresenceAggregator>();
    TypeOf<FlowerAnimator>();
    TypeOf<FlowerDisturbable>();
}

}  // namespace ambient
