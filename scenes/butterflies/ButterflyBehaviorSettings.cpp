/*
 * Makes the butterfly behaviour record known to the type registry, pairing the name of each tuning
 * value with the member that holds it.
 */
#include "scenes/butterflies/ButterflyBehaviorSettings.h"

#include "engine/data/TypeRegistry.h"

namespace ambient {

AMBIENT_REGISTER_TYPE(ButterflyBehaviorSettings, [](auto& t) {
    using S = ButterflyBehaviorSettings;
    // The name strings stand apart from the C++ members, so renaming a member leaves the
    // registered name unchanged unless its string is edited too.
    t.Field("SearchRadius", &S::SearchRadius)
        .Field("MinSearchDelay", &S::MinSearchDelay)
        .Field("MaxSearchDelay", &S::MaxSearchDelay)
        .Field("MinSearchChangeInterval", &S::MinSearchChangeInterval)
        .Field("MaxSearchChangeInterval", &S::MaxSearchChangeInterval)
        .Field("SearchArriveRadius", &S::SearchArriveRadius)
        .Field("BacksideCollisionImpulse", &S::BacksideCollisionImpulse)
        .Field("MinRestDuration", &S::MinRestDuration)
        .Field("MaxRestDuration", &S::MaxRestDuration)
        .Field("MinStartleDelay", &S::MinStartleDelay)
        .Field("MaxStartleDelay", &S::MaxStartleDelay)
        .Field("LeaveArriveRadius", &S::LeaveArriveRadius);
});

}  // namespace ambient
