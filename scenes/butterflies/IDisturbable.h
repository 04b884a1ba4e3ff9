#pragma once
#include "engine/core/Vector3.h"

namespace ambient {

// Something presence in front of the screen can disturb: landing spots, flowers and butterflies.
// `lateral` is the signed sideways presence gradient the director prepared.
class IDisturbable {
public:
    virtual ~IDisturbable() = default;
    virtual bool CanDisturb() const = 0;
    virtual Vector3 Position() const = 0;
    virtual void Disturb(float lateral) = 0;
};

}  // namespace ambient
