/*
 * Ties the fields of BoidSettings to the names under which the type registry knows them.
 */
#include "boids/BoidSettings.h"

#include "engine/data/TypeRegistry.h"

namespace ambient {

// A field added to the struct needs an entry here too, or the registry does not know it. The
// string and the member pointer are separate, so renaming a member need not change its registered
// name.
AMBIENT_REGISTER_TYPE(BoidSettings, [](auto& t) {
    t.Field("Bounds", &BoidSettings::Bounds)
        .Field("MaximumForce", &BoidSettings::MaximumForce)
        .Field("PropelEnabled", &BoidSettings::PropelEnabled)
        .Field("PropelPositivePower", &BoidSettings::PropelPositivePower)
        .Field("PropelNegativePower", &BoidSettings::PropelNegativePower)
        .Field("WallsEnabled", &BoidSettings::WallsEnabled)
        .Field("WallsPadding", &BoidSettings::WallsPadding)
        .Field("WallsPower", &BoidSettings::WallsPower)
        .Field("FlockEnabled", &BoidSettings::FlockEnabled)
        .Field("FlockRadius", &BoidSettings::FlockRadius)
        .Field("FlockPower", &BoidSettings::FlockPower)
        .Field("AlignEnabled", &BoidSettings::AlignEnabled)
        .Field("AlignRadius", &BoidSettings::AlignRadius)
        .Field("AlignPower", &BoidSettings::AlignPower)
        .Field("AvoidEnabled", &BoidSettings::AvoidEnabled)
        .Field("AvoidRadius", &BoidSettings::AvoidRadius)
        .Field("AvoidPower", &BoidSettings::AvoidPower);
});

}  // namespace ambient
