/*
 * Grades tint and white balance from two signals: how near the golden hour is and how cloudy it
 * is. Evaluate first blends the Low and High anchors by golden-hourness, then moves from the
 * half-cloud result toward the no-cloud or full-cloud one, and Grade writes the pair to the
 * material.
 */
#include "scenes/painting/GoldenHourWhiteBalance.h"

#include <algorithm>

#include "engine/core/Mathf.h"
#include "engine/render/Material.h"
#include "engine/scene/ComponentRegistry.h"
#include "scenes/painting/DataObject.h"
#include "scenes/painting/ShapingCurves.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(GoldenHourWhiteBalance, [](auto& t) {
    using G = GoldenHourWhiteBalance;
    t.Field("tintLowFullCloud", &G::tintLowFullCloud)
        .Field("tintLowHalfCloud", &G::tintLowHalfCloud)
        .Field("tintLowNoCloud", &G::tintLowNoCloud)
        .Field("tintHighFullCloud", &G::tintHighFullCloud)
        .Field("tintHighHalfCloud", &G::tintHighHalfCloud)
        .Field("tintHighNoCloud", &G::tintHighNoCloud)
        .Field("balanceLowFullCloud", &G::balanceLowFullCloud)
        .Field("balanceLowHalfCloud", &G::balanceLowHalfCloud)
        .Field("balanceLowNoCloud", &G::balanceLowNoCloud)
        .Field("balanceHighFullCloud", &G::balanceHighFullCloud)
        .Field("balanceHighHalfCloud", &G::balanceHighHalfCloud)
        .Field("balanceHighNoCloud", &G::balanceHighNoCloud)
        .Field("weatherCurve", &G::weatherCurve);
});

GoldenHourWhiteBalance::Balance GoldenHourWhiteBalance::Evaluate(float goldenhourness,
                                                                 float cloudiness) const {
    const float g = Mathf::Clamp01(goldenhourness);
    const float c = cloudiness;
    const float tintHalf = Mathf::Lerp(tintLowHalfCloud, tintHighHalfCloud, g);
    const float balanceHalf = Mathf::Lerp(balanceLowHalfCloud, balanceHighHalfCloud, g);
    // Cloudiness 0.5 is the pivot where x is 0; x grows to 1 at either end, so 0.25 and 0.75 both
    // give 0.5, toward opposite anchors. Values outside 0 to 1 count as the nearest end.
    float x, tintEnd, balanceEnd;
    if (c < 0.5f) {
        x = c < 0.0f ? 1.0f : 2.0f * (0.5f - c);
        tintEnd = Mathf::Lerp(tintLowNoCloud, tintHighNoCloud, g);
        balanceEnd = Mathf::Lerp(balanceLowNoCloud, balanceHighNoCloud, g);
    } else {
        x = 2.0f * (std::min(c, 1.0f) - 0.5f);
        tintEnd = Mathf::Lerp(tintLowFullCloud, tintHighFullCloud, g);
        balanceEnd = Mathf::Lerp(balanceLowFullCloud, balanceHighFullCloud, g);
    }
    // The clamp keeps the blend between its two anchors even if the curve overshoots. With the
    // default anchors, g = 1, a clear sky and k = 0.5, tint is 0.3 + (0.2 - 0.3) * 0.5 = 0.25 and
    // balance is 0.4.
    const float k = Mathf::Clamp01(ShapingCurves::sCurve(x, weatherCurve));
    return {tintHalf + (tintEnd - tintHalf) * k, balanceHalf + (balanceEnd - balanceHalf) * k};
}

void GoldenHourWhiteBalance::Grade(const DataObject& environment, Material& material) {
    static const int FINAL_TINT = Shader::PropertyToID("_Final_Tint");
    static const int FINAL_WHITE_BALANCE = Shader::PropertyToID("_Final_White_Balance");
    const Balance grade = Evaluate(environment.smoothGoldenhourness, environment.smoothCloudiness);
    material.SetFloat(FINAL_TINT, grade.tint);
    material.SetFloat(FINAL_WHITE_BALANCE, grade.whiteBalance);
}

}  // namespace ambient
