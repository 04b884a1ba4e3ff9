#pragma once
#include <string>

#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace ambient {

class Renderer;

// Drives a contour-line material through the day by the local clock: hue and blending follow the
// hour, and the lines drift fastest at noon and slowest at night.
class ContoursParamReader : public Component {
public:
    void Awake() override;
    void Start() override;
    void Update() override;

    struct Look {
        bool hasHue = false, hasBlending = false;
        float hue = 0, blending = 0;
    };
    // The hour's hue and blending; T in seconds since local midnight. A value the hour's rules do
    // not set keeps what was written before.
    Look Schedule(float T) const;
    // Seconds of drift per unit of offset at T.
    float VelocityAt(float T) const;

    double CumulativeOffset() const { return cumulativeOffset; }
    float RemappedHue() const { return remappedHue; }
    float RemappedBlending() const { return remappedBlending; }
    float Velocity() const { return velocity; }

    AMBIENT_REFLECT(ContoursParamReader);

private:
    Handle<Renderer> rend;
    float nextActionTime = 1;
    float period = 1;
    float MidnightCurrentDayInSeconds = 0;
    float FourAMInSeconds = 14400;
    float SixAMInSeconds = 21600;
    float EightAMInSeconds = 28800;
    float NoonInSeconds = 43200;
    float FourPMInSeconds = 57600;
    float EightPMInSeconds = 72000;
    float NinePMInSeconds = 75600;
    float TenThirtyPMInSeconds = 81000;
    float MidnightNextDayInSeconds = 86400;
    std::string HueParamName = "_Hue";
    std::string BlendingParamName = "_Blending";
    std::string OffsetParamName = "_Offset";
    float remappedHue = 0;
    float remappedBlending = 0;
    bool renderStarted = false;
    float velocity = 200;
    // In double: a float's per-frame step vanishes against a total of days and the lines would stop.
    double cumulativeOffset = 0;
    // The shader reads the offset modulo this (its pattern repeats every unit of offset).
    float offsetPeriod = 1;
    float DaySeconds = 0;
};

}  // namespace ambient
