/*
 * Creates RGBA8 textures in GL from given pixels, from nothing, or from small procedural patterns,
 * and counts the storage they take. Pixels arrive top row first while GL stores the bottom row
 * first, so uploads turn the rows over: FromPixels through a flipped copy, SetPixels row by row.
 * The pattern makers fill a byte buffer and go through FromPixels, which checks the size before
 * Allocate creates the GL object. Filter and wrap modes are kept in fields as well as in GL, so
 * they can be applied once an id exists. GL calls here need the context current on the calling
 * thread.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "engine/core/MipChain.h"
#include "engine/render/GlInclude.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/RenderMath.h"
#include "engine/render/TextureMemory.h"

namespace ambient {

namespace {

// `i` counts pixels, not bytes: pixel 3 fills bytes 12 to 15. The buffer must already have room,
// as nothing is checked here.
void PutPixel(std::vector<std::uint8_t>& px, size_t i, const Color& c) {
    px[i * 4 + 0] = render_math::ColorByte(c.r);
    px[i * 4 + 1] = render_math::ColorByte(c.g);
    px[i * 4 + 2] = render_math::ColorByte(c.b);
    px[i * 4 + 3] = render_math::ColorByte(c.a);
}

// Copies row y to row height - 1 - y, so with 3 rows the first lands last and the middle one
// stays. Reads height full rows, so the size must have been checked before.
std::vector<std::uint8_t> FlipRows(std::span<const std::uint8_t> rgba, int width, int height) {
    std::vector<std::uint8_t> out(rgba.size());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(out.data() + row * static_cast<size_t>(height - 1 - y), rgba.data() + row * y, row);
    return out;
}

void CheckSize(int width, int height, size_t bytes) {
    // Tested before the product below, because a negative side cast to size_t would become a huge
    // number. At the upper limit the byte count is 16384 * 16384 * 4 = 2^30, which also fits a
    // 32-bit size_t.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        throw std::invalid_argument("texture size out of range");
    if (bytes != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        throw std::invalid_argument("texture pixel data does not match its size");
}
}  // namespace

// The bytes go back to the counter Allocate added them to, so _isRenderTarget must not change in
// between. They are returned even when the GL name is left alone: a name from an earlier context
// generation may belong to a different texture in the current one.
Texture::~Texture() {
    if (_gpuBytes)
        TextureMemory::Remove(
            _isRenderTarget ? TextureMemory::Kind::RenderTexture : TextureMemory::Kind::Texture, _gpuBytes);
    if (_id && _generation == GraphicsContext::CurrentGeneration()) {
        GLuint id = _id;
        glDeleteTextures(1, &id);
    }
}

void Texture::Allocate(int width, int height, const std::uint8_t* bottomFirstRgba) {
    _width = width;
    _height = height;
    GLuint id = 0;
    glGenTextures(1, &id);
    _id = id;
    _generation = GraphicsContext::CurrentGeneration();
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows are packed without padding. This setting belongs to the context, not the texture; with
    // an alignment of 8, GL would expect a 3-pixel row of 12 bytes to take up 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, bottomFirstRgba);
    // GL's initial minifying filter expects mipmaps, and a texture without them would be
    // incomplete and sample as black, so the filter must be set even when it is the default one.
    SetFilter(_filter);
    SetWrap(_wrap);
    const std::int64_t bytes = static_cast<std::int64_t>(width) * height * 4;
    TextureMemory::Add(_isRenderTarget ? TextureMemory::Kind::RenderTexture : TextureMemory::Kind::Texture,
                       bytes);
    _gpuBytes += bytes;
}

// Before there is a GL object only the field changes, and Allocate applies it later. Magnifying
// has no mipmap variants in GL, so only the minifying filter depends on _mipmaps.
void Texture::SetFilter(FilterMode mode) {
    _filter = mode;
    if (!_id) return;
    const GLint f = mode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    // Trilinear between levels, so a fractional blur level fades smoothly.
    const GLint minify = !_mipmaps                   ? f
                         : mode == FilterMode::Point ? GL_NEAREST_MIPMAP_NEAREST
                                                     : GL_LINEAR_MIPMAP_LINEAR;
    glBindTexture(GL_TEXTURE_2D, _id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
}

void Texture::GenerateMipmaps() {
    if (!_id || _isRenderTarget) return;
    glBindTexture(GL_TEXTURE_2D, _id);
    glGenerateMipmap(GL_TEXTURE_2D);
    NoteMipmaps();
}

// Runs its body once per texture, so rebuilding the chain does not count its bytes twice. The
// bytes are added under Kind::Texture; a render target would give them back to the other counter
// on destruction, which is why GenerateMipmaps turns those away.
void Texture::NoteMipmaps() {
    if (_mipmaps) return;
    _mipmaps = true;
    // Level 0 is subtracted because Allocate has already counted it.
    const std::int64_t levels = static_cast<std::int64_t>(MipChain::RgbaBytes(_width, _height, true)) -
                                std::int64_t(_width) * _height * 4;
    TextureMemory::Add(TextureMemory::Kind::Texture, levels);
    _gpuBytes += levels;
    SetFilter(_filter);
}

std::shared_ptr<Texture> Texture::Blank(int width, int height, bool mipmaps) {
    // The byte count is made from the same sides and so always matches; only the range test
    // matters here.
    CheckSize(width, height, static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    std::shared_ptr<Texture> t(new Texture());
    t->Allocate(width, height, nullptr);
    if (mipmaps) {
        // Levels allocated as they are, not filtered down: a blank has nothing to filter.
        const int levels = MipChain::LevelCount(width, height);
        // Sides halve but stop at 1: an 8x2 blank gets levels of 4x1, 2x1 and 1x1. The texture is
        // still bound from Allocate, so these calls reach the right object.
        for (int level = 1; level < levels; ++level)
            glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, std::max(1, width >> level),
                         std::max(1, height >> level), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        t->NoteMipmaps();
    }
    return t;
}

int Texture::MipmapCount() const {
    return _mipmaps ? MipChain::LevelCount(_width, _height) : 1;
}

void Texture::SetWrap(WrapMode mode) {
    _wrap = mode;
    if (!_id) return;
    const GLint w = mode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glBindTexture(GL_TEXTURE_2D, _id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::span<const std::uint8_t> rgba,
                                             std::string name) {
    CheckSize(width, height, rgba.size());
    std::shared_ptr<Texture> t(new Texture());
    t->_name = std::move(name);
    const std::vector<std::uint8_t> flipped = FlipRows(rgba, width, height);
    t->Allocate(width, height, flipped.data());
    return t;
}

void Texture::SetReadable(bool readable) {
    _readable = readable;
    // Swapping with an empty vector frees the memory, which clear() would keep as capacity.
    if (!readable) std::vector<std::uint8_t>().swap(_pixels);
}

// Changes only the CPU copy; nothing is uploaded, so the caller must pass the pixels the GPU
// already holds for the two to agree.
void Texture::KeepPixels(std::span<const std::uint8_t> rgba) {
    CheckSize(_width, _height, rgba.size());
    _readable = true;
    _pixels.assign(rgba.begin(), rgba.end());
}

Color32 Texture::GetPixel(int x, int y) const {
    if (_pixels.empty()) return Color32(0, 0, 0, 0);
    // On a 4x4 texture (5, -1) becomes (3, 0), whose bytes start at 12.
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    const std::uint8_t* p = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
    return Color32(p[0], p[1], p[2], p[3]);
}

void Texture::SetPixels(std::span<const std::uint8_t> rgba) {
    CheckSize(_width, _height, rgba.size());
    if (_readable) _pixels.assign(rgba.begin(), rgba.end());
    // GL takes rows bottom-up: upload them one at a time instead of flipping into a buffer, so a
    // texture refreshed every frame (a presence map) allocates nothing.
    glBindTexture(GL_TEXTURE_2D, _id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const size_t row = static_cast<size_t>(_width) * 4;
    for (int y = 0; y < _height; ++y)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, _height - 1 - y, _width, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                        rgba.data() + row * static_cast<size_t>(y));
    // The smaller levels still hold the old image and must be rebuilt. Their storage is already
    // counted, so NoteMipmaps is not needed again.
    if (_mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
}

std::shared_ptr<Texture> Texture::Solid(const Color& color, int size) {
    std::vector<std::uint8_t> px(static_cast<size_t>(size) * size * 4);
    for (size_t i = 0; i < static_cast<size_t>(size) * size; ++i) PutPixel(px, i, color);
    return FromPixels(size, size, px, "Solid");
}

// Made on first use and again when the context generation has changed, since the old GL name is
// then no longer usable. The reference is to the static pointer itself, so copy it to hold on to
// one particular texture.
const std::shared_ptr<Texture>& Texture::White() {
    static std::shared_ptr<Texture> white;
    if (!white || white->_generation != GraphicsContext::CurrentGeneration())
        white = Solid(Color(1, 1, 1, 1));
    return white;
}

std::shared_ptr<Texture> Texture::SoftCircle(int size, float hardness) {
    std::vector<std::uint8_t> px(static_cast<size_t>(size) * size * 4);
    // Kept below 1 so that the division by 1 - h never divides by zero.
    const float h = std::clamp(hardness, 0.0f, 0.99f);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Takes pixel centres into the range -1 to 1: with size 4, x = 0 gives 0.5 / 4 * 2 - 1
            // = -0.75.
            const float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Opaque up to radius h, then falling to 0 at radius 1; the next line eases both ends
            // of the ramp. With h = 0.5 and r = 0.6, a is 0.4 / 0.5 = 0.8 and then 0.64 * 1.4 =
            // 0.896.
            float a = std::clamp((1 - r) / (1 - h), 0.0f, 1.0f);
            a = a * a * (3 - 2 * a);
            PutPixel(px, static_cast<size_t>(y) * size + x, Color(1, 1, 1, a));
        }
    return FromPixels(size, size, px, "SoftCircle");
}

std::shared_ptr<Texture> Texture::Checker(int size, int cells, const Color& a, const Color& b) {
    std::vector<std::uint8_t> px(static_cast<size_t>(size) * size * 4);
    // Both max calls matter: the inner avoids dividing by zero cells, the outer avoids zero-pixel
    // cells when there are more cells than pixels. Size 8 with 4 cells gives 2-pixel squares, so
    // pixel (2, 0) adds up to 1, is odd and takes `b`.
    const int cell = std::max(1, size / std::max(1, cells));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            PutPixel(px, static_cast<size_t>(y) * size + x, ((x / cell + y / cell) & 1) ? b : a);
    auto t = FromPixels(size, size, px, "Checker");
    t->SetFilter(FilterMode::Point);
    return t;
}

std::shared_ptr<Texture> Texture::VerticalGradient(int width, int height, const Color& top,
                                                   const Color& bottom) {
    std::vector<std::uint8_t> px(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        // Dividing by height - 1 lets the last row reach `bottom` exactly; of 5 rows, row 1 gets t
        // = 0.25. A single row takes `top` instead of dividing by zero.
        const float t = height > 1 ? static_cast<float>(y) / (height - 1) : 0.0f;
        const Color c(top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                      top.b + (bottom.b - top.b) * t, top.a + (bottom.a - top.a) * t);
        for (int x = 0; x < width; ++x) PutPixel(px, static_cast<size_t>(y) * width + x, c);
    }
    return FromPixels(width, height, px, "VerticalGradient");
}

}  // namespace ambient
