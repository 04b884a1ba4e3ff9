/*
 * Keeps the look of the light shafts in registered fields and copies it to two materials and the
 * transform. Start fetches the materials, and from then on each setter stores its value and pushes
 * it at once. A colour, strength or shimmer set before that is only stored and gets written by
 * Start, while the angle goes straight to the transform.
 */
#include "scenes/koi/GodRaysController.h"

#include "engine/core/Vector4.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/ReferenceCodecs.h"
#include "engine/scene/SceneObject.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(GodRaysController, [](auto& t) {
    using G = GodRaysController;
    t.Field("_lightRenderer", &G::_lightRenderer)
        .Field("_shapeRenderer", &G::_shapeRenderer)
        .Field("_lightColor", &G::_lightColor)
        .Field("_lightIntensity", &G::_lightIntensity)
        .Field("_shimmerRate", &G::_shimmerRate)
        .Field("_phaseScale", &G::_phaseScale)
        .Field("_lightAngle", &G::_lightAngle);
});

void GodRaysController::Start() {
    if (!_lightMaterial)
        if (Renderer* r = _lightRenderer.Get()) _lightMaterial = r->GetMaterial();
    if (!_shapeMaterial)
        if (Renderer* r = _shapeRenderer.Get()) _shapeMaterial = r->GetMaterial();
    UpdateMaterial();
    ApplyAngle();
}

void GodRaysController::OnValidate() {
    // Until the light material has been fetched, a changed field just waits for Start, the angle
    // included.
    if (!_lightMaterial) return;
    UpdateMaterial();
    ApplyAngle();
}

void GodRaysController::UpdateMaterial() {
    if (!_lightMaterial) return;
    // Intensity scales the alpha alone, which the LIGHT_SHAFTS shader multiplies into the colour:
    // alpha 0.25 at intensity 2 gives 0.5, twice the light.
    _lightMaterial->SetColor(
        "_Color", Color(_lightColor.r, _lightColor.g, _lightColor.b, _lightColor.a * _lightIntensity));
    for (Material* m : {_lightMaterial, _shapeMaterial}) {
        if (!m) continue;
        m->SetFloat("_Rate", _shimmerRate);
        m->SetFloat("_OffsetScale", _phaseScale);
    }
}

void GodRaysController::ApplyAngle() {
    // Replaces the whole rotation, so a tilt about x or y set elsewhere is lost.
    GetTransform().SetEulerAngles(Vector3(0.0f, 0.0f, _lightAngle));
}

void GodRaysController::LightColor(const Color& c) {
    _lightColor = c;
    UpdateMaterial();
}
void GodRaysController::LightIntensity(float v) {
    _lightIntensity = v;
    UpdateMaterial();
}
void GodRaysController::ShimmerRate(float v) {
    _shimmerRate = v;
    UpdateMaterial();
}
void GodRaysController::PhaseScale(float v) {
    _phaseScale = v;
    UpdateMaterial();
}
float GodRaysController::LightAngle() const {
    // Read from the transform and not from _lightAngle, so an angle set as -90 comes back as 270.
    return GetTransform().EulerAngles().z;
}
void GodRaysController::LightAngle(float degrees) {
    _lightAngle = degrees;
    ApplyAngle();
}

}  // namespace ambient
