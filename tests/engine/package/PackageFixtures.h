#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ambient::fixtures {

// A zip entry written byte by byte, so a test can store what no well-behaved writer would: names with
// NUL or "..", duplicates, sizes that lie.
struct RawEntry {
    RawEntry(std::string n, std::string d, bool def = false,
             std::optional<std::uint32_t> declared = std::nullopt)
        : name(std::move(n)), data(std::move(d)), deflate(def), declaredSize(declared) {}
    std::string name;
    std::string data;
    bool deflate = false;
    std::optional<std::uint32_t> declaredSize;  // uncompressed size to claim instead of the real one
};
std::vector<std::uint8_t> RawZip(const std::vector<RawEntry>& entries);

// A small RGBA PNG, written with libpng.
// RGBA8 pixels, row by row, encoded as a PNG.
std::vector<std::uint8_t> EncodePng(std::uint32_t width, std::uint32_t height,
                                    const std::vector<std::uint8_t>& rgba);
std::vector<std::uint8_t> Png(std::uint32_t width, std::uint32_t height, std::uint8_t r = 255,
                              std::uint8_t g = 0, std::uint8_t b = 0, std::uint8_t a = 255);
// A PNG header declaring `width` x `height` followed by a tiny IDAT: a few dozen bytes that a careless
// decoder would allocate the full image for.
std::vector<std::uint8_t> LyingPng(std::uint32_t width, std::uint32_t height);

std::string ToString(const std::vector<std::uint8_t>& bytes);

// A package that fails to load, what the failure message must contain, and the entry it must name.
struct BadPackage {
    std::string name;
    std::vector<std::uint8_t> bytes;
    std::string expected;
    std::string entry;
};
// The archive-level cases (file, names, sizes, manifest, images).
std::vector<BadPackage> BadArchives();

}  // namespace ambient::fixtures
