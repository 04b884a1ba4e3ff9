#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace ambient {

class PackageArchive;

enum class AssetKind { Record, Template, Texture, Shader, Material, Mesh, RenderTexture, Text };

std::string_view AssetKindName(AssetKind kind);

// One named asset of a package and the entries that hold it.
struct AssetEntry {
    std::string name;
    AssetKind kind = AssetKind::Record;
    std::string type;              // records: the registered record type
    std::string entry;             // every kind but shaders and render textures
    std::string vertex, fragment;  // shaders: GLSL sources
    int width = 0, height = 0;     // render textures: pixels
    bool readable = false;         // textures: keep a copy of the pixels for reading on the CPU
    // Textures: a mipmap chain is made at load (sampled at an explicit level for blur), and tiling
    // sampling repeats the image instead of clamping at its edges.
    bool mipmaps = false;
    bool repeat = false;
};

// manifest.json: the package's name, its scene paths in order (each an entry of the archive) and its
// assets by name.
struct PackageManifest {
    static constexpr std::string_view ENTRY = "manifest.json";

    std::string name;
    std::vector<std::string> scenes;
    std::vector<AssetEntry> assets;

    // Throws PackageError naming `file` and the manifest entry.
    static PackageManifest Parse(std::string_view json, const std::string& file);
    // Every scene and asset entry the manifest names exists in the archive; names are unique.
    void Validate(const PackageArchive& archive) const;
    const AssetEntry* FindAsset(std::string_view assetName) const;
};

}  // namespace ambient
