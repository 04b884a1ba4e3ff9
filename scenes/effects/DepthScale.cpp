/*
 * Scales particle size by the map reading at the object's place. Start saves the system's size
 * multiplier; each Update then converts the object's position to map coordinates, turns the
 * reading into a size factor through Fraction and ScaleFor, and writes the saved size times that
 * factor.
 */
#include "scenes/effects/DepthScale.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/TypeRegistry.h"
#include "engine/data/ValueCodecs.h"
#include "engine/render/RenderAssetCodecs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/ReferenceCodecs.h"
#include "engine/scene/Transform.h"
#include "host/facade/AmbientDebug.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(DepthScale, [](auto& t) {
    t.Field("LeavesPS", &DepthScale::LeavesPS)
        .Field("map", &DepthScale::map)
        .Field("positionMapper", &DepthScale::positionMapper)
        .Field("scaleDown", &DepthScale::scaleDown)
        .Field("originalScale", &DepthScale::originalScale)
        .Field("mapLocation", &DepthScale::mapLocation)
        .Field("rotationDirection", &DepthScale::rotationDirection);
});

float DepthScale::Fraction(float value, float maximum) {
    if (!(maximum > 0)) return 0;
    const float t = value / maximum;
    // A NaN or infinite quotient counts as an empty reading.
    return std::isfinite(t) ? t : 0;
}

float DepthScale::ScaleFor(float fraction) const {
    const float e = 1 - fraction;
    // With scaleDown at 0.2, a fraction of 0.5 gives 0.5, while 0.9 gives 0.2 because 0.1 lies
    // below the floor. A negative fraction is held at 1.
    return scaleDown > e ? scaleDown : std::clamp(e, 0.0f, 1.0f);
}

void DepthScale::Start() {
    // Read once, before Update first overwrites the multiplier; reading it back each frame would
    // compound the shrinking.
    if (LeavesPS) originalScale = LeavesPS->StartSizeMultiplier();
    rotationDirection = Random::OnUnitSphere();
    Log::Info(fmt::format("startSizeMultiplier originalScale{}", originalScale));
}

void DepthScale::Update() {
    if (!map || !map->IsReady() || !LeavesPS) return;
    const Vector3 at = GetTransform().Position();
    mapLocation = positionMapper ? positionMapper->TranslateWorldPositionToRadar(at) : map->WorldToRadar(at);
    const float k = ScaleFor(Fraction(map->ReadValueClamped(mapLocation), map->GetMaxValue()));
    LeavesPS->SetStartSizeMultiplier(originalScale * k);
    AmbientDebug::VerboseLog("DepthScale", "Update", "mainModule.startSizeMultiplier {}", originalScale * k);
}

}  // namespace ambient
