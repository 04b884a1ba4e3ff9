#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace ambient {

class AheadWarmup;
class Material;
class Mesh;
class Object;
class RenderAsset;
class Shader;
class Texture;
struct PackageContent;
enum class AssetKind;

// The GPU objects made from one package: its textures, shaders, materials and meshes by asset
// name. Lives as long as the package keeps it (until it unloads with its objects); releasing it
// makes every handle to what it made read as none.
class PackageAssets {
public:
    // Makes a graphics context first when none is current, so headless hosts can load packages.
    // Its materials are warmed up ahead on `ahead` (the loading runtime's), when that has threads.
    // Throws PackageError naming the package file and the entry that could not be made.
    static std::shared_ptr<PackageAssets> Create(const PackageContent& content,
                                                 std::shared_ptr<AheadWarmup> ahead = nullptr);
    ~PackageAssets();
    PackageAssets(const PackageAssets&) = delete;
    PackageAssets& operator=(const PackageAssets&) = delete;

    // Textures, materials and meshes; nullptr for any other name.
    RenderAsset* Find(std::string_view name) const;
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    std::shared_ptr<Shader> GetShader(std::string_view name) const;
    std::shared_ptr<Material> GetMaterial(std::string_view name) const;
    std::shared_ptr<Mesh> GetMesh(std::string_view name) const;

    // An asset of the right type and nothing else, for a check that builds scenes before the
    // package's GPU objects exist; nullptr for kinds that are no engine object.
    static RenderAsset* StandIn(AssetKind kind);

private:
    PackageAssets() = default;

    std::map<std::string, std::shared_ptr<Texture>, std::less<>> _textures;
    std::map<std::string, std::shared_ptr<Shader>, std::less<>> _shaders;
    std::map<std::string, std::shared_ptr<Material>, std::less<>> _materials;
    std::map<std::string, std::shared_ptr<Mesh>, std::less<>> _meshes;
    std::shared_ptr<AheadWarmup> _ahead;
};

// Registers the renderer's package hooks (GPU assets on load, {"asset": name} references, shader
// compilation for `ambient-pack check`). RegisterRenderTypes calls it; safe to call more than once.
void RegisterRenderAssetHooks();

}  // namespace ambient
