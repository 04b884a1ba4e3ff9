#include "engine/render/FullScreenPass.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"

#include "engine/render/EnabledList.h"

#include "engine/render/GlInclude.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

namespace ambient {

namespace {
using Registry = EnabledList<FullScreenPass>;
}  // namespace

void FullScreenPass::SetCamera(Camera* camera) {
    _camera = camera;
}

FullScreenPass::~FullScreenPass() = default;

void FullScreenPass::LimitTo(const std::vector<Rect>& regions) {
    _limited = true;
    // Room for as many as the caller has room for: one that reserved its list at start never makes
    // this one grow later, when more rings are alive at once than ever before.
    if (_regions.capacity() < regions.capacity()) _regions.reserve(regions.capacity());
    _regions.assign(regions.begin(), regions.end());
}

void FullScreenPass::Execute(RenderTexture& cameraColor) const {
    if (!DrawsAnything()) return;
    auto temp = RenderTexture::GetTemporary(cameraColor.Width(), cameraColor.Height(), false);
    if (!_limited) {
        Graphics::Blit(cameraColor, *temp, _material.get());
        Graphics::CopyTexture(*temp, cameraColor);
    } else {
        // The source resolves once, before any scissor is up: every region's draw reads it, and
        // only the copies back touch it again. They go into the resolved image, past the samples:
        // no draw of the copies into them, no second resolve.
        cameraColor.SetSingleSampleDrawing(true);
        const int w = cameraColor.Width(), h = cameraColor.Height();
        // The draws into the temporary reach two pixels further than the copies back read it.
        auto each = [&](int pad, auto&& draw) {
            for (const Rect& r : _regions) {
                const int x0 = std::clamp(static_cast<int>(std::floor(r.XMin() * w)) - pad, 0, w);
                const int y0 = std::clamp(static_cast<int>(std::floor(r.YMin() * h)) - pad, 0, h);
                const int x1 = std::clamp(static_cast<int>(std::ceil(r.XMax() * w)) + pad, 0, w);
                const int y1 = std::clamp(static_cast<int>(std::ceil(r.YMax() * h)) + pad, 0, h);
                if (x1 <= x0 || y1 <= y0) continue;
                glEnable(GL_SCISSOR_TEST);
                glScissor(x0, y0, x1 - x0, y1 - y0);
                draw();
            }
        };
        each(2, [&] { Graphics::Blit(cameraColor, *temp, _material.get()); });
        each(0, [&] { Graphics::CopyTexture(*temp, cameraColor); });
        glDisable(GL_SCISSOR_TEST);
    }
    RenderTexture::ReleaseTemporary(temp);
    RenderTexture::SetActive(&cameraColor);
}

void FullScreenPass::OnEnable() {
    Registry::Of(*this).Add(this);
}
void FullScreenPass::OnDisable() {
    Registry::Of(*this).Remove(this);
}

const std::vector<FullScreenPass*>& FullScreenPass::EnabledPasses() {
    return Registry::Current().Items();
}

}  // namespace ambient
