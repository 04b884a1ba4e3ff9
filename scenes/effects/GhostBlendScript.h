#pragma once
#include <memory>

#include "engine/data/Reflect.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Component.h"

namespace ambient {

// A camera's ghosting: each image is blended with the previous output frame by the
// "Hidden/GhostBlend" material, so moving shapes leave trails that fade frame by frame. Without
// that shader the images pass through unchanged (logged once).
class GhostBlendScript : public Component, public ImageEffect {
public:
    AMBIENT_REFLECT(GhostBlendScript);

    static constexpr const char* SHADER_NAME = "Hidden/GhostBlend";

    float contribution = 0.9f;
    std::shared_ptr<Material> GhostBlendScript_Mat;
    std::shared_ptr<RenderTexture> previousFrame;

    void Start() override;
    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override;
};

}  // namespace ambient
