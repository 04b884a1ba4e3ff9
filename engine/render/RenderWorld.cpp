#include "engine/render/RenderWorld.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Time.h"
#include "engine/render/AheadWarmup.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawWarmup.h"
#include "engine/render/FullScreenPass.h"
#include "engine/render/GlInclude.h"
#include "engine/render/Graphics.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"
#include "engine/render/Overlay.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderFeature.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"

namespace ambient {

namespace {
bool Drawn(const Component& c) {
    return !c.IsDestroyed() && c.IsActiveAndEnabled();
}

const Texture* EffectiveTexture(const DrawItem& item) {
    if (item.texture) return item.texture;
    const auto* p = item.material->Find(Material::MAIN_TEX);
    return p && p->texture ? p->texture.get() : nullptr;
}
}  // namespace

RenderWorld::RenderWorld() {
    _list.Vertices().reserve(1 << 14);
    _list.Indices().reserve(1 << 15);
    _list.Items().reserve(1 << 10);
}

RenderWorld::~RenderWorld() = default;

void RenderWorld::Render(Runtime& runtime, RenderTexture& target) {
    // The lists, the screen and the overlay read below are the current runtime's.
    Runtime::CurrentScope current(runtime);
    const auto start = std::chrono::steady_clock::now();
    RenderDevice::Get().ResetDrawCalls();
    _stats = RenderStats{};
    Screen::SetSize(target.Width(), target.Height());

    _cameras.clear();
    for (Camera* c : Camera::EnabledCameras())
        if (Drawn(*c)) _cameras.push_back(c);
    // Insertion sort: stable without the buffer std::stable_sort allocates, and there are few cameras.
    for (size_t i = 1; i < _cameras.size(); ++i)
        for (size_t j = i; j > 0 && _cameras[j]->Depth() < _cameras[j - 1]->Depth(); --j)
            std::swap(_cameras[j], _cameras[j - 1]);
    if (_cameras.empty()) target.Clear(true, true, Color(0, 0, 0, 1));
    const bool warmingUp = _warmupThreads > 0 && !_warmedUp && !_cameras.empty();
    if (warmingUp) WarmUp(runtime, target);
    for (Camera* c : _cameras) {
        RenderTexture& out = c->TargetTexture() ? *c->TargetTexture() : target;
        RenderCamera(runtime, *c, out);
    }
    // The frame has drawn what they drew: its workers are done, or about to be.
    if (warmingUp) _warmedStates = AheadWarmup::Of(runtime)->FinishFirstFrame();
    Overlay::Render(target);
    // The active target is the process's: another runtime's frame must not start on this one's
    // target (its first restore would bind it, and give it the samples it skipped).
    RenderTexture::SetActive(nullptr);
    if (_waitForGpu) glFinish();
    _stats.cameras = static_cast<int>(_cameras.size());
    _stats.drawCalls = RenderDevice::Get().DrawCalls();
    _stats.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void RenderWorld::WarmUp(Runtime& runtime, RenderTexture& target) {
    _warmedUp = true;
    auto made = std::make_unique<DrawWarmup>();
    DrawWarmup& warmup = *made;
    for (Camera* c : _cameras) {
        RenderTexture& out = c->TargetTexture() ? *c->TargetTexture() : target;
        c->SetPixelSize(out.Width(), out.Height());
        // As RenderCamera draws: with image effects into a temporary with depth and the target's
        // samples, otherwise into the target, past its samples unless the camera smooths edges.
        bool effects = false;
        _effects.clear();
        c->GetSceneObject().GetComponents(_effects);
        for (ImageEffect* e : _effects) {
            auto* component = dynamic_cast<Component*>(e);
            effects = effects || !component || component->IsActiveAndEnabled();
        }
        const DrawWarmup::Target into =
            effects ? DrawWarmup::Target{out.Samples(), true}
                    : DrawWarmup::Target{c->AllowMSAA() ? out.Samples() : 1, out.HasDepth()};
        _list.Clear();
        for (Renderer* r : Renderer::EnabledRenderers())
            if (Drawn(*r)) r->Collect(_list, *c);
        for (const DrawItem& item : _list.Items())
            warmup.Add(*item.material, item.texture,
                       item.mesh ? DrawWarmup::Source::Mesh : DrawWarmup::Source::Stream, into, into.depth);
        // A full-screen pass draws the camera's colour through its material into a temporary.
        for (FullScreenPass* p : FullScreenPass::EnabledPasses())
            if (Drawn(*p) && p->DrawsAnything() && p->RunsFor(*c))
                warmup.Add(*p->GetMaterial(), &out, DrawWarmup::Source::FullScreen, {1, false}, false);
    }
    _list.Clear();
    // Beside the warm-up ahead, if it still runs: each draw below waits only for its own program.
    AheadWarmup::Of(runtime)->RunFirstFrame(std::move(made), _warmupThreads);
}

void RenderWorld::Attach(Runtime& runtime, std::shared_ptr<RenderTexture> target) {
    runtime.SetRenderHook([this, &runtime, target = std::move(target)] { Render(runtime, *target); });
}

void RenderWorld::RenderCamera(Runtime& runtime, Camera& camera, RenderTexture& target) {
    camera.SetPixelSize(target.Width(), target.Height());
    target.SetSingleSampleDrawing(!camera.AllowMSAA());
    _effects.clear();
    camera.GetSceneObject().GetComponents(_effects);
    std::erase_if(_effects, [](ImageEffect* e) {
        auto* c = dynamic_cast<Component*>(e);
        return c && !c->IsActiveAndEnabled();
    });
    _featurePasses.clear();
    for (RenderFeature* f : RenderFeature::EnabledFeatures())
        if (Drawn(*f)) f->AddRenderPasses(camera, _featurePasses);
    auto runPasses = [&](FullScreenPass::InsertionPoint point, RenderTexture& color) {
        for (FullScreenPass* p : FullScreenPass::EnabledPasses())
            if (Drawn(*p) && p->WhenToInsert() == point && p->RunsFor(camera)) p->Execute(color);
        for (RenderPass* p : _featurePasses) {
            if (p->renderPassEvent != point) continue;
            p->OnCameraSetup(camera, color);
            p->Configure(color);
            p->Execute(color);
            p->OnCameraCleanup();
            RenderTexture::SetActive(&color);
        }
    };

    if (_effects.empty()) {
        DrawScene(runtime, camera, target);
        runPasses(FullScreenPass::InsertionPoint::BeforeImageEffects, target);
    } else {
        // The camera draws into a temporary target; each effect reads the previous one's output.
        auto source = RenderTexture::GetTemporary(target.Width(), target.Height(), true, target.Samples());
        DrawScene(runtime, camera, *source);
        runPasses(FullScreenPass::InsertionPoint::BeforeImageEffects, *source);
        for (size_t i = 0; i < _effects.size(); ++i) {
            const bool last = i + 1 == _effects.size();
            std::shared_ptr<RenderTexture> next;
            if (!last) next = RenderTexture::GetTemporary(target.Width(), target.Height(), true);
            RenderTexture& destination = last ? target : *next;
            RenderTexture::SetActive(&destination);
            _effects[i]->OnRenderImage(*source, destination);
            RenderTexture::ReleaseTemporary(source);
            source = next;
        }
    }
    runPasses(FullScreenPass::InsertionPoint::AfterRendering, target);
    RenderTexture::SetActive(&target);
}

void RenderWorld::DrawScene(Runtime& runtime, Camera& camera, RenderTexture& target) {
    // Clear before binding: a colour clear spares a target the carry of its last image into its
    // samples (see RenderTexture::SetSingleSampleDrawing).
    switch (camera.ClearFlags()) {
        case CameraClearFlags::SolidColor:
            target.Clear(true, true, camera.BackgroundColor());
            break;
        case CameraClearFlags::Depth:
            target.Clear(true, false, camera.BackgroundColor());
            break;
        case CameraClearFlags::Nothing:
            break;
    }
    RenderTexture::SetActive(&target);
    _list.Clear();
    // The mask first: it is the cheapest test, and a camera that draws one quad into its own
    // texture turns every other renderer away with it.
    for (Renderer* r : Renderer::EnabledRenderers())
        if (camera.DrawsLayer(r->GetSceneObject().Layer()) && Drawn(*r)) r->Collect(_list, camera);
    const Matrix4x4 viewProjection = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
    RenderDevice& device = RenderDevice::Get();
    device.SetPass({viewProjection.Data(), Time::Now(), static_cast<float>(target.Width()),
                    static_cast<float>(target.Height())});
    DrawItems(target);
}

void RenderWorld::DrawItems(RenderTexture& target) {
    std::vector<DrawItem>& items = _list.Items();
    _stats.renderers += static_cast<int>(items.size());
    _stats.vertices += static_cast<int>(_list.Vertices().size());
    _order.resize(items.size());
    for (std::uint32_t i = 0; i < _order.size(); ++i) {
        _order[i] = i;
        items[i].sortingLayer =
            SortingLayer::Order(items[i].sortingLayer);  // from here on, the layer's place
    }
    // Opaque first, front to back; then transparent by layer, order, back to front, and the order
    // the renderers were collected in.
    std::sort(_order.begin(), _order.end(), [&](std::uint32_t ia, std::uint32_t ib) {
        const DrawItem& a = items[ia];
        const DrawItem& b = items[ib];
        if (a.opaque != b.opaque) return a.opaque;
        if (a.opaque) {
            if (a.depth != b.depth) return a.depth < b.depth;
            return a.sequence < b.sequence;
        }
        if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.sequence < b.sequence;
    });

    // Stream indices in draw order, so a run of items with one material and texture is one range.
    const std::vector<std::uint32_t>& source = _list.Indices();
    _sortedIndices.resize(source.size());
    std::uint32_t cursor = 0;
    for (std::uint32_t idx : _order) {
        DrawItem& item = items[idx];
        if (item.mesh) continue;
        std::copy_n(source.begin() + item.firstIndex, item.indexCount, _sortedIndices.begin() + cursor);
        item.firstIndex = cursor;
        cursor += item.indexCount;
    }
    RenderDevice& device = RenderDevice::Get();
    device.UploadStream(_list.Vertices(), std::span<const std::uint32_t>(_sortedIndices.data(), cursor));

    const bool depth = target.HasDepth();
    size_t i = 0;
    while (i < _order.size()) {
        const DrawItem& item = items[_order[i]];
        if (item.mesh) {
            device.UseMaterial(*item.material, nullptr, item.model.Data(), depth);
            device.DrawMesh(*item.mesh);
            ++i;
            continue;
        }
        const Texture* texture = EffectiveTexture(item);
        std::uint32_t count = item.indexCount;
        size_t j = i + 1;
        if (_batching)
            for (; j < _order.size(); ++j) {
                const DrawItem& next = items[_order[j]];
                if (next.mesh || next.material != item.material || EffectiveTexture(next) != texture) break;
                count += next.indexCount;
            }
        device.UseMaterial(*item.material, item.texture, nullptr, depth);
        device.DrawStream(item.firstIndex, count);
        i = j;
    }
}

}  // namespace ambient
