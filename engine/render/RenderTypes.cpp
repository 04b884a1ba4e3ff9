/*
 * Describes the render components to the type registry and makes them creatable by name. Each
 * namespace-scope block pairs string keys with member pointers; renderer subclasses name Renderer
 * as their base instead of repeating its fields. RegisterRenderTypes then ties component names to
 * the concrete classes and adds the asset hooks and the effect factory. The keys are independent
 * of the member names, so a member can be renamed while its key stays, but changing a key loses
 * the match with data stored under the old one.
 */
#include "engine/render/RenderTypes.h"

#include "engine/data/TypeRegistry.h"
#include "engine/data/ValueCodecs.h"
#include "engine/render/Camera.h"
#include "engine/render/FieldParticleEffect.h"
#include "engine/render/FullScreenPass.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PackageAssets.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemForceField.h"
#include "engine/render/RenderAssetCodecs.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/VisualEffect.h"
#include "engine/scene/ComponentRegistry.h"

namespace ambient {

// A new member is not picked up by itself; it needs its own Field line. The pixel size has none
// because RenderWorld sets it from the target before each camera draws.
AMBIENT_REGISTER_TYPE(Camera, [](auto& t) {
    t.Field("_orthographic", &Camera::_orthographic)
        .Field("_orthographicSize", &Camera::_orthographicSize)
        .Field("_fieldOfView", &Camera::_fieldOfView)
        .Field("_nearClipPlane", &Camera::_nearClipPlane)
        .Field("_farClipPlane", &Camera::_farClipPlane)
        .Field("_backgroundColor", &Camera::_backgroundColor)
        .Field("_clearFlags", &Camera::_clearFlags)
        .Field("_depth", &Camera::_depth)
        .Field("_allowMSAA", &Camera::_allowMSAA)
        .Field("_cullingMask", &Camera::_cullingMask)
        .Field("_targetTexture", &Camera::_targetTexture);
});

// The key _material is bound to _sharedMaterial. The renderer's own copy, made by GetMaterial, is
// not listed, so changes to that copy stay outside this description. The sorting layer is held as
// an ID; RenderWorld turns it into the layer's place when it sorts.
AMBIENT_REGISTER_TYPE(Renderer, [](auto& t) {
    t.Field("_material", &Renderer::_sharedMaterial)
        .Field("_sortingLayerID", &Renderer::_sortingLayerID)
        .Field("_sortingOrder", &Renderer::_sortingOrder);
});

AMBIENT_REGISTER_TYPE(SpriteRenderer, [](auto& t) {
    // The parameter of a generic lambda has a dependent type, so the template keyword is required
    // for the compiler to parse Base<Renderer> as a template call.
    t.template Base<Renderer>()
        .Field("_sprite", &SpriteRenderer::_sprite)
        .Field("_color", &SpriteRenderer::_color)
        .Field("_flipX", &SpriteRenderer::_flipX)
        .Field("_flipY", &SpriteRenderer::_flipY);
});

AMBIENT_REGISTER_TYPE(LineRenderer, [](auto& t) {
    t.template Base<Renderer>()
        .Field("_positions", &LineRenderer::_positions)
        .Field("_startWidth", &LineRenderer::_startWidth)
        .Field("_endWidth", &LineRenderer::_endWidth)
        .Field("_widthMultiplier", &LineRenderer::_widthMultiplier)
        .Field("_startColor", &LineRenderer::_startColor)
        .Field("_endColor", &LineRenderer::_endColor)
        .Field("_useWorldSpace", &LineRenderer::_useWorldSpace)
        .Field("_pixelPadding", &LineRenderer::_pixelPadding);
});

AMBIENT_REGISTER_TYPE(MeshRenderer,
                      [](auto& t) { t.template Base<Renderer>().Field("_mesh", &MeshRenderer::_mesh); });

// Alternatives are listed side by side with the flags beside them, such as _startColor and
// _startGradient with _startColorFromGradient. The list is unconditional, so both values are
// described whichever way the flag is set.
AMBIENT_REGISTER_TYPE(ParticleSystem, [](auto& t) {
    t.template Base<Renderer>()
        .Field("_startLifetime", &ParticleSystem::_startLifetime)
        .Field("_startSpeed", &ParticleSystem::_startSpeed)
        .Field("_startSize", &ParticleSystem::_startSize)
        .Field("_startRotation", &ParticleSystem::_startRotation)
        .Field("_startRotation3DEnabled", &ParticleSystem::_startRotation3DEnabled)
        .Field("_startRotation3D", &ParticleSystem::_startRotation3D)
        .Field("_startRotation3DRandom", &ParticleSystem::_startRotation3DRandom)
        .Field("_startAngularSpeed", &ParticleSystem::_startAngularSpeed)
        .Field("_startColor", &ParticleSystem::_startColor)
        .Field("_startGradient", &ParticleSystem::_startGradient)
        .Field("_startColorFromGradient", &ParticleSystem::_startColorFromGradient)
        .Field("_maxParticles", &ParticleSystem::_maxParticles)
        .Field("_gravityModifier", &ParticleSystem::_gravityModifier)
        .Field("_simulationSpace", &ParticleSystem::_simulationSpace)
        .Field("_playOnAwake", &ParticleSystem::_playOnAwake)
        .Field("_emissionRate", &ParticleSystem::_emissionRate)
        .Field("_shape", &ParticleSystem::_shape)
        .Field("_shapeRadius", &ParticleSystem::_shapeRadius)
        .Field("_shapeAngle", &ParticleSystem::_shapeAngle)
        .Field("_forceEnabled", &ParticleSystem::_forceEnabled)
        .Field("_force", &ParticleSystem::_force)
        .Field("_pivot", &ParticleSystem::_pivot)
        .Field("_externalForces", &ParticleSystem::_externalForces)
        .Field("_fadeSeconds", &ParticleSystem::_fadeSeconds);
});

AMBIENT_REGISTER_TYPE(ParticleSystemForceField, [](auto& t) {
    t.Field("_gravity", &ParticleSystemForceField::_gravity)
        .Field("_endRange", &ParticleSystemForceField::_endRange)
        .Field("_drag", &ParticleSystemForceField::_drag);
});

AMBIENT_REGISTER_TYPE(VisualEffect, [](auto& t) {
    t.template Base<Renderer>()
        .Field("_playing", &VisualEffect::_playing)
        .Field("_effect", &VisualEffect::_effect);
});

// Names no Renderer base, so its _material key is its own and is bound directly to the member of
// that name.
AMBIENT_REGISTER_TYPE(FullScreenPass, [](auto& t) {
    t.Field("_material", &FullScreenPass::_material)
        .Field("_isEnabled", &FullScreenPass::_isEnabled)
        .Field("_profilerTag", &FullScreenPass::_profilerTag)
        .Field("_camera", &FullScreenPass::_camera);
});

// Renderer has a field list above but no component name here: it serves as the base of the
// concrete renderers. A new component type needs both a field block and a line in this function.
void RegisterRenderTypes() {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    registry.Register<Camera>("Camera");
    registry.Register<SpriteRenderer>("SpriteRenderer");
    registry.Register<LineRenderer>("LineRenderer");
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<ParticleSystem>("ParticleSystem");
    registry.Register<VisualEffect>("VisualEffect");
    registry.Register<ParticleSystemForceField>("ParticleSystemForceField");
    registry.Register<FullScreenPass>("FullScreenPass");
    RegisterRenderAssetHooks();
    // The factory makes a new FieldParticleEffect on each call, so two requests for FieldParticles
    // do not share one instance.
    VisualEffectAsset::Register("FieldParticles", [] { return std::make_shared<FieldParticleEffect>(); });
}

}  // namespace ambient
