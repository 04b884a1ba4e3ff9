/*
 * Blends each camera image with the last output, kept in previousFrame. Start builds the material
 * and a cleared history texture; OnRenderImage blends source into destination, then copies the
 * result into the history, so one image's influence carries on through later ones.
 */
#include "scenes/effects/GhostBlendScript.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/data/ValueCodecs.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderAssetCodecs.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/ReferenceCodecs.h"
#include "engine/scene/SceneObject.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(GhostBlendScript,
                           [](auto& t) { t.Field("contribution", &GhostBlendScript::contribution); });

namespace {
// Resolved once at static initialisation, so setting the properties for each image needs no lookup
// by name.
const int CONTRIBUTION = Shader::PropertyToID("_Contribition");
const int PREVIOUS = Shader::PropertyToID("_BTex");
}  // namespace

void GhostBlendScript::Start() {
    if (auto shader = Shader::FindByName(SHADER_NAME))
        GhostBlendScript_Mat = std::make_shared<Material>(std::move(shader));
    else
        Log::Warning(
            fmt::format("GhostBlendScript on \"{}\": no shader \"{}\"; the camera's images pass through "
                        "without ghosting",
                        GetSceneObject().Name(), SHADER_NAME));
    previousFrame = RenderTexture::Create(Screen::Width(), Screen::Height(), false);
    // Gives the first image defined content to blend with, transparent black, rather than whatever
    // the new texture held.
    previousFrame->Clear(false, true, Color(0, 0, 0, 0));
}

void GhostBlendScript::OnRenderImage(RenderTexture& source, RenderTexture& destination) {
    // Covers both a missing shader and a call before Start has run; destination still receives the
    // picture.
    if (!GhostBlendScript_Mat || !previousFrame) {
        Graphics::Blit(source, destination);
        return;
    }
    GhostBlendScript_Mat->SetFloat(CONTRIBUTION, contribution);
    GhostBlendScript_Mat->SetTexture(PREVIOUS, previousFrame);
    Graphics::Blit(source, destination, GhostBlendScript_Mat.get());
    // The next image blends against this output.
    Graphics::Blit(destination, *previousFrame);
    // The copy above targets previousFrame, so destination is made the active target again for
    // whatever draws next.
    RenderTexture::SetActive(&destination);
}

}  // namespace ambient
