/*
 * Turns an archive into a PackageContent whose parts have been decoded and checked against each
 * other. The manifest is parsed first, then each JSON entry is tested for syntax, then the
 * manifest's assets are converted one by one while a running total limits texture memory.
 * Materials are matched to shaders and textures after that, and the archive itself is moved into
 * the result last. The first problem throws a PackageError, so a caller gets a complete content or
 * none.
 */
#include "engine/package/PackageContent.h"
#include "engine/package/PackageManager.h"

#include <simdjson.h>

#include <fmt/format.h>

#include "engine/core/MipChain.h"
#include "engine/package/PackageError.h"

namespace ambient {

namespace {

// The first match wins. The pointer leads into `list`, so it holds only until that vector changes
// or is destroyed.
template <class T>
const T* FindByName(const std::vector<T>& list, std::string_view name) {
    for (const T& item : list)
        if (item.name == name) return &item;
    return nullptr;
}

bool IsJsonEntry(std::string_view name) {
    // The length test must come first: for a shorter name the subtraction would wrap and substr
    // would throw.
    return name.size() >= 5 && name.substr(name.size() - 5) == ".json";
}

// The returned element lives in the parser's own document, and the next parse with the same parser
// invalidates it. Callers finish with one root before they parse another text.
simdjson::dom::element ParseJson(simdjson::dom::parser& parser, simdjson::padded_string& text,
                                 const std::string& file, const std::string& entry) {
    simdjson::dom::element root;
    if (auto err = parser.parse(text).get(root))
        throw PackageError(file, entry, std::string("malformed JSON: ") + simdjson::error_message(err));
    return root;
}

// Appends to `out`: a bare number gives one value, a list gives its items, and an empty list
// succeeds with nothing added. Callers can't tell 5 from [5]. On false `out` may already hold the
// values before the bad one.
bool ReadFloats(simdjson::dom::element e, std::vector<float>& out) {
    double d;
    if (e.get(d) == simdjson::SUCCESS) {
        out.push_back(float(d));
        return true;
    }
    simdjson::dom::array a;
    if (e.get(a) != simdjson::SUCCESS) return false;
    for (simdjson::dom::element x : a) {
        if (x.get(d) != simdjson::SUCCESS) return false;
        out.push_back(float(d));
    }
    return true;
}

// A parameter's kind follows from the shape of its JSON value. Numbers and short lists become
// Float or Vector, while an object says by its key what it holds.
MaterialDescription ReadMaterial(simdjson::dom::element root, const AssetEntry& asset,
                                 const std::string& file) {
    auto fail = [&](const std::string& field, const std::string& problem) {
        return PackageError(file, asset.entry, problem, {}, field);
    };
    MaterialDescription m;
    m.name = asset.name;
    std::string_view shader;
    if (root["shader"].get(shader) != simdjson::SUCCESS)
        throw fail("shader", "a material names its shader as text");
    m.shader = std::string(shader);
    simdjson::dom::object params;
    auto err = root["parameters"].get(params);
    // Parameters may be left out, but a value of another type is an error.
    if (err == simdjson::NO_SUCH_FIELD) return m;
    if (err) throw fail("parameters", "must be an object of named values");
    for (auto [key, value] : params) {
        MaterialParameter p;
        p.name = std::string(key);
        simdjson::dom::object obj;
        if (value.get(obj) == simdjson::SUCCESS) {
            std::string_view tex;
            simdjson::dom::element inner;
            // The keys are tried in this order and the first that fits decides, so an object with
            // both 'texture' and 'color' is read as a texture. A 'texture' that isn't text doesn't
            // fit, and the next keys are tried.
            if (obj["texture"].get(tex) == simdjson::SUCCESS) {
                p.kind = MaterialParameterKind::Texture;
                p.texture = std::string(tex);
            } else if (obj["color"].get(inner) == simdjson::SUCCESS) {
                p.kind = MaterialParameterKind::Color;
                if (!ReadFloats(inner, p.values) || p.values.size() < 3 || p.values.size() > 4)
                    throw fail(p.name, "a colour is a list of 3 or 4 numbers");
                // A colour without alpha becomes opaque: [1, 0.5, 0] is stored as 1, 0.5, 0, 1.
                if (p.values.size() == 3) p.values.push_back(1.0f);
            } else if (obj["floats"].get(inner) == simdjson::SUCCESS) {
                p.kind = MaterialParameterKind::FloatArray;
                // No length limit applies here; an empty list passes, and a bare number counts as
                // one float.
                if (!ReadFloats(inner, p.values)) throw fail(p.name, "'floats' is a list of numbers");
            } else if (obj["vectors"].get(inner) == simdjson::SUCCESS) {
                p.kind = MaterialParameterKind::VectorArray;
                simdjson::dom::array list;
                if (inner.get(list) != simdjson::SUCCESS)
                    throw fail(p.name, "'vectors' is a list of number lists");
                for (simdjson::dom::element v : list) {
                    std::vector<float> one;
                    if (!ReadFloats(v, one) || one.empty() || one.size() > 4)
                        throw fail(p.name, "each vector is a list of 1 to 4 numbers");
                    // Padding each vector to 4 keeps the flat list regular: [[1, 2], [3, 4, 5]] is
                    // stored as 1, 2, 0, 0, 3, 4, 5, 0, and element i starts at 4 * i.
                    one.resize(4, 0.0f);
                    p.values.insert(p.values.end(), one.begin(), one.end());
                }
            } else {
                throw fail(p.name, "an object parameter holds 'texture', 'color', 'floats' or 'vectors'");
            }
        } else {
            if (!ReadFloats(value, p.values) || p.values.empty() || p.values.size() > 4)
                throw fail(p.name, "a parameter is a number, a list of up to 4 numbers, or an object");
            // Only the count decides, so [5] is a Float just like 5, and [1, 2] is a Vector stored
            // as 1, 2, 0, 0.
            p.kind = p.values.size() == 1 ? MaterialParameterKind::Float : MaterialParameterKind::Vector;
            if (p.kind == MaterialParameterKind::Vector) p.values.resize(4, 0.0f);
        }
        m.parameters.push_back(std::move(p));
    }
    return m;
}

// Positions are read first because their count is what the uvs and indices are checked against.
MeshData ReadMesh(simdjson::dom::element root, const AssetEntry& asset, const std::string& file) {
    MeshData mesh;
    mesh.name = asset.name;
    // Reads one flat list whose length must be a multiple of `stride`: 7 numbers fail for
    // positions, 6 make two vertices. An optional key that is absent leaves `out` empty.
    auto list = [&](const char* key, std::vector<float>& out, size_t stride, bool required) {
        simdjson::dom::element e;
        if (root[key].get(e) != simdjson::SUCCESS) {
            if (required) throw PackageError(file, asset.entry, "is missing", {}, key);
            return;
        }
        if (!ReadFloats(e, out) || out.size() % stride != 0)
            throw PackageError(file, asset.entry,
                               fmt::format("must be a flat list of numbers, {} per vertex", stride), {}, key);
    };
    list("positions", mesh.positions, 3, true);
    list("uvs", mesh.uvs, 2, false);
    // 12 position numbers make 4 vertices, which then need exactly 8 uv numbers or none.
    const size_t vertices = mesh.positions.size() / 3;
    if (!mesh.uvs.empty() && mesh.uvs.size() / 2 != vertices)
        throw PackageError(file, asset.entry, "needs one uv pair per position", {}, "uvs");
    simdjson::dom::array indices;
    if (root["indices"].get(indices) != simdjson::SUCCESS)
        throw PackageError(file, asset.entry, "must be a list of vertex indices", {}, "indices");
    for (simdjson::dom::element i : indices) {
        std::uint64_t v;
        // Reading as unsigned refuses negative numbers and fractions. The range test runs on the
        // 64-bit value, before the narrowing below could wrap a large index into a valid one. With
        // 4 vertices, 0 to 3 pass.
        if (i.get(v) != simdjson::SUCCESS || v >= vertices)
            throw PackageError(file, asset.entry, "holds an index that names no vertex", {}, "indices");
        mesh.indices.push_back(std::uint32_t(v));
    }
    if (mesh.indices.size() % 3 != 0)
        throw PackageError(file, asset.entry, "must hold whole triangles (a multiple of 3)", {}, "indices");
    return mesh;
}

}  // namespace

namespace {
// Render textures get no TextureData, so a material that names one can only be matched through the
// manifest.
bool IsRenderTexture(const PackageManifest& manifest, const std::string& name) {
    const AssetEntry* a = manifest.FindAsset(name);
    return a && a->kind == AssetKind::RenderTexture;
}
}  // namespace

std::unique_ptr<PackageContent> PackageContent::Read(const std::string& path, const PackageLimits& limits) {
    // The limits are needed twice: for the archive's sizes here, and for the image sizes and
    // texture total afterwards.
    return FromArchive(PackageArchive::Open(path, limits), limits);
}

std::unique_ptr<PackageContent> PackageContent::FromArchive(PackageArchive archive,
                                                            const PackageLimits& limits) {
    auto content = std::make_unique<PackageContent>();
    content->file = archive.Path();
    // Refers to the content's own copy of the path, which stays valid when `archive` is moved away
    // at the end.
    const std::string& file = content->file;
    const std::string manifestEntry(PackageManifest::ENTRY);
    content->manifest = PackageManifest::Parse(archive.Text(manifestEntry), file);
    content->manifest.Validate(archive);

    // A parser reuses its buffers from one parse to the next, and one per thread keeps parallel
    // loads from overwriting each other's document.
    thread_local simdjson::dom::parser parser;
    // This pass only tests syntax and drops the result. It covers entries that the loop below
    // doesn't parse, such as records and templates. The manifest is skipped because it was parsed
    // above.
    for (const std::string& name : archive.EntryNames()) {
        if (!IsJsonEntry(name) || name == manifestEntry) continue;
        // simdjson reads a little past the end of its input, so the text is copied into a padded
        // buffer.
        simdjson::padded_string text(archive.Text(name));
        ParseJson(parser, text, file, name);
    }

    PngDecoder::Limits png;
    png.maxWidth = limits.maxImageWidth;
    png.maxHeight = limits.maxImageHeight;
    // Shared by decoded textures and render textures, so the limit applies to their sum.
    std::uint64_t textureBytes = 0;
    for (const AssetEntry& asset : content->manifest.assets) {
        switch (asset.kind) {
            case AssetKind::Texture: {
                const auto& bytes = archive.Bytes(asset.entry);
                std::uint32_t w = 0, h = 0;
                // An oversized image is reported by the decoder as such, not as the total.
                if (PngDecoder::ReadSize(bytes, w, h) && w <= png.maxWidth && h <= png.maxHeight) {
                    // What the GPU will hold (a mipmap chain costs a third more); a readable texture
                    // is held twice, on the GPU and as its CPU copy.
                    textureBytes +=
                        MipChain::RgbaBytes(static_cast<int>(w), static_cast<int>(h), asset.mipmaps) +
                        (asset.readable ? std::uint64_t(w) * h * 4 : 0);
                    // Tested before Decode, so the image that would exceed the total is never
                    // decoded.
                    if (textureBytes > limits.maxTextureBytes)
                        throw PackageError(file, asset.entry,
                                           fmt::format("textures decode to more than the limit of {} MB",
                                                       limits.maxTextureBytes >> 20));
                }
                // The decoder's errors are wrapped here to add the file and the entry.
                try {
                    content->textures.push_back({asset.name, PngDecoder::Decode(bytes, png), asset.readable,
                                                 asset.mipmaps, asset.repeat});
                } catch (const std::runtime_error& e) {
                    throw PackageError(file, asset.entry, e.what());
                }
                break;
            }
            case AssetKind::Shader:
                // Archive text is only a view, so the sources are copied into strings the content
                // owns.
                content->shaders.push_back({asset.name, std::string(archive.Text(asset.vertex)),
                                            std::string(archive.Text(asset.fragment))});
                break;
            case AssetKind::Material: {
                simdjson::padded_string text(archive.Text(asset.entry));
                content->materials.push_back(
                    ReadMaterial(ParseJson(parser, text, file, asset.entry), asset, file));
                break;
            }
            case AssetKind::Mesh: {
                simdjson::padded_string text(archive.Text(asset.entry));
                content->meshes.push_back(ReadMesh(ParseJson(parser, text, file, asset.entry), asset, file));
                break;
            }
            case AssetKind::RenderTexture:
                // Made empty by the renderer, but held in memory like a decoded image.
                if (std::uint32_t(asset.width) > png.maxWidth || std::uint32_t(asset.height) > png.maxHeight)
                    throw PackageError(
                        file, std::string(PackageManifest::ENTRY),
                        fmt::format("render texture '{}' is {}x{}, larger than the limit of {}x{}",
                                    asset.name, asset.width, asset.height, png.maxWidth, png.maxHeight));
                // Four bytes per pixel: a 4096x4096 target adds 64 MB, so eight of them just meet
                // the default limit of 512 MB and a ninth fails.
                textureBytes += std::uint64_t(asset.width) * std::uint64_t(asset.height) * 4;
                if (textureBytes > limits.maxTextureBytes)
                    throw PackageError(file, std::string(PackageManifest::ENTRY),
                                       fmt::format("textures decode to more than the limit of {} MB",
                                                   limits.maxTextureBytes >> 20));
                break;
            case AssetKind::Text:
                break;  // read from the archive by whoever asks for it by name
            case AssetKind::Record:
            case AssetKind::Template:
                break;  // need the type registry: made on the main thread
        }
    }
    // Has to wait until all assets are read, since a material may stand in the manifest before the
    // shader or texture it names.
    for (const MaterialDescription& m : content->materials) {
        const AssetEntry* asset = content->manifest.FindAsset(m.name);
        const auto& builtin = PackageManager::RenderHooks().isBuiltinShader;
        // The built-in hook may be unset; then only the package's own shaders count.
        if (!content->FindShader(m.shader) && !(builtin && builtin(m.shader)))
            throw PackageError(file, asset->entry,
                               "names the shader '" + m.shader + "', which the package does not hold", {},
                               "shader");
        for (const MaterialParameter& p : m.parameters)
            if (p.kind == MaterialParameterKind::Texture && !content->FindTexture(p.texture) &&
                !IsRenderTexture(content->manifest, p.texture))
                throw PackageError(file, asset->entry,
                                   "names the texture '" + p.texture + "', which the package does not hold",
                                   {}, p.name);
    }
    // Moved last because the steps above still read from it. Text assets, records and templates
    // stay reachable through it.
    content->archive = std::move(archive);
    return content;
}

// Null means the package holds no such texture, which is what the material check above relies on.
const TextureData* PackageContent::FindTexture(std::string_view name) const {
    return FindByName(textures, name);
}
const ShaderSource* PackageContent::FindShader(std::string_view name) const {
    return FindByName(shaders, name);
}
const MaterialDescription* PackageContent::FindMaterial(std::string_view name) const {
    return FindByName(materials, name);
}
const MeshData* PackageContent::FindMesh(std::string_view name) const {
    return FindByName(meshes, name);
}

}  // namespace ambient
