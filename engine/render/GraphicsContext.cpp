#include "engine/render/GraphicsContext.h"

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string_view>

#include "engine/core/StartupTimeline.h"
#include "engine/render/GlInclude.h"

namespace ambient {

namespace {
std::atomic<int> g_generation{0};
std::atomic<int> g_lastGeneration{0};
std::unique_ptr<GraphicsContext> g_fallback;
// The outputs' context; made, taken and let go on the frame thread.
std::weak_ptr<GraphicsContext> g_outputs;
std::atomic<int> g_live{0};
const EGLint CONTEXT_ATTRIBUTES[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
// A loader thread's shared context carries the generation of the context it shares with.
thread_local int t_sharedGeneration = 0;

// Which offscreen context loads may share with, and whether one is on its way.
struct Sharing {
    std::mutex mutex;
    std::condition_variable changed;
    GraphicsContext* primary = nullptr;
    int creating = 0;
};
Sharing& Shared() {
    // Never destroyed: contexts held in statics are destroyed at exit, after it would be.
    static Sharing* sharing = new Sharing();
    return *sharing;
}

bool HasExtension(const char* list, std::string_view name) {
    if (!list) return false;
    std::string_view all(list);
    size_t pos = 0;
    while ((pos = all.find(name, pos)) != std::string_view::npos) {
        const size_t end = pos + name.size();
        const bool startOk = pos == 0 || all[pos - 1] == ' ';
        const bool endOk = end == all.size() || all[end] == ' ';
        if (startOk && endOk) return true;
        pos = end;
    }
    return false;
}
}  // namespace

int GraphicsContext::CurrentGeneration() {
    return t_sharedGeneration ? t_sharedGeneration : g_generation.load();
}

int GraphicsContext::LiveCount() {
    return g_live.load();
}

void GraphicsContext::NoteCreated() {
    g_generation = ++g_lastGeneration;
}
void GraphicsContext::NoteDestroyed() {
    g_generation = 0;
}

void GraphicsContext::EnsureCurrent() {
    if (CurrentGeneration() != 0) return;
    g_fallback = CreateOffscreen();
}

std::unique_ptr<GraphicsContext> GraphicsContext::AdoptFallback() {
    if (!g_fallback || g_fallback->_generation != CurrentGeneration()) return nullptr;
    return std::move(g_fallback);
}

std::shared_ptr<GraphicsContext> GraphicsContext::ForOutputs() {
    if (std::shared_ptr<GraphicsContext> live = g_outputs.lock()) {
        if (live->_generation != g_generation.load()) {
            // A context made since (a tool's own) took over the thread: the outputs' is current
            // again, and what was made in it is valid again.
            live->MakeCurrent();
            g_generation = live->_generation;
        }
        return live;
    }
    std::shared_ptr<GraphicsContext> context = AdoptFallback();
    if (!context) context = CreateOffscreen();
    g_outputs = context;
    return context;
}

bool GraphicsContext::OutputsLive() {
    return !g_outputs.expired();
}

std::unique_ptr<GraphicsContext> GraphicsContext::CreateOffscreen() {
    Sharing& sharing = Shared();
    {
        std::lock_guard lock(sharing.mutex);
        ++sharing.creating;
    }
    // Success or not, a loader waiting for this context stops waiting.
    struct Created {
        Sharing& sharing;
        ~Created() {
            {
                std::lock_guard lock(sharing.mutex);
                --sharing.creating;
            }
            sharing.changed.notify_all();
        }
    } created{sharing};
    std::unique_ptr<GraphicsContext> ctx(new GraphicsContext());
    EGLDisplay display = EGL_NO_DISPLAY;
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay)
            display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    }
    bool surfaceless = display != EGL_NO_DISPLAY;
    if (!surfaceless) display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display == EGL_NO_DISPLAY) throw GraphicsError("no EGL display");
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor))
        throw GraphicsError("eglInitialize failed: " + std::to_string(eglGetError()));
    ctx->_display = display;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) throw GraphicsError("eglBindAPI(GLES) failed");

    const EGLint surfaceType = surfaceless ? 0 : EGL_PBUFFER_BIT;
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES3_BIT,
                                       EGL_SURFACE_TYPE,
                                       surfaceType,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count == 0) {
        if (!surfaceless ||
            !HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_no_config_context"))
            throw GraphicsError("no EGL config for OpenGL ES 3");
        config = nullptr;  // EGL_NO_CONFIG_KHR
    }
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, CONTEXT_ATTRIBUTES);
    if (context == EGL_NO_CONTEXT)
        throw GraphicsError("eglCreateContext (ES 3.0) failed: " + std::to_string(eglGetError()));
    ctx->_context = context;
    ctx->_config = config;
    ++g_live;
    NoteCreated();
    ctx->_generation = CurrentGeneration();
    if (!surfaceless) {
        const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        EGLSurface surface = eglCreatePbufferSurface(display, config, pbufferAttributes);
        if (surface == EGL_NO_SURFACE) throw GraphicsError("eglCreatePbufferSurface failed");
        ctx->_surface = surface;
    }
    ctx->_surfaceless = surfaceless;
    ctx->MakeCurrent();
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    ctx->_rendererName = renderer ? renderer : "";
    StartupTimeline::Mark("EGL up");
    std::lock_guard lock(sharing.mutex);
    sharing.primary = ctx.get();  // the newest: the one the frame thread draws in
    return ctx;
}

std::unique_ptr<GraphicsContext> GraphicsContext::ShareForLoading() {
    Sharing& sharing = Shared();
    std::unique_lock lock(sharing.mutex);
    sharing.changed.wait(lock, [&] { return sharing.primary || sharing.creating == 0; });
    GraphicsContext* primary = sharing.primary;
    // A window's context is the frame thread's now: nothing made here would serve it.
    if (!primary || primary->_generation != g_generation.load()) return nullptr;
    auto display = static_cast<EGLDisplay>(primary->_display);
    EGLContext context = EGL_NO_CONTEXT;
    if (!primary->_spares.empty()) {
        context = static_cast<EGLContext>(primary->_spares.back());
        primary->_spares.pop_back();
    } else {
        // Under the lock: the primary cannot go while the new context is made from it.
        context = eglCreateContext(display, static_cast<EGLConfig>(primary->_config),
                                   static_cast<EGLContext>(primary->_context), CONTEXT_ATTRIBUTES);
    }
    if (context == EGL_NO_CONTEXT) return nullptr;
    std::unique_ptr<GraphicsContext> ctx(new GraphicsContext());
    ctx->_display = display;
    ctx->_context = context;
    ctx->_config = primary->_config;
    ctx->_shared = true;
    ctx->_sharesWith = primary;
    ++primary->_sharers;
    ctx->_generation = primary->_generation;
    ctx->_surfaceless = primary->_surfaceless;
    ctx->_rendererName = primary->_rendererName;
    ++g_live;
    lock.unlock();
    if (!ctx->_surfaceless) {
        const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        EGLSurface surface =
            eglCreatePbufferSurface(display, static_cast<EGLConfig>(ctx->_config), pbufferAttributes);
        if (surface == EGL_NO_SURFACE) return nullptr;
        ctx->_surface = surface;
    }
    try {
        ctx->MakeCurrent();
    } catch (const GraphicsError&) {
        return nullptr;
    }
    t_sharedGeneration = ctx->_generation;
    return ctx;
}

void GraphicsContext::PrepareSpares(int count) {
    if (_shared || !_surfaceless || count < 1 || _spareMaker.joinable()) return;
    {
        std::lock_guard lock(Shared().mutex);
        _keepSpares = true;
    }
    _spareMaker = std::thread([this, count] {
        auto display = static_cast<EGLDisplay>(_display);
        Sharing& sharing = Shared();
        for (int i = 0; i < count; ++i) {
            {
                std::lock_guard lock(sharing.mutex);
                if (!_keepSpares || static_cast<int>(_spares.size()) + _sharers >= count) return;
            }
            EGLContext context = eglCreateContext(display, static_cast<EGLConfig>(_config),
                                                  static_cast<EGLContext>(_context), CONTEXT_ATTRIBUTES);
            if (context == EGL_NO_CONTEXT) return;
            std::lock_guard lock(sharing.mutex);
            if (!_keepSpares) {
                eglDestroyContext(display, context);
                return;
            }
            _spares.push_back(context);
        }
    });
}

void GraphicsContext::DropSpares() {
    std::vector<void*> spares;
    {
        std::lock_guard lock(Shared().mutex);
        _keepSpares = false;
    }
    if (_spareMaker.joinable()) _spareMaker.join();
    {
        std::lock_guard lock(Shared().mutex);
        spares.swap(_spares);
    }
    for (void* c : spares) eglDestroyContext(static_cast<EGLDisplay>(_display), static_cast<EGLContext>(c));
}

void GraphicsContext::MakeCurrent() {
    EGLSurface surface = _surface ? static_cast<EGLSurface>(_surface) : EGL_NO_SURFACE;
    if (!eglMakeCurrent(static_cast<EGLDisplay>(_display), surface, surface,
                        static_cast<EGLContext>(_context)))
        throw GraphicsError("eglMakeCurrent failed: " + std::to_string(eglGetError()));
}

GraphicsContext::~GraphicsContext() {
    auto display = static_cast<EGLDisplay>(_display);
    if (!display) return;
    if (_shared) {
        // Current on this thread (the loader's) only; the frame thread's context is untouched.
        t_sharedGeneration = 0;
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (_surface) eglDestroySurface(display, static_cast<EGLSurface>(_surface));
        --g_live;
        Sharing& sharing = Shared();
        {
            std::lock_guard lock(sharing.mutex);
            if (_sharesWith->_keepSpares && !_surface)
                _sharesWith->_spares.push_back(_context);
            else
                eglDestroyContext(display, static_cast<EGLContext>(_context));
            --_sharesWith->_sharers;
        }
        sharing.changed.notify_all();
        return;
    }
    DropSpares();
    {
        // No context is made from this one any more, and those made from it go first: a loader's,
        // and the draw-state workers of any runtime, which may still draw with its share group's
        // programs (the frame thread's runtime finishing its own workers is not enough).
        Sharing& sharing = Shared();
        std::unique_lock lock(sharing.mutex);
        if (sharing.primary == this) sharing.primary = nullptr;
        sharing.changed.wait(lock, [&] { return _sharers == 0; });
    }
    if (_context) {
        --g_live;
        // A context no longer current (another was made since) takes nothing of the current one
        // along: its generation and its binding stay.
        if (_generation == g_generation.load()) {
            NoteDestroyed();
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        }
        if (_surface) eglDestroySurface(display, static_cast<EGLSurface>(_surface));
        eglDestroyContext(display, static_cast<EGLContext>(_context));
    }
    // eglTerminate is left out on purpose: the display is shared process-wide and a later
    // context would find it torn down under other live contexts.
}

}  // namespace ambient
