#include "engine/render/GraphicsContext.h"

#include <atomic>
#include <cstring>
#include <string_view>

#include "engine/render/GlInclude.h"

namespace ambient {

namespace {
std::atomic<int> g_generation{0};
std::atomic<int> g_lastGeneration{0};
std::unique_ptr<GraphicsContext> g_fallback;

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
    return g_generation.load();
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

std::unique_ptr<GraphicsContext> GraphicsContext::CreateOffscreen() {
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
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT)
        throw GraphicsError("eglCreateContext (ES 3.0) failed: " + std::to_string(eglGetError()));
    ctx->_context = context;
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
    return ctx;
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
    if (_context) {
        NoteDestroyed();
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (_surface) eglDestroySurface(display, static_cast<EGLSurface>(_surface));
        eglDestroyContext(display, static_cast<EGLContext>(_context));
    }
    // eglTerminate is left out on purpose: the display is shared process-wide and a later
    // context would find it torn down under other live contexts.
}

}  // namespace ambient
