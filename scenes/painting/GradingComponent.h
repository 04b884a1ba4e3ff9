#pragma once
#include "engine/scene/Component.h"

namespace ambient {

class DataObject;
class Material;

// The common part of the colour-grading components: each frame they read the environment owner's
// smoothed signals and write float parameters of the shared material of the renderer on their own
// object.
class GradingComponent : public Component {
protected:
    // The environment owner; null when none lives.
    static const DataObject* Environment();
    // The shared material of this object's renderer; null without a renderer or a material.
    Material* TargetMaterial() const;
};

}  // namespace ambient
