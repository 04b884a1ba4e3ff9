#pragma once
#include "engine/core/Color.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace ambient {

class Material;
class Renderer;

// Light shafts: colour, strength, shimmer and angle, each written to the material (or the rotation)
// as soon as it is set. The shimmer goes to the shape renderer's material too, when there is one:
// that draws the shafts' bands into the small texture the shafts read.
class GodRaysController : public Component {
public:
    GodRaysController() = default;
    Color LightColor() const { return _lightColor; }
    void LightColor(const Color& c);
    float LightIntensity() const { return _lightIntensity; }
    void LightIntensity(float v);
    float ShimmerRate() const { return _shimmerRate; }
    void ShimmerRate(float v);
    float PhaseScale() const { return _phaseScale; }
    void PhaseScale(float v);
    // The object's current angle about z, in [0, 360).
    float LightAngle() const;
    void LightAngle(float degrees);

    Material* LightMaterial() const { return _lightMaterial; }

    void Start() override;
    void OnValidate() override;

    AMBIENT_REFLECT(GodRaysController);

private:
    void UpdateMaterial();
    void ApplyAngle();

    Handle<Renderer> _lightRenderer;
    Handle<Renderer> _shapeRenderer;
    Color _lightColor{1, 1, 1, 1};
    float _lightIntensity = 1.0f;
    float _shimmerRate = 1.0f;
    float _phaseScale = 1.0f;
    float _lightAngle = 0.0f;
    Material* _lightMaterial = nullptr;  // the renderer's own copy
    Material* _shapeMaterial = nullptr;
};

}  // namespace ambient
