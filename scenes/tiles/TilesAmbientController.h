#pragma once
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace ambient {

// Sends every tile of the rainbow spawner on its object back to rest once nobody has been present
// for `timeToAmbient` seconds; once per absence.
class TilesAmbientController : public Component {
public:
    float timeToAmbient = 10.0f;

    bool inAmbient = true;
    bool canGoToAmbient = true;

    void Update() override;

    AMBIENT_REFLECT(TilesAmbientController);
};

}  // namespace ambient
