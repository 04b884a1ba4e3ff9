/*
 * Keeps a background texture supplied with copies of a captured image. Start launches a routine
 * that clears both textures and then copies one into the other at a fixed interval for as long as
 * it runs. SetBaseColor and SetTextures can be called at other times, since the routine reads the
 * shared members afresh on each round.
 */
#include "scenes/koi/BackgroundController.h"

#include <algorithm>

#include "engine/data/TypeRegistry.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderAssetCodecs.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/ReferenceCodecs.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(BackgroundController, [](auto& t) {
    t.Field("_backgroundRenderer", &BackgroundController::_backgroundRenderer)
        .Field("_captureTexture", &BackgroundController::_captureTexture)
        .Field("_backgroundTexture", &BackgroundController::_backgroundTexture)
        .Field("_updateInterval", &BackgroundController::_updateInterval)
        .Field("_baseColor", &BackgroundController::_baseColor);
});

void BackgroundController::SetTextures(std::shared_ptr<RenderTexture> capture,
                                       std::shared_ptr<RenderTexture> background) {
    _captureTexture = std::move(capture);
    _backgroundTexture = std::move(background);
}

void BackgroundController::SetBaseColor(const Color& color) {
    _baseColor = color;
    // Clearing wipes the trail copied so far, so the new colour shows at once instead of after a
    // fade.
    if (_backgroundTexture) _backgroundTexture->Clear(true, true, _baseColor);
    if (Renderer* r = _backgroundRenderer.Get())
        if (Material* m = r->GetMaterial()) m->SetColor("_FadeColor", _baseColor);
}

void BackgroundController::Start() {
    StartRoutine(UpdateRoutine());
}

Routine BackgroundController::UpdateRoutine() {
    // Both textures get known contents before the first copy, which comes only after one full
    // interval.
    if (_captureTexture) _captureTexture->Clear(true, true, Color(1, 1, 1, 1));
    if (_backgroundTexture) _backgroundTexture->Clear(true, true, _baseColor);
    // A zero interval would copy every frame at most; a routine that never waits would hang the frame.
    const double interval = std::max(_updateInterval, 0.0f);
    while (true) {
        co_await WaitSeconds(interval);
        // Tested on each round: a missing texture skips the copy but keeps the loop alive, so
        // textures given later are picked up.
        if (_captureTexture && _backgroundTexture)
            Graphics::CopyTexture(*_captureTexture, *_backgroundTexture);
    }
}

}  // namespace ambient
