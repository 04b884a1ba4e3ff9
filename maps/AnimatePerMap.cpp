#include "maps/AnimatePerMap.h"

#include <algorithm>

#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(AnimatePerMap, [](auto& t) {
    t.Field("map", &AnimatePerMap::map)
        .Field("positionMapper", &AnimatePerMap::positionMapper)
        .Field("scaleDown", &AnimatePerMap::scaleDown)
        .Field("scaleSpeed", &AnimatePerMap::scaleSpeed)
        .Field("rotateSpeedMin", &AnimatePerMap::rotateSpeedMin)
        .Field("rotateSpeedMaxUnfocused", &AnimatePerMap::rotateSpeedMaxUnfocused)
        .Field("rotateSpeedMaxFocused", &AnimatePerMap::rotateSpeedMaxFocused)
        .Field("rotationDamp", &AnimatePerMap::rotationDamp)
        .Field("ratioImpactToSpeed", &AnimatePerMap::ratioImpactToSpeed);
});

Vector3 AnimatePerMap::RandomAxis() {
    return Random::Rotation().EulerAngles().Normalized();
}

void AnimatePerMap::Start() {
    originalScale = GetTransform().LocalScale();
    rotationDirection = RandomAxis();
}

void AnimatePerMap::Update() {
    MapSource* m = map.Get();
    if (!m || !m->IsReady()) return;
    Transform& t = GetTransform();
    const float dt = Time::DeltaTime();
    mapLocation = m->WorldToRadar(t.Position());
    const float v = m->ReadValueClamped(mapLocation);
    const float maximum = m->GetMaxValue();
    // A map without a positive maximum shows nobody: full size, no spin-up.
    const float share = maximum > 0.0f ? v / maximum : 0.0f;
    const float k = std::clamp(1.0f - share, scaleDown, 1.0f);

    // A step goes at most all the way to the target: beyond (a package's scaleSpeed of 100 at 30
    // frames a second) every frame overshoots further, to an infinite scale; a negative speed would
    // push away from it.
    const Vector3 scale = t.LocalScale();
    t.SetLocalScale(scale + (k * originalScale - scale) * std::clamp(dt * scaleSpeed, 0.0f, 1.0f));

    currentRotationSpeed =
        std::min(currentRotationSpeed + (1.0f - k) * dt * ratioImpactToSpeed, rotateSpeedMaxFocused);
    currentRotationSpeed = Mathf::MoveTowards(currentRotationSpeed, 0.0f, dt * rotationDamp);
    t.SetLocalRotation(t.LocalRotation() *
                       Quaternion::AngleAxis(currentRotationSpeed * dt, rotationDirection));

    if (currentRotationSpeed < rotateSpeedMin) {
        currentRotationSpeed = Random::Range(rotateSpeedMin, rotateSpeedMaxUnfocused);
        rotationDirection = RandomAxis();
    }
}

}  // namespace ambient
