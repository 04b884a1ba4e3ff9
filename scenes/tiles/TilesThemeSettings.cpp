/*
 * Registers the theme's eight colours under their member names, which makes them reachable by name
 * as data fields.
 */
#include "scenes/tiles/TilesThemeSettings.h"

#include "engine/data/TypeRegistry.h"

namespace ambient {

// A colour added to the struct needs its own line here to become a registered field, and renaming
// a string changes the name that data has to use.
AMBIENT_REGISTER_TYPE(TilesThemeSettings, [](auto& t) {
    using S = TilesThemeSettings;
    t.Field("backgroundColorOdd", &S::backgroundColorOdd)
        .Field("backgroundColorEven", &S::backgroundColorEven)
        .Field("tileCircleUpperLeft", &S::tileCircleUpperLeft)
        .Field("tileCircleUpperRight", &S::tileCircleUpperRight)
        .Field("tileCircleLowerRight", &S::tileCircleLowerRight)
        .Field("tileCircleLowerLeft", &S::tileCircleLowerLeft)
        .Field("tileStarColorOdd", &S::tileStarColorOdd)
        .Field("tileStarColorEven", &S::tileStarColorEven);
});

}  // namespace ambient
