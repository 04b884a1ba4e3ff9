#pragma once
#include <memory>

#include "engine/core/Color.h"
#include "engine/data/Reflect.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace ambient {

class Renderer;
class RenderTexture;

// The pond's floor with a painted trail: every _updateInterval seconds the captured image is copied
// into the background texture, which the background material fades towards "_FadeColor".
class BackgroundController : public Component {
public:
    BackgroundController() = default;
    void SetBaseColor(const Color& color);
    const Color& BaseColor() const { return _baseColor; }

    // Without render targets (none given by the scene or here) only the colour is kept.
    void SetTextures(std::shared_ptr<RenderTexture> capture, std::shared_ptr<RenderTexture> background);

    void Start() override;

    AMBIENT_REFLECT(BackgroundController);

private:
    Routine UpdateRoutine();

    Handle<Renderer> _backgroundRenderer;
    std::shared_ptr<RenderTexture> _captureTexture;
    std::shared_ptr<RenderTexture> _backgroundTexture;
    float _updateInterval = 0.1f;
    Color _baseColor{0.0f, 0.0f, 0.0f, 1.0f};
};

}  // namespace ambient
