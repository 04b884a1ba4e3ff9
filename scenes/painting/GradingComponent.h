#pragma once
#include "engine/scene/Component.h"

namespace ambient {

class DataObject;
class Material;

// The common part of the colour-grading components: each frame they read the environment owner's
// smoothed signals and write float parameters of the shared material of the renderer on their own
// object. Without an environment owner, a renderer or its material nothing is written.
class GradingComponent : public Component {
public:
    void Update() final;

protected:
    virtual void Grade(const DataObject& environment, Material& material) = 0;
};

}  // namespace ambient
