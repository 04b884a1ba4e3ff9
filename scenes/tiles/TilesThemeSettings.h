#pragma once
#include "engine/core/Color.h"
#include "engine/data/Reflect.h"

namespace ambient {

// The blue wall's colours: backgrounds and star colours by odd/even tile, one colour per circle quarter.
struct TilesThemeSettings {
    Color backgroundColorOdd{1, 1, 1, 1};
    Color backgroundColorEven{1, 1, 1, 1};
    Color tileCircleUpperLeft{1, 1, 1, 1};
    Color tileCircleUpperRight{1, 1, 1, 1};
    Color tileCircleLowerRight{1, 1, 1, 1};
    Color tileCircleLowerLeft{1, 1, 1, 1};
    Color tileStarColorOdd{1, 1, 1, 1};
    Color tileStarColorEven{1, 1, 1, 1};
};

AMBIENT_DECLARE_TYPE(TilesThemeSettings);

}  // namespace ambient
