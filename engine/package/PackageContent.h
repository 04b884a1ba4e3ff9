#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/package/PackageArchive.h"
#include "engine/package/PackageManifest.h"
#include "engine/package/PngDecoder.h"

namespace ambient {

struct TextureData {
    std::string name;
    Image image;
    bool readable = false;  // the renderer keeps a CPU copy of the pixels
    bool mipmaps = false;
    bool repeat = false;
};

struct ShaderSource {
    std::string name;
    std::string vertex;
    std::string fragment;
};

enum class MaterialParameterKind { Float, Vector, Color, Texture, FloatArray, VectorArray };

struct MaterialParameter {
    std::string name;
    MaterialParameterKind kind = MaterialParameterKind::Float;
    std::vector<float> values;  // vectors and colours: 4 per element (missing components are 0, alpha 1)
    std::string texture;        // asset name of a texture
};

struct MaterialDescription {
    std::string name;
    std::string shader;  // asset name of a shader
    std::vector<MaterialParameter> parameters;
};

struct MeshData {
    std::string name;
    std::vector<float> positions;  // x, y, z per vertex
    std::vector<float> uvs;        // u, v per vertex, or empty
    std::vector<std::uint32_t> indices;
};

// Everything of a package that can be read without the scene: the archive's entries, the manifest,
// decoded textures, shader sources, materials and meshes. Made on a loading thread; holds no engine
// objects. Every JSON entry is checked for well-formed text here, so the main thread's part of the
// load fails only on meaning (types, fields, references).
struct PackageContent {
    std::string file;
    PackageArchive archive;
    PackageManifest manifest;
    std::vector<TextureData> textures;
    std::vector<ShaderSource> shaders;
    std::vector<MaterialDescription> materials;
    std::vector<MeshData> meshes;
    // What the renderer did ahead on the loading thread (RenderAssetHooks::prepareAssets), or null.
    std::shared_ptr<void> prepared;

    // Throws PackageError naming the file and entry.
    static std::unique_ptr<PackageContent> Read(const std::string& path, const PackageLimits& limits = {});
    static std::unique_ptr<PackageContent> FromArchive(PackageArchive archive,
                                                       const PackageLimits& limits = {});

    const TextureData* FindTexture(std::string_view name) const;
    const ShaderSource* FindShader(std::string_view name) const;
    const MaterialDescription* FindMaterial(std::string_view name) const;
    const MeshData* FindMesh(std::string_view name) const;
};

}  // namespace ambient
