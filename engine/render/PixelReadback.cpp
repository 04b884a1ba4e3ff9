/*
 * Reads frames back through two pixel-pack buffers used alternately. Swap starts a read into one
 * buffer and maps the other, which holds the frame before; Collect maps the last one started once
 * no more frames come. One buffer at most is mapped at a time, so both release the previous span
 * first.
 */
#include "engine/render/PixelReadback.h"

#include <stdexcept>

#include "engine/render/GlInclude.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/RenderTexture.h"

namespace ambient {

PixelReadback::~PixelReadback() {
    // Buffer names from an earlier context generation are not deleted, since in the current
    // context they could belong to something else.
    if (!_buffers[0] || _generation != GraphicsContext::CurrentGeneration()) return;
    Release();
    glDeleteBuffers(2, _buffers);
}

std::span<const std::uint8_t> PixelReadback::Swap(const RenderTexture& target) {
    Release();
    const size_t size = static_cast<size_t>(target.Width()) * static_cast<size_t>(target.Height()) * 4;
    if (!_buffers[0]) {
        glGenBuffers(2, _buffers);
        _generation = GraphicsContext::CurrentGeneration();
        _size = size;
        for (GLuint b : _buffers) {
            glBindBuffer(GL_PIXEL_PACK_BUFFER, b);
            glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(size), nullptr, GL_STREAM_READ);
        }
    }
    if (size != _size) throw std::invalid_argument("read-back frames must keep their size");
    GLint previousRead = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousRead);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.FramebufferId());
    glBindBuffer(GL_PIXEL_PACK_BUFFER, _buffers[_next]);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // With a pack buffer bound, the null pointer is offset 0 in that buffer, not client memory.
    glReadPixels(0, 0, target.Width(), target.Height(), GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previousRead));
    // The first rasterising threads may start on it now rather than at the map.
    glFlush();
    _started[_next] = true;
    // The first call fills buffer 0 and finds 1 not started, so it returns empty; the second fills
    // 1 and maps 0.
    _next ^= 1;
    return _started[_next] ? Map(_next) : std::span<const std::uint8_t>();
}

std::span<const std::uint8_t> PixelReadback::Collect() {
    Release();
    const int last = _next ^ 1;
    if (!_buffers[0] || !_started[last]) return {};
    return Map(last);
}

std::span<const std::uint8_t> PixelReadback::Map(int index) {
    glBindBuffer(GL_PIXEL_PACK_BUFFER, _buffers[index]);
    void* data = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(_size), GL_MAP_READ_BIT);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    if (!data) throw std::runtime_error("cannot map the read-back buffer");
    _mapped = index;
    // Cleared so that a second Collect returns empty instead of the same frame.
    _started[index] = false;
    return {static_cast<const std::uint8_t*>(data), _size};
}

void PixelReadback::Release() {
    if (_mapped < 0) return;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, _buffers[_mapped]);
    glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    _mapped = -1;
}

}  // namespace ambient
