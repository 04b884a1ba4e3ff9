#pragma once
#include "engine/data/Reflect.h"
#include "scenes/painting/GradingComponent.h"

namespace ambient {

// White balance and tint through the golden hours, pulled toward clear-sky or overcast anchors by
// the cloud cover: "_Final_Tint" and "_Final_White_Balance". Low values apply outside the golden
// hours, High values at their peak.
class GoldenHourWhiteBalance : public GradingComponent {
public:
    float tintLowFullCloud = 0.0f, tintLowHalfCloud = 0.0f, tintLowNoCloud = 0.0f;
    float tintHighFullCloud = -0.1f, tintHighHalfCloud = 0.3f, tintHighNoCloud = 0.2f;
    float balanceLowFullCloud = 0.0f, balanceLowHalfCloud = 0.0f, balanceLowNoCloud = 0.0f;
    float balanceHighFullCloud = -0.1f, balanceHighHalfCloud = 0.5f, balanceHighNoCloud = 0.3f;
    float weatherCurve = 4.0f;

    struct Balance {
        float tint, whiteBalance;
    };
    // The values written for golden-hourness g and cloudiness c.
    Balance Evaluate(float goldenhourness, float cloudiness) const;

protected:
    void Grade(const DataObject& environment, Material& material) override;
};
AMBIENT_DECLARE_TYPE(GoldenHourWhiteBalance);

}  // namespace ambient
