#include "engine/render/PackageAssets.h"

#include <cctype>
#include <stdexcept>
#include <vector>

#include "engine/core/StartupTimeline.h"
#include "engine/core/Vector4.h"
#include "engine/package/Package.h"
#include "engine/package/PackageContent.h"
#include "engine/package/PackageError.h"
#include "engine/package/PackageManager.h"
#include "engine/render/AheadWarmup.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/PreparedShaders.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace ambient {

namespace {

// Names the asset in error messages by what its author would open: the entry file, or both stages
// of a shader, as in "a.vert + a.frag". Render textures have no entry, so they and unknown names
// are reported by asset name.
std::string EntryOf(const PackageContent& content, const std::string& name) {
    const AssetEntry* a = content.manifest.FindAsset(name);
    if (!a || a->kind == AssetKind::RenderTexture) return name;
    return a->kind == AssetKind::Shader ? a->vertex + " + " + a->fragment : a->entry;
}

// Compiler logs end in a newline; problem lines must not.
std::string Trimmed(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text;
}

// Looks up by string_view without building a string, which the maps' transparent comparison
// allows. A missing name gives an empty pointer rather than an exception.
template <class Map>
auto FindIn(const Map& map, std::string_view name) -> typename Map::mapped_type {
    auto it = map.find(name);
    return it == map.end() ? nullptr : it->second;
}

// Reads four floats starting at element * 4, so element 2 covers indices 8 to 11. There is no
// bounds check: callers make sure that the values are there.
Vector4 VectorAt(const std::vector<float>& values, size_t element) {
    const float* v = values.data() + element * 4;
    return Vector4(v[0], v[1], v[2], v[3]);
}

}  // namespace

// If anything throws, the half-built object is dropped and its destructor releases what had been
// made so far. The maps are filled with emplace, which keeps an existing entry when a name comes
// twice.
std::shared_ptr<PackageAssets> PackageAssets::Create(const PackageContent& content,
                                                     std::shared_ptr<AheadWarmup> ahead) {
    try {
        GraphicsContext::EnsureCurrent();
    } catch (const GraphicsError& e) {
        throw PackageError(content.file, {},
                           std::string("no graphics context for the package's assets: ") + e.what());
    }
    // The constructor is private, which rules out make_shared.
    std::shared_ptr<PackageAssets> assets(new PackageAssets());
    for (const TextureData& t : content.textures) {
        try {
            auto texture = Texture::FromPixels(static_cast<int>(t.image.width),
                                               static_cast<int>(t.image.height), t.image.rgba, t.name);
            if (t.repeat) texture->SetWrap(WrapMode::Repeat);
            if (t.mipmaps) texture->GenerateMipmaps();
            assets->_textures.emplace(t.name, std::move(texture));
        } catch (const std::exception& e) {
            throw PackageError(content.file, EntryOf(content, t.name), e.what());
        }
    }
    // The loop above has added every texture's name, so at() finds each one.
    for (const TextureData& t : content.textures)
        if (t.readable) assets->_textures.at(t.name)->KeepPixels(t.image.rgba);
    // Render textures go into the same map as images, so a material can name either in a texture
    // parameter.
    for (const AssetEntry& a : content.manifest.assets) {
        if (a.kind != AssetKind::RenderTexture) continue;
        try {
            auto target = RenderTexture::Create(a.width, a.height);
            target->SetName(a.name);
            assets->_textures.emplace(a.name, std::move(target));
        } catch (const std::exception& e) {
            throw PackageError(content.file, a.name, e.what());
        }
    }
    // The content carries its prepared shaders as a void pointer. The cast holds because the
    // prepareAssets hook below returns a PreparedShaders or nothing.
    const auto* prepared = static_cast<const PreparedShaders*>(content.prepared.get());
    for (const ShaderSource& s : content.shaders) {
        try {
            // A shader prepared earlier is reused; one that is missing is compiled here, so
            // preparation saves time but is not required.
            std::shared_ptr<Shader> shader = prepared ? prepared->Find(s.name) : nullptr;
            assets->_shaders.emplace(
                s.name, shader ? std::move(shader) : Shader::FromStages(s.name, s.vertex, s.fragment));
        } catch (const ShaderError& e) {
            throw PackageError(content.file, EntryOf(content, s.name), Trimmed(e.what()));
        }
    }
    for (const MeshData& m : content.meshes) {
        auto mesh = std::make_shared<Mesh>();
        mesh->SetName(m.name);
        // The package stores flat floats: 12 of them make four positions. Integer division drops
        // an incomplete group at the end.
        std::vector<Vector3> positions(m.positions.size() / 3);
        for (size_t i = 0; i < positions.size(); ++i)
            positions[i] = Vector3(m.positions[i * 3], m.positions[i * 3 + 1], m.positions[i * 3 + 2]);
        std::vector<Vector2> uvs(m.uvs.size() / 2);
        for (size_t i = 0; i < uvs.size(); ++i) uvs[i] = Vector2(m.uvs[i * 2], m.uvs[i * 2 + 1]);
        try {
            mesh->SetVertices(positions);
            // Texture coordinates are optional, so a mesh without them skips the call.
            if (!uvs.empty()) mesh->SetUV(uvs);
            mesh->SetTriangles(m.indices);
        } catch (const std::invalid_argument& e) {
            throw PackageError(content.file, EntryOf(content, m.name), e.what());
        }
        assets->_meshes.emplace(m.name, std::move(mesh));
    }
    for (const MaterialDescription& d : content.materials) {
        const std::string entry = EntryOf(content, d.name);
        // The package's own shaders come first, so one named like a built-in shader replaces it
        // for this package's materials.
        std::shared_ptr<Shader> shader = assets->GetShader(d.shader);
        if (!shader) shader = Shader::Find(d.shader);
        if (!shader)
            throw PackageError(content.file, entry,
                               "names the shader '" + d.shader +
                                   "', which is neither a shader of the package nor a built-in one",
                               {}, "shader");
        auto material = std::make_shared<Material>(shader);
        material->SetName(d.name);
        // Missing values are tolerated where a default makes sense: an empty float becomes 0, and
        // a vector or color with fewer than four values is not set. A missing texture is an error,
        // since the package names something it does not hold.
        for (const MaterialParameter& p : d.parameters) {
            switch (p.kind) {
                case MaterialParameterKind::Float:
                    material->SetFloat(p.name, p.values.empty() ? 0.0f : p.values[0]);
                    break;
                case MaterialParameterKind::Vector:
                    if (p.values.size() >= 4) material->SetVector(p.name, VectorAt(p.values, 0));
                    break;
                case MaterialParameterKind::Color:
                    if (p.values.size() >= 4)
                        material->SetColor(p.name, Color(p.values[0], p.values[1], p.values[2], p.values[3]));
                    break;
                case MaterialParameterKind::Texture: {
                    std::shared_ptr<Texture> texture = assets->GetTexture(p.texture);
                    if (!texture)
                        throw PackageError(
                            content.file, entry,
                            "names the texture '" + p.texture + "', which the package does not hold", {},
                            p.name);
                    material->SetTexture(p.name, std::move(texture));
                    break;
                }
                case MaterialParameterKind::FloatArray:
                    material->SetFloatArray(p.name, p.values);
                    break;
                case MaterialParameterKind::VectorArray: {
                    // Ten floats give two vectors; the two left over are ignored.
                    std::vector<Vector4> vectors(p.values.size() / 4);
                    for (size_t i = 0; i < vectors.size(); ++i) vectors[i] = VectorAt(p.values, i);
                    material->SetVectorArray(p.name, vectors);
                    break;
                }
            }
        }
        assets->_materials.emplace(d.name, std::move(material));
    }
    StartupTimeline::Mark("assets made");
    // These raw pointers are owned by the material map. The warm-up may still be using them after
    // Create returns, so the destructor has to wait for it.
    std::vector<const Material*> materials;
    for (const auto& [name, m] : assets->_materials) materials.push_back(m.get());
    if (ahead) ahead->Run(materials);
    // Kept so that the destructor can finish the warm-up; it is null when the caller passed none.
    assets->_ahead = std::move(ahead);
    return assets;
}

// Releases each asset explicitly because others may still share ownership of the objects; dropping
// the maps alone would leave those alive. Shaders are not released here and go with their last
// owner.
PackageAssets::~PackageAssets() {
    // Workers drawing its materials ahead are done before its programs go.
    if (_ahead) _ahead->Finish();
    for (auto& [name, t] : _textures) t->Release();
    for (auto& [name, m] : _materials) m->Release();
    for (auto& [name, m] : _meshes) m->Release();
}

// Tries textures, then materials, then meshes, so the first match wins when kinds share a name. A
// shader's name gives nullptr. The map keeps owning the result, which is valid only as long as the
// map's entry.
RenderAsset* PackageAssets::Find(std::string_view name) const {
    if (auto t = FindIn(_textures, name)) return t.get();
    if (auto m = FindIn(_materials, name)) return m.get();
    if (auto m = FindIn(_meshes, name)) return m.get();
    return nullptr;
}

std::shared_ptr<Texture> PackageAssets::GetTexture(std::string_view name) const {
    return FindIn(_textures, name);
}
std::shared_ptr<Shader> PackageAssets::GetShader(std::string_view name) const {
    return FindIn(_shaders, name);
}
std::shared_ptr<Material> PackageAssets::GetMaterial(std::string_view name) const {
    return FindIn(_materials, name);
}
std::shared_ptr<Mesh> PackageAssets::GetMesh(std::string_view name) const {
    return FindIn(_meshes, name);
}

// The same few objects are handed to all callers, so they must not be changed. All of them are
// made on the first call, whichever kind is asked for.
RenderAsset* PackageAssets::StandIn(AssetKind kind) {
    struct StandInTexture final : Texture {};
    // Never drawn and never released: a check only needs the dynamic type, and an owning pointer
    // for the fields that keep one.
    static const std::shared_ptr<Texture> texture = std::make_shared<StandInTexture>();
    static const std::shared_ptr<Material> material(new Material());
    static const std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
    // Leaked: its destructor would free framebuffers it never had, perhaps without a context.
    static const auto* renderTexture = new std::shared_ptr<RenderTexture>(RenderTexture::StandIn());
    switch (kind) {
        case AssetKind::Texture:
            return texture.get();
        case AssetKind::Material:
            return material.get();
        case AssetKind::Mesh:
            return mesh.get();
        case AssetKind::RenderTexture:
            return renderTexture->get();
        default:
            return nullptr;
    }
}

static void SetRenderAssetHooks();

// The static initializer runs once even when threads arrive together, and later calls do nothing.
void RegisterRenderAssetHooks() {
    // Once per process: the hooks are read by every runtime's loads, unlocked.
    static const bool registered = [] {
        SetRenderAssetHooks();
        return true;
    }();
    (void)registered;
}

// The hooks pass assets around as void pointers, so what one returns must match what another casts
// to: createAssets yields a PackageAssets, prepareAssets a PreparedShaders.
static void SetRenderAssetHooks() {
    RenderAssetHooks hooks;
    // Requires the package's content to be loaded, as it is dereferenced directly. The void
    // pointer still runs the PackageAssets destructor, because a shared_ptr remembers how to
    // delete its object.
    hooks.createAssets = [](const Package& package) -> std::shared_ptr<void> {
        return PackageAssets::Create(*package.Content(), AheadWarmup::Of(package.GetRuntime()));
    };
    hooks.findAsset = [](const Package& package, std::string_view name) -> Object* {
        if (const auto& made = package.RenderAssets())
            return static_cast<const PackageAssets*>(made.get())->Find(name);
        const PackageContent* content = package.Content();
        const AssetEntry* entry = content ? content->manifest.FindAsset(name) : nullptr;
        return entry ? PackageAssets::StandIn(entry->kind) : nullptr;
    };
    // Only prepared while a frame thread's offscreen context exists or is being made.
    hooks.prepareAssets = [](const PackageContent& content) -> std::shared_ptr<void> {
        // A failure here is not reported. Create then compiles the shaders itself, and a real
        // error surfaces there with the entry's name.
        try {
            return PreparedShaders::Prepare(content);
        } catch (const std::exception&) {
            return nullptr;  // the main thread makes everything, as without a loader context
        }
    };
    hooks.isBuiltinShader = [](std::string_view name) { return Shader::IsBuiltin(name); };
    // Compiles the shader and drops it at once. An empty string means success, so a failure with
    // an empty log must be given some text or it would pass as one.
    hooks.compileShader = [](const ShaderSource& source) -> std::string {
        try {
            GraphicsContext::EnsureCurrent();
            Shader::FromStages(source.name, source.vertex, source.fragment);
            return {};
        } catch (const std::exception& e) {
            const std::string log = Trimmed(e.what());
            return log.empty() ? "the compiler gave no reason" : log;
        }
    };
    PackageManager::SetRenderHooks(std::move(hooks));
}

}  // namespace ambient
