#include "engine/render/DrawWarmup.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>

#include "engine/core/StartupTimeline.h"
#include "engine/render/DrawList.h"
#include "engine/render/GlInclude.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderDevice.h"

namespace ambient {

namespace {

DrawWarmup::TextureShape ShapeOf(const Texture& t) {
    return {t.Width(), t.Height(), t.MipmapCount(), t.Filter(), t.Wrap()};
}

bool SameState(const DrawWarmup::Draw& a, const Material& material, DrawWarmup::Source source,
               const DrawWarmup::Target& target, bool depthTest,
               const std::vector<DrawWarmup::TextureShape>& textures) {
    return a.material.GetShader() == material.GetShader() && a.material.Blend() == material.Blend() &&
           a.source == source && a.target.samples == target.samples && a.target.depth == target.depth &&
           a.depthTest == depthTest && a.textures == textures;
}

// A small target of the same formats as the frame's: RGBA8 in a texture without samples, in a
// renderbuffer with them; 24-bit depth beside it, as RenderTexture makes them.
class WorkerTarget {
public:
    static constexpr int SIZE = 8;
    explicit WorkerTarget(const DrawWarmup::Target& t) : _target(t) {
        glGenFramebuffers(1, &_framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
        if (t.samples > 1) {
            glGenRenderbuffers(1, &_colorBuffer);
            glBindRenderbuffer(GL_RENDERBUFFER, _colorBuffer);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, t.samples, GL_RGBA8, SIZE, SIZE);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colorBuffer);
        } else {
            glGenTextures(1, &_colorTexture);
            glBindTexture(GL_TEXTURE_2D, _colorTexture);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, SIZE, SIZE, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _colorTexture, 0);
        }
        if (t.depth) {
            glGenRenderbuffers(1, &_depthBuffer);
            glBindRenderbuffer(GL_RENDERBUFFER, _depthBuffer);
            if (t.samples > 1)
                glRenderbufferStorageMultisample(GL_RENDERBUFFER, t.samples, GL_DEPTH_COMPONENT24, SIZE,
                                                 SIZE);
            else
                glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, SIZE, SIZE);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depthBuffer);
        }
    }
    ~WorkerTarget() {
        glDeleteFramebuffers(1, &_framebuffer);
        GLuint buffers[2] = {_colorBuffer, _depthBuffer};
        glDeleteRenderbuffers(2, buffers);
        glDeleteTextures(1, &_colorTexture);
    }
    WorkerTarget(const WorkerTarget&) = delete;
    WorkerTarget& operator=(const WorkerTarget&) = delete;

    bool Matches(const DrawWarmup::Target& t) const {
        return t.samples == _target.samples && t.depth == _target.depth;
    }
    void Bind() const {
        glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
        glViewport(0, 0, SIZE, SIZE);
    }

private:
    DrawWarmup::Target _target;
    GLuint _framebuffer = 0, _colorBuffer = 0, _depthBuffer = 0, _colorTexture = 0;
};

// Set on the workers, whose own draws must not wait for themselves.
thread_local bool t_worker = false;

}  // namespace

// The first worker's first draw tells whether the driver finds the states in its cache: then it
// takes a few milliseconds (llvmpipe: 6 to 12), compiling takes 25 and more. Found, the other
// workers draw nothing: the frame thread finds the states as fast itself, and waiting for workers
// that find them in parallel costs it more (their lookups slow each other down).
struct DrawWarmup::Probe {
    static constexpr std::chrono::milliseconds CACHED{20};
    enum class Verdict { Pending, Cached, Compiled };
    std::mutex mutex;
    std::condition_variable decided;
    Verdict verdict = Verdict::Pending;

    // The other workers: true to go on drawing. Past CACHED with no answer, the state compiles.
    bool AwaitCompiles() {
        std::unique_lock lock(mutex);
        decided.wait_for(lock, CACHED, [&] { return verdict != Verdict::Pending; });
        if (verdict == Verdict::Pending) verdict = Verdict::Compiled;
        return verdict == Verdict::Compiled;
    }
    // The first worker, after its first draw: true to go on drawing.
    bool Report(std::chrono::steady_clock::duration took) {
        {
            std::lock_guard lock(mutex);
            if (verdict == Verdict::Pending) verdict = took < CACHED ? Verdict::Cached : Verdict::Compiled;
        }
        decided.notify_all();
        return Compiled();
    }
    bool Compiled() {
        std::lock_guard lock(mutex);
        return verdict != Verdict::Cached;
    }
};

namespace {

// One worker: a shared context, current on this thread, for its draws. Everything made here is
// deleted here, before the context goes.
size_t DrawOnWorker(const std::vector<const DrawWarmup::Draw*>& draws, std::atomic<size_t>& progress,
                    const DrawWarmup* after, DrawWarmup::Probe* probe, bool first) {
    t_worker = true;
    if (probe && !first && !probe->AwaitCompiles()) return 0;
    std::unique_ptr<GraphicsContext> context = GraphicsContext::ShareForLoading();
    if (!context) return 0;
    size_t drawn = 0;
    try {
        std::unique_ptr<RenderDevice> device = RenderDevice::ForThisContext();
        std::vector<std::unique_ptr<WorkerTarget>> targets;
        std::vector<std::pair<DrawWarmup::TextureShape, std::shared_ptr<Texture>>> standIns;
        std::shared_ptr<Mesh> mesh = Mesh::Quad();
        auto standIn = [&](const DrawWarmup::TextureShape& shape) {
            for (auto& [s, t] : standIns)
                if (s == shape) return t;
            auto t = Texture::Blank(shape.width, shape.height, shape.levels > 1);
            t->SetFilter(shape.filter);
            t->SetWrap(shape.wrap);
            standIns.emplace_back(shape, t);
            return t;
        };
        const RenderVertex quad[4] = {{-1, -1, 0, 0, 0, 255, 255, 255, 255},
                                      {1, -1, 0, 1, 0, 255, 255, 255, 255},
                                      {1, 1, 0, 1, 1, 255, 255, 255, 255},
                                      {-1, 1, 0, 0, 1, 255, 255, 255, 255}};
        const std::uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
        for (size_t i = 0; i < draws.size(); ++i) {
            const DrawWarmup::Draw* draw = draws[i];
            const std::uint32_t program = draw->material.GetShader()->ProgramId();
            if (after) after->WaitFor(program);
            const auto started = std::chrono::steady_clock::now();
            auto target = std::find_if(targets.begin(), targets.end(),
                                       [&](const auto& t) { return t->Matches(draw->target); });
            if (target == targets.end()) {
                targets.push_back(std::make_unique<WorkerTarget>(draw->target));
                target = targets.end() - 1;
            }
            (*target)->Bind();
            Material material = draw->material;
            size_t sampler = 0;
            for (const Shader::Uniform& u : material.GetShader()->Uniforms())
                if (u.kind == Shader::UniformKind::Sampler && sampler < draw->textures.size())
                    material.SetTexture(u.propertyId, standIn(draw->textures[sampler++]));
            device->SetPass({nullptr, 0, WorkerTarget::SIZE, WorkerTarget::SIZE});
            device->UseMaterial(material, nullptr, nullptr, draw->depthTest);
            switch (draw->source) {
                case DrawWarmup::Source::Stream:
                    device->UploadStream(quad, indices);
                    device->DrawStream(0, 6);
                    break;
                case DrawWarmup::Source::Mesh:
                    device->DrawMesh(*mesh);
                    break;
                case DrawWarmup::Source::FullScreen:
                    device->DrawFullScreen();
                    break;
            }
            ++drawn;
            const bool probing = probe && first && i == 0;
            if (probing || i + 1 == draws.size() ||
                draws[i + 1]->material.GetShader()->ProgramId() != program) {
                // The driver compiles at the draw; finishing also hands its results to the cache.
                glFinish();
                progress.store(i + 1, std::memory_order_release);
                progress.notify_all();
            }
            if (probing && !probe->Report(std::chrono::steady_clock::now() - started)) break;
        }
    } catch (const std::exception&) {
        // The frame thread compiles whatever was not drawn here.
    }
    context.reset();
    return drawn;
}

}  // namespace

void DrawWarmup::Add(const Material& material, const Texture* mainTexture, Source source,
                     const Target& target, bool depthTest) {
    const std::shared_ptr<Shader>& shader = material.GetShader();
    if (!shader || !shader->ProgramId()) return;
    std::vector<TextureShape> textures;
    for (const Shader::Uniform& u : shader->Uniforms()) {
        if (u.kind != Shader::UniformKind::Sampler) continue;
        const Texture* t = nullptr;
        const Material::Property* p = material.Find(u.propertyId);
        if (u.propertyId == Material::MAIN_TEX && mainTexture)
            t = mainTexture;
        else if (p && p->kind == Material::Kind::Texture && p->texture)
            t = p->texture.get();
        if (!t) t = Texture::White().get();
        textures.push_back(ShapeOf(*t));
    }
    for (const Draw& d : _draws)
        if (SameState(d, material, source, target, depthTest, textures)) return;
    Draw draw{material, source, target, depthTest, std::move(textures)};
    // The workers bind stand-ins: the frame's own textures stay with the frame thread.
    for (const Shader::Uniform& u : shader->Uniforms())
        if (u.kind == Shader::UniformKind::Sampler) draw.material.SetTexture(u.propertyId, nullptr);
    _draws.push_back(std::move(draw));
}

size_t DrawWarmup::Run(int threads) {
    Start(threads);
    return Wait();
}

bool DrawWarmup::OnWorker() {
    return t_worker;
}

void DrawWarmup::Skip(const DrawWarmup& drawn) {
    std::erase_if(_draws, [&](const Draw& d) {
        for (const Draw& a : drawn._draws)
            if (SameState(a, d.material, d.source, d.target, d.depthTest, d.textures)) return true;
        return false;
    });
}

void DrawWarmup::WaitFor(std::uint32_t program) const {
    for (const Group& g : _groups) {
        if (g.program != program) continue;
        const std::atomic<size_t>& progress = _progress[g.worker];
        for (size_t seen = progress.load(std::memory_order_acquire); seen < g.end;
             seen = progress.load(std::memory_order_acquire))
            progress.wait(seen, std::memory_order_acquire);
        return;
    }
}

bool DrawWarmup::FoundCached() const {
    return _probe && !_probe->Compiled();
}

bool DrawWarmup::Finished() const {
    return _stopped.load(std::memory_order_acquire) == _work.size();
}

size_t DrawWarmup::Wait() {
    for (std::thread& t : _running) t.join();
    _running.clear();
    return _drawn.load();
}

void DrawWarmup::Start(int threads) {
    if (_draws.empty() || threads < 1) return;
    // A program's states stay on one worker: the driver keeps a program's compiled variants in one
    // list, which two contexts should not grow at once.
    std::map<std::uint32_t, std::vector<const Draw*>> byProgram;
    for (const Draw& d : _draws) byProgram[d.material.GetShader()->ProgramId()].push_back(&d);
    std::vector<std::vector<const Draw*>> groups;
    for (auto& [program, draws] : byProgram) groups.push_back(std::move(draws));
    std::sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    const size_t workers = std::min(groups.size(), static_cast<size_t>(threads));
    // Largest groups first, each to the worker with the fewest draws so far.
    _work.assign(workers, {});
    for (auto& g : groups) {
        auto least = std::min_element(_work.begin(), _work.end(),
                                      [](const auto& a, const auto& b) { return a.size() < b.size(); });
        least->insert(least->end(), g.begin(), g.end());
    }
    _groups.clear();
    for (size_t w = 0; w < _work.size(); ++w)
        for (size_t i = 0; i < _work[w].size(); ++i)
            if (i + 1 == _work[w].size() ||
                _work[w][i + 1]->material.GetShader() != _work[w][i]->material.GetShader())
                _groups.push_back({_work[w][i]->material.GetShader()->ProgramId(), w, i + 1});
    _progress = std::make_unique<std::atomic<size_t>[]>(workers);
    if (_stopWhenCached) _probe = std::make_shared<Probe>();
    _running.reserve(workers);
    for (size_t w = 0; w < workers; ++w)
        _running.emplace_back([this, w] {
            _drawn += DrawOnWorker(_work[w], _progress[w], _after, _probe.get(), w == 0);
            // Past every state, drawn or not: nobody waits for a worker that gave up.
            _progress[w].store(SIZE_MAX, std::memory_order_release);
            _progress[w].notify_all();
            if (_stopped.fetch_add(1, std::memory_order_acq_rel) + 1 == _work.size() && _doneMark &&
                _drawn.load())
                StartupTimeline::Mark(_doneMark);
        });
}

}  // namespace ambient
