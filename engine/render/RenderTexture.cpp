/*
 * Implements textures that can be drawn into, with optional depth and multisampling, and a pool of
 * temporary ones. With several samples, drawing goes to a separate multisampled framebuffer, and
 * Resolve copies its colour into the texture before that is read. Two flags track which copy is
 * newer: _unresolved says the samples are ahead of the texture, _carryPending says the texture is
 * ahead of the samples. Methods that bind framebuffers for their own work end with RestoreActive,
 * so the active target's binding survives them.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "engine/render/GlInclude.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/TextureMemory.h"
#include "engine/scene/CurrentState.h"

namespace ambient {

namespace {
// Not owned; the destructor clears it when the active target dies.
RenderTexture* g_active = nullptr;

struct TemporaryPool {
    struct Entry {
        std::shared_ptr<RenderTexture> target;
        bool inUse;
    };
    std::vector<Entry> entries;
    // Lets the first use take the generation branch in Pool and record the real generation.
    int generation = -1;
};
// The current runtime's: what one runtime's frame left in a temporary never shows in another's.
TemporaryPool& Pool() {
    TemporaryPool& pool = CurrentState<TemporaryPool>();
    if (pool.generation != GraphicsContext::CurrentGeneration()) {
        // Targets of an earlier generation have no valid GL objects in this context and must not
        // be handed out.
        pool.entries.clear();
        pool.generation = GraphicsContext::CurrentGeneration();
    }
    return pool;
}
}  // namespace

RenderTexture::RenderTexture(int width, int height, bool depth, int samples) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        throw std::invalid_argument("render texture size out of range");
    _isRenderTarget = true;
    Allocate(width, height, nullptr);
    _hasDepth = depth;
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // With a driver limit of 4, a request for 16 becomes 4, and 0 becomes 1.
    _samples = std::clamp(samples, 1, std::max(1, static_cast<int>(maxSamples)));

    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    _framebuffer = fbo;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _id, 0);
    // With samples, the multisampled buffers are made when something first draws into them: a
    // target whose cameras all draw past the samples never pays for them (at 1080p, 4 samples are
    // 66 MB that llvmpipe clears on allocation, some 50 ms of start-up).
    if (depth && _samples == 1) {
        GLuint rb = 0;
        glGenRenderbuffers(1, &rb);
        _depth = rb;
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb);
        const std::int64_t bytes = static_cast<std::int64_t>(width) * height * 4;  // 24-bit depth in 4 bytes
        TextureMemory::Add(TextureMemory::Kind::RenderTexture, bytes);
        // Adds to the byte count of the texture, so depth is included in the total for this
        // target.
        _gpuBytes += bytes;
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("incomplete framebuffer");
    RestoreActive();
}

std::shared_ptr<RenderTexture> RenderTexture::StandIn() {
    return std::shared_ptr<RenderTexture>(new RenderTexture());
}

RenderTexture::~RenderTexture() {
    // Comes before the generation check, so no dangling pointer is left even when the GL objects
    // are skipped.
    if (g_active == this) g_active = nullptr;
    if (_generation != GraphicsContext::CurrentGeneration()) return;
    // Buffers that were never made are 0 here, a name GL ignores on delete.
    GLuint fbos[2] = {_framebuffer, _msaaFramebuffer}, rbs[3] = {_depth, _msaaColor, _singleDepth};
    glDeleteFramebuffers(2, fbos);
    glDeleteRenderbuffers(3, rbs);
}

// Leaves the new framebuffer bound; the callers bind what they need afterwards.
void RenderTexture::MakeSamples() {
    GLuint msaa = 0, color = 0;
    glGenFramebuffers(1, &msaa);
    glGenRenderbuffers(1, &color);
    _msaaFramebuffer = msaa;
    _msaaColor = color;
    glBindFramebuffer(GL_FRAMEBUFFER, msaa);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_RGBA8, _width, _height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    if (_hasDepth) {
        GLuint rb = 0;
        glGenRenderbuffers(1, &rb);
        _depth = rb;
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_DEPTH_COMPONENT24, _width, _height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("incomplete framebuffer");
    // Multisampled colour and depth (24-bit depth is stored in 4 bytes).
    const std::int64_t bytes =
        static_cast<std::int64_t>(_width) * _height * 4 * _samples * (_hasDepth ? 2 : 1);
    // At 1920x1080 with 4 samples and depth this is 1920 * 1080 * 4 * 4 * 2 = 66355200 bytes.
    TextureMemory::Add(TextureMemory::Kind::RenderTexture, bytes);
    _gpuBytes += bytes;
}

// Picks where drawing lands now, making the multisampled buffers on first need. The result can
// change after SetSingleSampleDrawing, so it should not be kept.
std::uint32_t RenderTexture::DrawFramebuffer() {
    if (_samples == 1 || _singleSample) return _framebuffer;
    if (!_msaaFramebuffer) MakeSamples();
    return _msaaFramebuffer;
}

// Only colour is copied; depth stays in the samples. Without the flag there is nothing newer to
// copy, and the multisampled framebuffer may not even exist.
void RenderTexture::Resolve() const {
    if (!_unresolved) return;
    _unresolved = false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _msaaFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _framebuffer);
    // The scissor box clips blits as well, and would leave part of the texture stale.
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    RestoreActive();
}

// Switches a multisampled target between drawing into its samples and straight into the texture.
// Colour follows the switch in both directions, but depth does not: each mode has its own depth
// buffer.
void RenderTexture::SetSingleSampleDrawing(bool on) {
    if (_samples == 1 || on == _singleSample) return;
    if (on) {
        // Later drawing goes on top of the texture, so it must first hold what the samples hold.
        Resolve();
        // Made on the first switch and kept for later ones.
        if (_hasDepth && !_singleDepth) {
            GLuint rb = 0;
            glGenRenderbuffers(1, &rb);
            _singleDepth = rb;
            glBindRenderbuffer(GL_RENDERBUFFER, rb);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, _width, _height);
            glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb);
            const std::int64_t bytes = static_cast<std::int64_t>(_width) * _height * 4;
            TextureMemory::Add(TextureMemory::Kind::RenderTexture, bytes);
            _gpuBytes += bytes;
        }
        _singleSample = true;
        // A carry still pending means nothing was drawn into the samples since the last switch, so
        // the texture already has the newest image.
        _carryPending = false;
        RestoreActive();
    } else {
        // Lazily: the binding stays on the texture, whose image the carry takes along.
        _singleSample = false;
        _carryPending = true;
    }
}

// ES 3.0 cannot blit into multisampled buffers: the image is drawn into them, through a copy of
// itself (a texture cannot be read while it is being drawn to).
void RenderTexture::CarryIntoSamples() {
    // Cleared first, because Bind starts a carry while the flag is set, and a bind of this target
    // during the blit would come back here.
    _carryPending = false;
    RenderTexture* previous = g_active;
    auto copy = GetTemporary(_width, _height, false);
    Graphics::CopyTexture(*this, *copy);
    Graphics::Blit(*copy, *this);
    ReleaseTemporary(copy);
    // Puts back the target that was active before the copying, whatever the calls above made
    // active.
    g_active = previous;
    RestoreActive();
}

// Binds the active target again without the bookkeeping of Bind: it neither carries an image nor
// marks the target unresolved. With no active target it binds framebuffer 0 and leaves the
// viewport alone.
void RenderTexture::RestoreActive() {
    if (g_active) {
        glBindFramebuffer(GL_FRAMEBUFFER, g_active->DrawFramebuffer());
        glViewport(0, 0, g_active->_width, g_active->_height);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

RenderTexture* RenderTexture::Active() {
    return g_active;
}

// With null only the pointer changes; the GL binding stays until something binds again.
void RenderTexture::SetActive(RenderTexture* target) {
    g_active = target;
    if (target) target->Bind();
}

void RenderTexture::Bind() {
    // The carry binds other framebuffers, so it has to finish before this target is bound.
    if (_carryPending) CarryIntoSamples();
    glBindFramebuffer(GL_FRAMEBUFFER, DrawFramebuffer());
    glViewport(0, 0, _width, _height);
    // Whatever is drawn from now on still has to reach the texture.
    if (_samples > 1 && !_singleSample) _unresolved = true;
}

void RenderTexture::Clear(bool clearDepth, bool clearColor, const Color& color, float depth) {
    if (clearColor) _carryPending = false;  // nothing of the image survives to be carried
    // Reached with the flag set only when colour is kept, as in a depth-only clear; the old image
    // must then be in the samples before drawing goes on.
    if (_carryPending) CarryIntoSamples();
    glBindFramebuffer(GL_FRAMEBUFFER, DrawFramebuffer());
    if (_samples > 1 && !_singleSample) _unresolved = true;
    GLbitfield mask = 0;
    if (clearColor) {
        // glClear obeys the colour mask, depth mask and scissor box, so each is opened up before
        // the clear; a material may have left depth writes off.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(color.r, color.g, color.b, color.a);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (clearDepth && _hasDepth) {
        glDepthMask(GL_TRUE);
        glClearDepthf(depth);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    glDisable(GL_SCISSOR_TEST);
    if (mask) glClear(mask);
    RestoreActive();
}

// Fills out with RGBA bytes, top row first. The read comes from the single-sample framebuffer, as
// glReadPixels cannot read multisampled ones, hence the Resolve before it.
void RenderTexture::ReadPixels(std::vector<std::uint8_t>& out) const {
    const size_t row = static_cast<size_t>(_width) * 4;
    out.resize(row * static_cast<size_t>(_height));
    Resolve();
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    // GL rows run bottom-up; swap them in place to image order without a second buffer.
    std::uint8_t* top = out.data();
    std::uint8_t* bottom = out.data() + row * static_cast<size_t>(_height - 1);
    std::uint8_t tmp[4096];
    // With 5 rows this swaps 0 with 4 and 1 with 3; the middle row stays where it is.
    while (top < bottom) {
        for (size_t done = 0; done < row; done += sizeof tmp) {
            // Rows go through the small buffer in pieces: a 1920 pixel row of 7680 bytes takes
            // 4096, then 3584.
            const size_t n = std::min(sizeof tmp, row - done);
            std::memcpy(tmp, top + done, n);
            std::memcpy(top + done, bottom + done, n);
            std::memcpy(bottom + done, tmp, n);
        }
        top += row;
        bottom -= row;
    }
    RestoreActive();
}

// Reuses a free target of the same size, depth and sample request, or adds one to the pool. A
// reused target still holds its old pixels, so the caller must clear it or draw over all of it.
std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, bool depth, int samples) {
    TemporaryPool& pool = Pool();
    for (auto& e : pool.entries)
        if (!e.inUse && e.target->Width() == width && e.target->Height() == height &&
            e.target->HasDepth() == depth && e.target->_requestedSamples == samples) {
            e.inUse = true;
            return e.target;
        }
    pool.entries.push_back({Create(width, height, depth, samples), true});
    // Keeps the count asked for, not the clamped one, so a request above the driver's limit finds
    // this target again.
    pool.entries.back().target->_requestedSamples = samples;
    return pool.entries.back().target;
}

// Counts free and taken targets alike.
int RenderTexture::TemporaryCount() {
    return static_cast<int>(Pool().entries.size());
}

int RenderTexture::TemporariesInUse() {
    int n = 0;
    for (const auto& e : Pool().entries) n += e.inUse ? 1 : 0;
    return n;
}

// Only marks the target free; it stays allocated in the pool for the next request. A target that
// is not in the pool is ignored.
void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& target) {
    for (auto& e : Pool().entries)
        if (e.target == target) e.inUse = false;
}

}  // namespace ambient
