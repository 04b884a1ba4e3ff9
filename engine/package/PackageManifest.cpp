/*
 * Turns the manifest's JSON into plain structs and checks them against the archive. Parse looks
 * only at the JSON: shape, value types and the fields each asset kind requires. Validate then
 * needs the archive, to find missing entries and repeated names, so a parsed manifest is not yet
 * known to be consistent. The first problem found ends the work with a PackageError naming the
 * file and the manifest entry.
 */
#include "engine/package/PackageManifest.h"

#include <simdjson.h>

#include <cstdint>
#include <limits>
#include <set>

#include "engine/package/PackageArchive.h"
#include "engine/package/PackageError.h"

namespace ambient {

namespace {

struct KindName {
    AssetKind kind;
    std::string_view name;
};
// Read in both directions: Parse looks up the kind by name, AssetKindName the name by kind. A new
// AssetKind needs a row here, or Parse rejects its name and AssetKindName gives "?".
constexpr KindName KINDS[] = {{AssetKind::Record, "record"},
                              {AssetKind::Template, "template"},
                              {AssetKind::Texture, "texture"},
                              {AssetKind::Shader, "shader"},
                              {AssetKind::Material, "material"},
                              {AssetKind::Mesh, "mesh"},
                              {AssetKind::RenderTexture, "rendertexture"},
                              {AssetKind::Text, "text"}};

// A missing key gives "" when optional and throws when required. A key that is present must hold
// text either way, so an explicit null throws too. The result is a copy because the view points
// into memory of the parser, which the next parse reuses.
std::string Text(simdjson::dom::element e, std::string_view key, const std::string& file,
                 const std::string& where, bool required) {
    simdjson::dom::element v;
    if (e[key].get(v) != simdjson::SUCCESS) {
        if (required)
            throw PackageError(file, std::string(PackageManifest::ENTRY),
                               where + ": '" + std::string(key) + "' is missing");
        return {};
    }
    std::string_view s;
    if (v.get(s) != simdjson::SUCCESS)
        throw PackageError(file, std::string(PackageManifest::ENTRY),
                           where + ": '" + std::string(key) + "' must be text");
    return std::string(s);
}

// A missing or empty 'wrap' counts as clamp and gives false.
bool Repeats(simdjson::dom::element e, const std::string& file, const std::string& where) {
    const std::string wrap = Text(e, "wrap", file, where, false);
    if (!wrap.empty() && wrap != "clamp" && wrap != "repeat")
        throw PackageError(file, std::string(PackageManifest::ENTRY),
                           where + ": 'wrap' must be \"clamp\" or \"repeat\", not '" + wrap + "'");
    return wrap == "repeat";
}

int Size(simdjson::dom::element e, std::string_view key, const std::string& file, const std::string& where) {
    std::int64_t v = 0;
    // Reading as a 64-bit integer refuses text and fractions, and lets the range be tested before
    // narrowing: 512 passes, 0 fails the lower bound, and 2147483648 is one over the int maximum,
    // so it throws rather than turning negative in the cast.
    if (e[key].get(v) != simdjson::SUCCESS || v < 1 || v > std::numeric_limits<int>::max())
        throw PackageError(
            file, std::string(PackageManifest::ENTRY),
            where + ": '" + std::string(key) + "' must be a whole number of pixels, at least 1");
    return static_cast<int>(v);
}

// Only a missing key defaults to false; 1 or "true" in its place throws.
bool Flag(simdjson::dom::element e, std::string_view key, const std::string& file, const std::string& where) {
    simdjson::dom::element v;
    if (e[key].get(v) != simdjson::SUCCESS) return false;
    bool b = false;
    if (v.get(b) != simdjson::SUCCESS)
        throw PackageError(file, std::string(PackageManifest::ENTRY),
                           where + ": '" + std::string(key) + "' must be true or false");
    return b;
}

}  // namespace

std::string_view AssetKindName(AssetKind kind) {
    for (auto& k : KINDS)
        if (k.kind == kind) return k.name;
    return "?";
}

PackageManifest PackageManifest::Parse(std::string_view json, const std::string& file) {
    const std::string entry(ENTRY);
    // Loads parse on several threads and a simdjson parser cannot serve two at once, so each
    // thread keeps its own and reuses its buffers. Elements stay valid only until that parser's
    // next parse, which is why everything kept is copied into strings.
    thread_local simdjson::dom::parser parser;
    // simdjson reads a little past the end of its input, so the text is copied into a buffer with
    // padding.
    simdjson::padded_string padded(json);
    simdjson::dom::element root;
    if (auto err = parser.parse(padded).get(root))
        throw PackageError(file, entry, std::string("malformed JSON: ") + simdjson::error_message(err));
    if (!root.is_object()) throw PackageError(file, entry, "the manifest must be a JSON object");

    PackageManifest m;
    m.name = Text(root, "name", file, "manifest", true);
    if (m.name.empty()) throw PackageError(file, entry, "manifest: 'name' is empty");

    simdjson::dom::array scenes;
    // The list is required but may be empty; a missing key and a value of another type give the
    // same message.
    if (root["scenes"].get(scenes) != simdjson::SUCCESS)
        throw PackageError(file, entry, "manifest: 'scenes' must be a list of scene paths");
    for (simdjson::dom::element s : scenes) {
        std::string_view path;
        if (s.get(path) != simdjson::SUCCESS)
            throw PackageError(file, entry, "manifest: a scene path must be text");
        m.scenes.emplace_back(path);
    }

    simdjson::dom::element assetsValue;
    // Unlike 'scenes', 'assets' may be left out, which means no assets; if present, it must be a
    // list.
    if (root["assets"].get(assetsValue) == simdjson::SUCCESS) {
        simdjson::dom::array assets;
        if (assetsValue.get(assets) != simdjson::SUCCESS)
            throw PackageError(file, entry, "manifest: 'assets' must be a list");
        for (simdjson::dom::element a : assets) {
            if (!a.is_object()) throw PackageError(file, entry, "manifest: an asset must be an object");
            AssetEntry asset;
            asset.name = Text(a, "name", file, "asset", true);
            // The name is read first so that later messages about this asset can quote it.
            const std::string where = "asset '" + asset.name + "'";
            const std::string kind = Text(a, "kind", file, where, true);
            bool known = false;
            for (auto& k : KINDS)
                if (k.name == kind) {
                    asset.kind = k.kind;
                    known = true;
                }
            if (!known) throw PackageError(file, entry, where + ": unknown kind '" + kind + "'");
            // The kind decides which fields are required: a shader needs 'vertex' and 'fragment',
            // a render texture needs only its size as it has no stored data, and the rest need
            // 'entry'. Fields of other kinds are not read, so a 'width' on a mesh is ignored
            // without an error.
            if (asset.kind == AssetKind::Shader) {
                asset.vertex = Text(a, "vertex", file, where, true);
                asset.fragment = Text(a, "fragment", file, where, true);
            } else if (asset.kind == AssetKind::RenderTexture) {
                asset.width = Size(a, "width", file, where);
                asset.height = Size(a, "height", file, where);
            } else {
                asset.entry = Text(a, "entry", file, where, true);
            }
            if (asset.kind == AssetKind::Record) asset.type = Text(a, "type", file, where, true);
            if (asset.kind == AssetKind::Texture) {
                asset.readable = Flag(a, "readable", file, where);
                asset.mipmaps = Flag(a, "mipmaps", file, where);
                asset.repeat = Repeats(a, file, where);
            }
            m.assets.push_back(std::move(asset));
        }
    }
    return m;
}

void PackageManifest::Validate(const PackageArchive& archive) const {
    const std::string& file = archive.Path();
    const std::string entry(ENTRY);
    // The sets hold views of the manifest's own strings, which stay put during this const call.
    std::set<std::string_view> scenePaths;
    for (const std::string& s : scenes) {
        if (!archive.Contains(s))
            throw PackageError(file, entry, "scene '" + s + "' has no entry in the package");
        if (!scenePaths.insert(s).second)
            throw PackageError(file, entry, "scene '" + s + "' is listed twice");
    }
    std::set<std::string_view> names;
    for (const AssetEntry& a : assets) {
        // Names are unique across kinds: a texture and a mesh both called "Fish" are refused, as
        // FindAsset searches by name alone.
        if (!names.insert(a.name).second)
            throw PackageError(file, entry, "asset '" + a.name + "' is listed twice");
        // An empty field is one the asset's kind does not use, such as 'vertex' on a texture, so
        // it is skipped.
        for (const std::string* e : {&a.entry, &a.vertex, &a.fragment})
            if (!e->empty() && !archive.Contains(*e))
                throw PackageError(file, entry,
                                   "asset '" + a.name + "' names the missing entry '" + *e + "'");
    }
}

// The pointer leads into the assets vector and is good only until that vector changes or the
// manifest goes away. An unknown name gives null.
const AssetEntry* PackageManifest::FindAsset(std::string_view assetName) const {
    for (const AssetEntry& a : assets)
        if (a.name == assetName) return &a;
    return nullptr;
}

}  // namespace ambient
