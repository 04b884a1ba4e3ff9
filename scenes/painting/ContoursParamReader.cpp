/*
 * Maps the local time of day to a material's hue, blending and offset. Update rereads the clock
 * and applies Schedule's values when its timer is due, while the offset advances every frame at
 * the rate VelocityAt gives for the last time read. Both lookups depend only on their argument and
 * the reflected hour boundaries. Results are kept in fields, so the state moves on even without a
 * material.
 */
#include "scenes/painting/ContoursParamReader.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/LocalClock.h"
#include "engine/scene/ReferenceCodecs.h"
#include "engine/scene/SceneObject.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(ContoursParamReader, [](auto& t) {
    using C = ContoursParamReader;
    t.Field("rend", &C::rend)
        .Field("nextActionTime", &C::nextActionTime)
        .Field("period", &C::period)
        .Field("MidnightCurrentDayInSeconds", &C::MidnightCurrentDayInSeconds)
        .Field("FourAMInSeconds", &C::FourAMInSeconds)
        .Field("SixAMInSeconds", &C::SixAMInSeconds)
        .Field("EightAMInSeconds", &C::EightAMInSeconds)
        .Field("NoonInSeconds", &C::NoonInSeconds)
        .Field("FourPMInSeconds", &C::FourPMInSeconds)
        .Field("EightPMInSeconds", &C::EightPMInSeconds)
        .Field("NinePMInSeconds", &C::NinePMInSeconds)
        .Field("TenThirtyPMInSeconds", &C::TenThirtyPMInSeconds)
        .Field("MidnightNextDayInSeconds", &C::MidnightNextDayInSeconds)
        .Field("HueParamName", &C::HueParamName)
        .Field("BlendingParamName", &C::BlendingParamName)
        .Field("OffsetParamName", &C::OffsetParamName)
        .Field("remappedHue", &C::remappedHue)
        .Field("remappedBlending", &C::remappedBlending)
        .Field("renderStarted", &C::renderStarted)
        .Field("velocity", &C::velocity)
        .Field("cumulativeOffset", &C::cumulativeOffset)
        .Field("offsetPeriod", &C::offsetPeriod)
        .Field("DaySeconds", &C::DaySeconds);
});

namespace {

// Whole seconds since midnight: 14:30:00 gives 52200.
float LocalDaySeconds() {
    const TimeOfDay now = LocalClock::Current().Read();
    return static_cast<float>(now.hour * 3600 + now.minute * 60 + now.second);
}

// Half-open, so a boundary shared by two adjoining periods belongs to the later one only.
bool In(float T, float from, float to) {
    return T >= from && T < to;
}

}  // namespace

void ContoursParamReader::Awake() {
    DaySeconds = LocalDaySeconds();
}

// Replaces values these two fields were given before Start.
void ContoursParamReader::Start() {
    nextActionTime = 1;
    period = 1;
}

// From noon on hue and blending change at different hours, hence the separate tests. By the
// default hours hue falls from 0 at 8:00 to -18 at noon and is back at 0 by 20:00; blending fades
// from 1 to 0 between 4:00 and 8:00 and returns to 1 between 16:00 and 21:00.
ContoursParamReader::Look ContoursParamReader::Schedule(float T) const {
    Look look;
    const auto hue = [&](float v) {
        look.hasHue = true;
        look.hue = v;
    };
    const auto blending = [&](float v) {
        look.hasBlending = true;
        look.blending = v;
    };
    if (In(T, FourAMInSeconds, EightAMInSeconds)) {
        hue(0);
        blending(1 - (T - FourAMInSeconds) / (EightAMInSeconds - FourAMInSeconds));
    }
    if (In(T, EightAMInSeconds, NoonInSeconds)) {
        // At 10:00, T is 36000: -18 * 7200 / 14400 gives -9.
        hue(-18 * (T - EightAMInSeconds) / (NoonInSeconds - EightAMInSeconds));
        blending(0);
    }
    if (In(T, NoonInSeconds, EightPMInSeconds))
        hue(18 * (T - NoonInSeconds) / (EightPMInSeconds - NoonInSeconds) - 18);
    if (In(T, NoonInSeconds, FourPMInSeconds)) blending(0);
    if (In(T, FourPMInSeconds, NinePMInSeconds))
        blending((T - FourPMInSeconds) / (NinePMInSeconds - FourPMInSeconds));
    if (In(T, NinePMInSeconds, MidnightNextDayInSeconds)) blending(1);
    if (In(T, EightPMInSeconds, MidnightNextDayInSeconds)) hue(0);
    if (In(T, MidnightCurrentDayInSeconds, FourAMInSeconds)) {
        hue(0);
        blending(1);
    }
    return look;
}

// A larger result means slower drift, as Update divides by it. By default it falls from 200 at
// 6:00 through 135 at 9:00 to 70 at noon, then climbs back to 200 at 22:30.
float ContoursParamReader::VelocityAt(float T) const {
    if (In(T, SixAMInSeconds, NoonInSeconds))
        return 200 - 130 * (T - SixAMInSeconds) / (NoonInSeconds - SixAMInSeconds);
    if (In(T, NoonInSeconds, TenThirtyPMInSeconds))
        return 70 + 130 * (T - NoonInSeconds) / (TenThirtyPMInSeconds - NoonInSeconds);
    return 200;
}

void ContoursParamReader::Update() {
    // Without an authored renderer, the one on this object.
    Renderer* renderer = rend.Get() ? rend.Get() : GetSceneObject().GetComponent<Renderer>();
    Material* material = renderer ? renderer->GetMaterial() : nullptr;
    bool run = false;
    if (Time::Now() > nextActionTime) {
        nextActionTime += period;
        run = true;
    } else if (!renderStarted) {
        // The first frame runs without waiting for the timer, but still uses up a period.
        nextActionTime += period;
        run = true;
    }
    if (run) {
        renderStarted = true;
        DaySeconds = LocalDaySeconds();
        const Look look = Schedule(DaySeconds);
        if (look.hasHue) {
            remappedHue = look.hue;
            if (material) material->SetFloat(HueParamName, remappedHue);
        }
        if (look.hasBlending) {
            remappedBlending = look.blending;
            if (material) material->SetFloat(BlendingParamName, remappedBlending);
        }
    }
    velocity = VelocityAt(DaySeconds);
    // At velocity 200 a second adds 0.005, so one unit takes 200 seconds; at 70 it takes 70.
    if (velocity != 0) cumulativeOffset += Time::DeltaTime() / static_cast<double>(velocity);
    // Wrapped while still a double, so the float handed to the shader stays small and keeps its
    // fine steps. The running total is left unwrapped, and a period of 0 or less turns wrapping
    // off.
    const double wrapped =
        offsetPeriod > 0 ? std::fmod(cumulativeOffset, static_cast<double>(offsetPeriod)) : cumulativeOffset;
    if (material) material->SetFloat(OffsetParamName, static_cast<float>(wrapped));
}

}  // namespace ambient
