/*
 * Copies one target's image into another, either by drawing a full-screen pass or by a framebuffer
 * blit. CopyTexture falls back to Blit when the destination does not draw single-sampled. Blit
 * leaves its destination active, while CopyTexture puts the earlier binding back.
 */
#include "engine/render/Graphics.h"

#include <stdexcept>

#include "engine/render/GlInclude.h"
#include "engine/render/Material.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTexture.h"

namespace ambient {

void Graphics::Blit(const Texture& source, RenderTexture& destination, const Material* material) {
    // GL leaves the result undefined when a draw samples the texture it renders into.
    if (&source == &destination)
        throw std::invalid_argument("Blit: source and destination are the same target");
    // The plain copy material is kept between calls and rebuilt only when Shader::Find returns a
    // different shader.
    static std::unique_ptr<Material> copy;
    if (!copy || copy->GetShader() != Shader::Find("Hidden/Blit"))
        copy = std::make_unique<Material>(Shader::Find("Hidden/Blit"));
    RenderTexture::SetActive(&destination);
    RenderDevice& device = RenderDevice::Get();
    device.SetPass(
        {nullptr, 0, static_cast<float>(destination.Width()), static_cast<float>(destination.Height())});
    device.UseMaterial(material ? *material : *copy, &source, nullptr, false);
    device.DrawFullScreen();
}

void Graphics::CopyTexture(const RenderTexture& source, RenderTexture& destination) {
    // The blit below would stretch the image if the sizes differed.
    if (source.Width() != destination.Width() || source.Height() != destination.Height())
        throw std::invalid_argument("CopyTexture: sizes differ");
    if (!destination.DrawsSingleSample()) {
        // ES 3.0 cannot blit into multisampled buffers; drawing the copy reaches every sample.
        RenderTexture* previous = RenderTexture::Active();
        Blit(source, destination);
        RenderTexture::SetActive(previous);
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source.FramebufferId());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination.FramebufferId());
    // GL applies the scissor test to this blit too, so FullScreenPass can copy back single regions
    // although the rectangles here span the whole target.
    glBlitFramebuffer(0, 0, source.Width(), source.Height(), 0, 0, destination.Width(), destination.Height(),
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Both framebuffer bindings were changed behind RenderTexture's back; this makes them match
    // its active target again, or the default framebuffer when there is none.
    if (RenderTexture* active = RenderTexture::Active())
        active->Bind();
    else
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace ambient
