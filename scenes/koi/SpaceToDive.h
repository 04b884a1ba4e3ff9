#pragma once
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace ambient {

class FishAnimator;

// Development aid: the space key sends one fish to a set depth, to try dives by hand.
class SpaceToDive : public Component {
public:
    void Update() override;

    AMBIENT_REFLECT(SpaceToDive);

private:
    Handle<FishAnimator> _fishAnimatorManual;
    float _depth = 1.0f;
    float _duration = 1.0f;
};

}  // namespace ambient
