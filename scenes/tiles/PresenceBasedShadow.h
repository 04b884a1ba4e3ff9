#pragma once
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace ambient {

class Material;

// A shadow that darkens as presence comes nearer: its material's "_BaseColor" alpha follows the
// rainbow orchestrator's smoothed shadow amount.
class PresenceBasedShadow : public Component {
public:
    void Start() override;
    void Update() override;

    AMBIENT_REFLECT(PresenceBasedShadow);

private:
    Material* _material = nullptr;
};

}  // namespace ambient
