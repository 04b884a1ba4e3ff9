/*
 * Pulls a boid towards the component's x and y position with a strength that does not depend on
 * distance. ShouldApply alone tests the radius, so CalculateForce relies on being asked second.
 */
#include "boids/DragonflyBoidForce.h"

#include "engine/data/TypeRegistry.h"
#include "engine/scene/ReferenceCodecs.h"
#include "engine/scene/Transform.h"

namespace ambient {

using DragonflyForceSettings = DragonflyBoidForce::Settings;
AMBIENT_REGISTER_TYPE_NAMED(DragonflyForceSettings, "DragonflyForceSettings", [](auto& t) {
    t.Field("Radius", &DragonflyForceSettings::Radius).Field("Power", &DragonflyForceSettings::Power);
});

AMBIENT_REGISTER_TYPE(DragonflyBoidForce,
                      [](auto& t) { t.Field("ForceSettings", &DragonflyBoidForce::ForceSettings); });

Vector2 DragonflyBoidForce::Anchor() const {
    const Vector3 p = GetTransform().Position();
    return Vector2(p.x, p.y);
}

bool DragonflyBoidForce::ShouldApply(const IBoid& boid) {
    if (!Enabled() || !ForceSettings) return false;
    const float radius = ForceSettings->Radius;
    // Strict, so a boid at exactly Radius is left out; the default infinite radius squares to
    // infinity and admits any finite distance.
    return (Anchor() - boid.Position()).SqrMagnitude() < radius * radius;
}

Vector2 DragonflyBoidForce::CalculateForce(const IBoid& boid) {
    if (!ForceSettings) return Vector2(0, 0);
    // With the anchor at (3, 4), the boid at the origin and Power 2, this is (0.6, 0.8) * 2 =
    // (1.2, 1.6).
    return (Anchor() - boid.Position()).Normalized() * ForceSettings->Power;
}

}  // namespace ambient
