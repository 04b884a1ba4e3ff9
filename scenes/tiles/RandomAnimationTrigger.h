#pragma once
#include <string>

#include "engine/data/Reflect.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace ambient {

// Fires its animator's trigger `trigger` at random intervals between `minDelay` and `maxDelay`
// seconds (the first one sooner, so that copies started together fall out of step).
class RandomAnimationTrigger : public Component {
public:
    std::string trigger;
    float minDelay = 0.0f;
    float maxDelay = 0.0f;

    void Start() override;
    int Fired() const { return _fired; }

    AMBIENT_REFLECT(RandomAnimationTrigger);

private:
    Routine Run();
    int _fired = 0;
};

}  // namespace ambient
