/*
 * Decodes a PNG held in memory to 8-bit RGBA through libpng. Decode first reads the size straight
 * from the header and checks it against the limits, then DecodeInto runs libpng with Reader as its
 * data source and error sink. libpng reports errors by longjmp, which must not cross C++ cleanup,
 * so DecodeInto returns false with a message in Reader and only Decode throws.
 */
#include "engine/package/PngDecoder.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <stdexcept>

#include <fmt/format.h>

namespace ambient {

namespace {

struct Reader {
    const std::uint8_t* data;
    size_t size;
    // Never exceeds size, so size - at cannot wrap below zero.
    size_t at;
    char message[256];
};

void ReadBytes(png_structp png, png_bytep out, png_size_t n) {
    auto* r = static_cast<Reader*>(png_get_io_ptr(png));
    // Compares with what is left instead of adding to the position, which could overflow: with
    // size 100 and at 90, a request for 20 exceeds the remaining 10. png_error does not return, so
    // the copy below is not reached.
    if (n > r->size - r->at) png_error(png, "PNG data ends early (truncated)");
    std::memcpy(out, r->data + r->at, n);
    r->at += n;
}

void OnError(png_structp png, png_const_charp message) {
    auto* r = static_cast<Reader*>(png_get_error_ptr(png));
    std::snprintf(r->message, sizeof r->message, "%s", message);
    // libpng requires that an error handler not return, so control goes back to the setjmp in
    // DecodeInto.
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// No object with a destructor lives in this frame's scope across setjmp except `out`, owned by the
// caller, so longjmp out of libpng skips nothing that needs cleaning up.
bool DecodeInto(Reader& reader, const PngDecoder::Limits& limits, Image& out, bool headerOnly) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, OnError, OnWarning);
    if (!png) {
        std::snprintf(reader.message, sizeof reader.message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::snprintf(reader.message, sizeof reader.message, "out of memory");
        return false;
    }
    // Volatile because it changes after setjmp: an ordinary local could hold a stale value after
    // the longjmp, and the delete below would miss the row table.
    std::vector<png_bytep>* volatile rows = nullptr;
    // Zero on the first pass; an error in libpng lands here again with 1. Deleting rows is fine
    // even if it is still null.
    if (setjmp(png_jmpbuf(png))) {
        delete rows;
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_user_limits(png, limits.maxWidth, limits.maxHeight);
    png_set_chunk_malloc_max(png, limits.maxChunkBytes);
    png_set_chunk_cache_max(png, 128);
    png_set_read_fn(png, &reader, ReadBytes);
    png_read_info(png, info);

    png_uint_32 width = 0, height = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
    out.width = width;
    out.height = height;
    if (headerOnly) {
        png_destroy_read_struct(&png, &info, nullptr);
        return true;
    }

    // These conversions bring every colour type to four 8-bit channels. A 16-bit grey pixel
    // without transparency, for example, drops its low byte, is spread over red, green and blue,
    // and gets a filler alpha of 255.
    if (depth == 16) png_set_strip_16(png);
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!(colour & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Rows are laid out width * 4 bytes apart, so a 100-pixel row must take exactly 400 bytes; a
    // longer one would write past its place.
    if (png_get_rowbytes(png, info) != size_t(width) * 4)
        png_error(png, "unexpected row layout after conversion");

    out.rgba.assign(size_t(width) * height * 4, 0);
    rows = new std::vector<png_bytep>(height);
    // The pointers lead into out.rgba, which must not be resized until the image is read.
    for (png_uint_32 y = 0; y < height; ++y) (*rows)[y] = out.rgba.data() + size_t(y) * width * 4;
    png_read_image(png, rows->data());
    png_read_end(png, nullptr);
    delete rows;
    rows = nullptr;
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

Image PngDecoder::Decode(std::span<const std::uint8_t> png, const Limits& limits) {
    if (png.size() < 8 || png_sig_cmp(png.data(), 0, 8) != 0) throw std::runtime_error("not a PNG file");
    std::uint32_t w = 0, h = 0;
    if (!ReadSize(png, w, h)) throw std::runtime_error("PNG does not start with its IHDR header");
    if (w > limits.maxWidth || h > limits.maxHeight || w == 0 || h == 0) {
        throw std::runtime_error(fmt::format("image of {} x {} pixels is over the limit of {} x {}", w, h,
                                             limits.maxWidth, limits.maxHeight));
    }
    Reader reader{png.data(), png.size(), 0, {}};
    Image image;
    if (!DecodeInto(reader, limits, image, false)) {
        image.rgba.clear();
        throw std::runtime_error(std::string("PNG does not decode: ") + reader.message);
    }
    return image;
}

bool PngDecoder::ReadSize(std::span<const std::uint8_t> png, std::uint32_t& width, std::uint32_t& height) {
    // The IHDR chunk always comes first; reading it directly avoids libpng's own limit checks, which
    // would report an oversized image as a generic error.
    if (png.size() < 24 || png_sig_cmp(png.data(), 0, 8) != 0) return false;
    // Past the 8-byte signature come the chunk's length, its type at 4, width at 8 and height at
    // 12, so 24 bytes are enough. Numbers are big-endian: 00 00 02 00 is 512.
    const std::uint8_t* p = png.data() + 8;
    if (std::memcmp(p + 4, "IHDR", 4) != 0) return false;
    auto be32 = [](const std::uint8_t* q) {
        return (std::uint32_t(q[0]) << 24) | (std::uint32_t(q[1]) << 16) | (std::uint32_t(q[2]) << 8) | q[3];
    };
    width = be32(p + 8);
    height = be32(p + 12);
    return true;
}

}  // namespace ambient
