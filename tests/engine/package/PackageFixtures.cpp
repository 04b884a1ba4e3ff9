/*
 * Builds, in memory, the archives and images that the package tests feed to the loader, many of
 * them broken in ways an ordinary writer would not allow. RawZip lays out a zip by hand from its
 * entries, and the small Put helpers fix the byte order: little-endian for zip, big-endian for
 * PNG. BadArchives starts from one small valid package, spoils it in one way per case, and pairs
 * the bytes with the error text and entry name that belong to the failure. The functions share no
 * state and return fresh buffers, so they can be called in any order.
 */
#include "PackageFixtures.h"

#include <png.h>
#include <zlib.h>

#include <cstring>
#include <stdexcept>

namespace ambient::fixtures {

namespace {
void Put16(std::vector<std::uint8_t>& o, std::uint32_t v) {
    o.push_back(v & 0xFF);
    o.push_back((v >> 8) & 0xFF);
}
// The low half goes first, which makes the whole value little-endian: 0x04034b50 is stored as 50
// 4b 03 04, and a zip entry therefore begins with "PK".
void Put32(std::vector<std::uint8_t>& o, std::uint32_t v) {
    Put16(o, v & 0xFFFF);
    Put16(o, v >> 16);
}
// PNG wants the high byte first: 16384 is 0x4000 and is stored as 00 00 40 00.
void PutBe32(std::vector<std::uint8_t>& o, std::uint32_t v) {
    o.push_back(v >> 24);
    o.push_back((v >> 16) & 0xFF);
    o.push_back((v >> 8) & 0xFF);
    o.push_back(v & 0xFF);
}

// The negative window bits ask zlib for a bare deflate stream with no header or checksum, which is
// what zip method 8 holds.
std::string RawDeflate(const std::string& in) {
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // Room for the worst case lets a single deflate call with Z_FINISH take all the input;
    // total_out then gives the length to cut back to.
    std::string out(deflateBound(&z, in.size()) + 16, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = uInt(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

void PngChunk(std::vector<std::uint8_t>& o, const char* type, const std::vector<std::uint8_t>& data) {
    PutBe32(o, std::uint32_t(data.size()));
    // Taken after the length is written, because a PNG chunk's CRC covers the type and the data
    // but not the length.
    const size_t start = o.size();
    o.insert(o.end(), type, type + 4);
    o.insert(o.end(), data.begin(), data.end());
    PutBe32(o, std::uint32_t(crc32(0, o.data() + start, uInt(o.size() - start))));
}

std::vector<std::uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}
}  // namespace

// Local headers and data go straight into the output, while the directory records gather in a
// second buffer that can only follow the last entry. Nothing is checked: bad names, duplicates and
// false sizes pass through as given.
std::vector<std::uint8_t> RawZip(const std::vector<RawEntry>& entries) {
    std::vector<std::uint8_t> out, central;
    for (const RawEntry& e : entries) {
        const std::string stored = e.deflate ? RawDeflate(e.data) : e.data;
        // The checksum is of the real, uncompressed data even when the declared size is false, so
        // the size is then the only lie in the entry.
        const std::uint32_t crc =
            std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(e.data.data()), uInt(e.data.size())));
        const std::uint32_t size = e.declaredSize.value_or(std::uint32_t(e.data.size()));
        // Read before the local header is appended, since the directory record must point at that
        // header's first byte.
        const std::uint32_t offset = std::uint32_t(out.size());
        // One lambda writes both kinds of header, so the fields they share cannot disagree. The
        // directory form adds a version up front and five more fields before the name.
        auto header = [&](std::vector<std::uint8_t>& o, bool isCentral) {
            Put32(o, isCentral ? 0x02014b50u : 0x04034b50u);
            if (isCentral) Put16(o, 20);
            Put16(o, 20);
            Put16(o, 0);
            Put16(o, e.deflate ? 8 : 0);
            Put16(o, 0);
            // The date packs years since 1980, month and day as 0 << 9 | 1 << 5 | 1 = 0x21.
            Put16(o, 0x21);  // 1980-01-01
            Put32(o, crc);
            Put32(o, std::uint32_t(stored.size()));
            Put32(o, size);
            Put16(o, std::uint32_t(e.name.size()));
            Put16(o, 0);
            if (isCentral) {
                Put16(o, 0);
                Put16(o, 0);
                Put16(o, 0);
                Put32(o, 0);
                Put32(o, offset);
            }
            o.insert(o.end(), e.name.begin(), e.name.end());
        };
        header(out, false);
        out.insert(out.end(), stored.begin(), stored.end());
        header(central, true);
    }
    // Must be taken before the directory is appended, because the end record stores where the
    // directory starts.
    const std::uint32_t cdOffset = std::uint32_t(out.size());
    out.insert(out.end(), central.begin(), central.end());
    Put32(out, 0x06054b50u);
    Put16(out, 0);
    Put16(out, 0);
    // The count is written twice: entries on this disk and entries in total, equal in a
    // single-file archive.
    Put16(out, std::uint32_t(entries.size()));
    Put16(out, std::uint32_t(entries.size()));
    Put32(out, std::uint32_t(central.size()));
    Put32(out, cdOffset);
    Put16(out, 0);
    return out;
}

std::vector<std::uint8_t> EncodePng(std::uint32_t width, std::uint32_t height,
                                    const std::vector<std::uint8_t>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer, libpng only reports the size needed; the second call does the writing. A row
    // stride of 0 means tightly packed rows, so rgba must hold width * height * 4 bytes.
    png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr))
        throw std::runtime_error("png write failed");
    out.resize(size);
    return out;
}

std::vector<std::uint8_t> Png(std::uint32_t width, std::uint32_t height, std::uint8_t r, std::uint8_t g,
                              std::uint8_t b, std::uint8_t a) {
    std::vector<std::uint8_t> pixels;
    for (std::uint32_t i = 0; i < width * height; ++i) pixels.insert(pixels.end(), {r, g, b, a});
    return EncodePng(width, height, pixels);
}

// The data chunk is made from 64 zero bytes, while 16384 x 16384 pixels at 4 bytes each would take
// 1 GiB.
std::vector<std::uint8_t> LyingPng(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> o = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> ihdr;
    PutBe32(ihdr, width);
    PutBe32(ihdr, height);
    // Bit depth 8, colour type 6 (RGBA), then the standard compression and filter methods and no
    // interlacing.
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    PngChunk(o, "IHDR", ihdr);
    const std::string idat = RawDeflate(std::string(64, '\0'));
    PngChunk(o, "IDAT", std::vector<std::uint8_t>(idat.begin(), idat.end()));
    PngChunk(o, "IEND", {});
    return o;
}

std::string ToString(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

std::vector<BadPackage> BadArchives() {
    const std::string manifest = R"({"name":"bad","scenes":["scenes/Main.json"]})";
    const std::string scene = R"({"objects":[]})";
    // The extra entries follow a valid manifest and scene, so whatever is wrong with the archive
    // comes from them.
    auto withManifest = [&](std::vector<RawEntry> extra) {
        std::vector<RawEntry> e = {{"manifest.json", manifest}, {"scenes/Main.json", scene}};
        e.insert(e.end(), extra.begin(), extra.end());
        return RawZip(e);
    };
    const std::vector<std::uint8_t> good = withManifest({});
    std::vector<BadPackage> out;
    out.push_back({"empty-file", {}, "not a zip archive", ""});
    out.push_back({"not-a-zip", Bytes("This is a text file, not a package.\n"), "not a zip archive", ""});
    // The end record sits in the lost half, so a reader has nothing from which to find the
    // directory.
    out.push_back({"truncated", std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 2),
                   "not a zip archive (or truncated)", ""});
    {
        // The end record survives, the data it points into does not.
        std::vector<std::uint8_t> cut = good;
        // Cuts 30 bytes out of the first entry's header and name, so the stored offsets past the
        // cut are 30 too high. The expected text is empty because no particular message is
        // demanded.
        cut.erase(cut.begin() + 10, cut.begin() + 40);
        out.push_back({"damaged", cut, "", ""});
    }
    out.push_back(
        {"no-manifest", RawZip({{"scenes/Main.json", scene}}), "entry is missing", "manifest.json"});
    out.push_back({"malformed-manifest", RawZip({{"manifest.json", "{\"name\": \"bad\", "}}),
                   "malformed JSON", "manifest.json"});
    out.push_back(
        {"manifest-missing-scene", RawZip({{"manifest.json", manifest}}), "has no entry", "manifest.json"});
    out.push_back({"absolute-name", withManifest({{"/etc/passwd", "x"}}), "absolute path", "/etc/passwd"});
    out.push_back({"climbing-name", withManifest({{"textures/../../x.png", "x"}}), "climbs out",
                   "textures/../../x.png"});
    out.push_back({"drive-letter", withManifest({{"C:/x.png", "x"}}), "drive letter", "C:/x.png"});
    out.push_back({"backslash-name", withManifest({{"..\\x.png", "x"}}), "backslash", "..\\x.png"});
    // The explicit length keeps the text after the NUL, where a plain literal would end: 5 + 1 + 7
    // = 13. The expected entry shows the NUL as the four characters \x00.
    out.push_back({"nul-in-name", withManifest({{std::string("a.png\0../../x", 13), "x"}}), "NUL",
                   "a.png\\x00../../x"});
    out.push_back({"duplicate-entry", withManifest({{"scenes/Main.json", scene}}), "duplicate entry",
                   "scenes/Main.json"});
    // Declares 100 << 20 = 104857600 bytes, over the 64 MB limit, though only 4096 are really
    // there.
    out.push_back({"zip-bomb",
                   withManifest({{"textures/bomb.png", std::string(4096, '\0'), true, 100u << 20}}),
                   "over the entry limit of 64 MB", "textures/bomb.png"});
    out.push_back({"longer-than-declared", withManifest({{"notes.txt", std::string(4096, 'a'), true, 16}}),
                   "more data than it declares", "notes.txt"});
    {
        // This case needs its own manifest, because the image has to be listed as a texture asset.
        const std::string m = R"({"name":"bad","scenes":["scenes/Main.json"],
            "assets":[{"name":"Huge","kind":"texture","entry":"textures/huge.png"}]})";
        out.push_back({"huge-png",
                       RawZip({{"manifest.json", m},
                               {"scenes/Main.json", scene},
                               {"textures/huge.png", ToString(LyingPng(16384, 16384))}}),
                       "16384 x 16384 pixels is over the limit of 8192 x 8192", "textures/huge.png"});
    }
    return out;
}

}  // namespace ambient::fixtures
