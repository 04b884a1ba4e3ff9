#pragma once
#include "engine/data/Reflect.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace ambient {

// A shadow that slides out from under its tile (offset and clip margin growing over the
// orchestrator's `shadowExpandDuration`) when the room empties, and back in when presence returns.
class PresenceSensitiveShadow : public Component {
public:
    bool presence = true;

    void Update() override;
    bool InTransition() const { return _transition.IsRunning(); }

    AMBIENT_REFLECT(PresenceSensitiveShadow);

private:
    Routine Transition(bool show);

    RoutineHandle _transition;
};

}  // namespace ambient
