#pragma once
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace ambient {

// A constant spin about z.
class Rotate : public Component {
public:
    void Update() override;

    AMBIENT_REFLECT(Rotate);

private:
    float _rotateSpeed = 0.0f;
};

}  // namespace ambient
