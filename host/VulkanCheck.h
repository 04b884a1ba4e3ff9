#pragma once
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace ambient {

// Names the graphics interface in use in the log once a scene starts.
class VulkanCheck : public Component {
public:
    void Start() override;
};
AMBIENT_DECLARE_TYPE(VulkanCheck);

}  // namespace ambient
