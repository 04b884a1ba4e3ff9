#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "engine/render/GlInclude.h"
#include "engine/render/GraphicsContext.h"

namespace ambient {

namespace {
RenderTexture* g_active = nullptr;

struct TemporaryPool {
    struct Entry {
        std::shared_ptr<RenderTexture> target;
        bool inUse;
    };
    std::vector<Entry> entries;
    int generation = -1;
};
TemporaryPool& Pool() {
    static TemporaryPool pool;
    if (pool.generation != GraphicsContext::CurrentGeneration()) {
        pool.entries.clear();
        pool.generation = GraphicsContext::CurrentGeneration();
    }
    return pool;
}
}  // namespace

RenderTexture::RenderTexture(int width, int height, bool depth) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        throw std::invalid_argument("render texture size out of range");
    Allocate(width, height, nullptr);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    _framebuffer = fbo;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _id, 0);
    if (depth) {
        GLuint rb = 0;
        glGenRenderbuffers(1, &rb);
        _depth = rb;
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("incomplete framebuffer");
    if (g_active) g_active->Bind();
}

RenderTexture::~RenderTexture() {
    if (g_active == this) g_active = nullptr;
    if (_generation != GraphicsContext::CurrentGeneration()) return;
    GLuint fbo = _framebuffer, rb = _depth;
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (rb) glDeleteRenderbuffers(1, &rb);
}

RenderTexture* RenderTexture::Active() {
    return g_active;
}

void RenderTexture::SetActive(RenderTexture* target) {
    g_active = target;
    if (target) target->Bind();
}

void RenderTexture::Bind() {
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glViewport(0, 0, _width, _height);
}

void RenderTexture::Clear(bool clearDepth, bool clearColor, const Color& color, float depth) {
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    GLbitfield mask = 0;
    if (clearColor) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(color.r, color.g, color.b, color.a);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (clearDepth && _depth) {
        glDepthMask(GL_TRUE);
        glClearDepthf(depth);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    glDisable(GL_SCISSOR_TEST);
    if (mask) glClear(mask);
    if (g_active && g_active != this) g_active->Bind();
}

void RenderTexture::ReadPixels(std::vector<std::uint8_t>& out) const {
    const size_t row = static_cast<size_t>(_width) * 4;
    out.resize(row * static_cast<size_t>(_height));
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    // GL rows run bottom-up; swap them in place to image order without a second buffer.
    std::uint8_t* top = out.data();
    std::uint8_t* bottom = out.data() + row * static_cast<size_t>(_height - 1);
    std::uint8_t tmp[4096];
    while (top < bottom) {
        for (size_t done = 0; done < row; done += sizeof tmp) {
            const size_t n = std::min(sizeof tmp, row - done);
            std::memcpy(tmp, top + done, n);
            std::memcpy(top + done, bottom + done, n);
            std::memcpy(bottom + done, tmp, n);
        }
        top += row;
        bottom -= row;
    }
    if (g_active) glBindFramebuffer(GL_FRAMEBUFFER, g_active->_framebuffer);
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, bool depth) {
    TemporaryPool& pool = Pool();
    for (auto& e : pool.entries)
        if (!e.inUse && e.target->Width() == width && e.target->Height() == height &&
            e.target->HasDepth() == depth) {
            e.inUse = true;
            return e.target;
        }
    pool.entries.push_back({Create(width, height, depth), true});
    return pool.entries.back().target;
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& target) {
    for (auto& e : Pool().entries)
        if (e.target == target) e.inUse = false;
}

}  // namespace ambient
