/*
 * Applies a list of field edits to the JSON files of a package folder and rewrites the files that
 * changed. Write resolves each edit to a node, a component and a field through Folder, which
 * parses files on demand and keeps them in memory, so that edits to one file add up in one tree.
 * An edit with no place is reported and passed over. Saving comes after the last edit, so a file
 * that cannot be read or parsed stops the run before anything on disk is touched.
 */
#include "app/authoring/SceneFileWriter.h"

#include <charconv>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace ambient {

namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// A parsed file with what is needed to write it back: the indent measured from its text, and
// whether an edit altered it.
struct File {
    Json json;
    int indent = 1;
    bool changed = false;
};

// "A/B" gives two parts. An empty path gives none, which Folder::Find turns away before it looks
// at path[0].
std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    std::stringstream in(path);
    for (std::string part; std::getline(in, part, '/');) parts.push_back(part);
    return parts;
}

// Writes JSON as the package generators do (Python's json.dumps with an indent): numbers in their
// shortest round-trip form with a ".0" on whole doubles, ", " and ": " separators, ASCII escapes,
// so an untouched value keeps its text byte for byte.
void Dump(const Json& v, int indent, int depth, std::string& out) {
    auto newline = [&](int d) {
        out += '\n';
        out.append(static_cast<std::size_t>(indent * d), ' ');
    };
    switch (v.type()) {
        case Json::value_t::object: {
            // Empty containers stay on one line, as json.dumps writes them even with an indent.
            if (v.empty()) {
                out += "{}";
                return;
            }
            out += '{';
            bool first = true;
            for (const auto& [key, member] : v.items()) {
                if (!first) out += ',';
                first = false;
                newline(depth + 1);
                out += Json(key).dump(-1, ' ', true);
                out += ": ";
                Dump(member, indent, depth + 1, out);
            }
            newline(depth);
            out += '}';
            return;
        }
        case Json::value_t::array: {
            if (v.empty()) {
                out += "[]";
                return;
            }
            out += '[';
            for (std::size_t i = 0; i < v.size(); ++i) {
                if (i) out += ',';
                newline(depth + 1);
                Dump(v[i], indent, depth + 1, out);
            }
            newline(depth);
            out += ']';
            return;
        }
        case Json::value_t::number_float: {
            const double d = v.get<double>();
            char buffer[32];
            // The shortest form of a double takes at most 24 characters, so the buffer suffices.
            // 2.0 comes out as "2" and gets ".0", without which it would read back as an integer;
            // 1e+30 already has an "e" and is left alone.
            const auto end = std::to_chars(buffer, buffer + sizeof buffer, d).ptr;
            std::string text(buffer, end);
            if (text.find_first_of(".en") == std::string::npos) text += ".0";
            out += text;
            return;
        }
        default:
            out += v.dump(-1, ' ', true);
    }
}

// The indentation of the file's first indented line (the generators write one or two spaces).
int IndentOf(const std::string& text) {
    // A second line starting with two spaces gives 2. Text on a single line, or a second line that
    // does not start with a space, gives 1.
    const auto line = text.find('\n');
    if (line == std::string::npos) return 1;
    int n = 0;
    for (std::size_t i = line + 1; i < text.size() && text[i] == ' '; ++i) ++n;
    return n > 0 ? n : 1;
}

// Matches path[from] among these nodes and the rest of the path below them, depth first. Siblings
// may share a name: when the first "A" has no child "B", the next "A" is tried, and the first full
// match in file order wins.
Json* FindNode(Json& nodes, const std::vector<std::string>& path, std::size_t from) {
    if (!nodes.is_array() || from >= path.size()) return nullptr;
    for (Json& node : nodes) {
        if (!node.is_object() || node.value("name", std::string()) != path[from]) continue;
        if (from + 1 == path.size()) return &node;
        if (Json* found = node.contains("children") ? FindNode(node["children"], path, from + 1) : nullptr)
            return found;
    }
    return nullptr;
}

// With two components of the same type on a node, the first one takes the edit.
Json* FindComponent(Json& node, const std::string& type) {
    if (!node.contains("components") || !node["components"].is_array()) return nullptr;
    for (Json& c : node["components"])
        if (c.is_object() && c.value("type", std::string()) == type) return &c;
    return nullptr;
}

// Owns the parsed files and finds places in them. The pointers it hands out lead into its own
// trees, so they must not outlive it.
class Folder {
public:
    explicit Folder(fs::path root) : _root(std::move(root)) {
        // Taken through Read, not Load, because the manifest is only consulted here and needs no
        // place among the files to save.
        const Json manifest = Read("manifest.json").json;
        for (const Json& scene : manifest.value("scenes", Json::array()))
            if (scene.is_string()) _scenes.push_back(scene.get<std::string>());
        for (const Json& asset : manifest.value("assets", Json::array()))
            if (asset.is_object() && asset.value("kind", std::string()) == "template")
                _templates[asset.value("name", std::string())] = asset.value("entry", std::string());
            else if (asset.is_object() && asset.value("kind", std::string()) == "record")
                _records[asset.value("name", std::string())] = asset.value("entry", std::string());
    }

    // The node the object path names: in a scene file, or in a template for a run-time copy.
    Json* Find(const std::vector<std::string>& path, std::string& entry) {
        if (path.empty()) return nullptr;
        // Scenes are searched in manifest order and loaded one at a time, so those after the first
        // match are not read for this path.
        for (const std::string& scene : _scenes) {
            File& f = Load(scene);
            if (Json* node = f.json.contains("objects") ? FindNode(f.json["objects"], path, 0) : nullptr) {
                entry = scene;
                return node;
            }
        }
        std::string root = path[0];
        const std::string clone = "(Clone)";
        // "Kohaku(Clone)" has 13 characters and the suffix 7, which leaves "Kohaku". A root that
        // is nothing but the suffix is kept whole, since cutting it would leave an empty name.
        if (root.size() > clone.size() && root.compare(root.size() - clone.size(), clone.size(), clone) == 0)
            root.resize(root.size() - clone.size());
        auto t = _templates.find(root);
        if (t == _templates.end()) return nullptr;
        File& f = Load(t->second);
        entry = t->second;
        // A template file's top level is the root node itself, so a path of one part is the whole
        // file and longer paths go on from its children at index 1.
        if (path.size() == 1) return &f.json;
        return f.json.contains("children") ? FindNode(f.json["children"], path, 1) : nullptr;
    }

    // The entry must have been loaded already, as Find and Record do before they name it; at()
    // throws otherwise.
    void MarkChanged(const std::string& entry) { _files.at(entry).changed = true; }

    // The top level of the package record named `name` (its entry in `entry`); null if none.
    Json* Record(const std::string& name, std::string& entry) {
        auto r = _records.find(name);
        if (r == _records.end()) return nullptr;
        entry = r->second;
        return &Load(entry).json;
    }

    std::vector<std::string> Save() {
        std::vector<std::string> written;
        for (auto& [entry, f] : _files) {
            if (!f.changed) continue;
            const fs::path path = _root / entry;
            // The temporary file lies beside its target, which keeps the rename within one
            // directory.
            const fs::path temporary = path.string() + ".saving";
            {
                // The enclosing block closes the stream before the rename below moves the file.
                std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
                std::string text;
                Dump(f.json, f.indent, 0, text);
                out << text << '\n';
                if (!out) throw std::runtime_error("cannot write " + temporary.string());
            }
            fs::rename(temporary, path);  // a crash mid-save leaves the old file whole
            written.push_back(entry);
        }
        return written;
    }

private:
    File Read(const std::string& entry) const {
        // Entries stay inside the folder, as the package reader insists.
        const fs::path relative(entry);
        if (relative.is_absolute() || entry.find("..") != std::string::npos)
            throw std::runtime_error("entry outside the folder: " + entry);
        std::ifstream in(_root / relative, std::ios::binary);
        if (!in) throw std::runtime_error("cannot read " + (_root / relative).string());
        std::stringstream text;
        text << in.rdbuf();
        File f;
        // Measured from the raw text, since parsing drops the whitespace.
        f.indent = IndentOf(text.str());
        try {
            f.json = Json::parse(text.str());
        } catch (const std::exception& e) {
            throw std::runtime_error(entry + ": " + e.what());
        }
        return f;
    }
    // Reads a file the first time it is asked for. Map elements do not move when others are added,
    // so a node found in one file stays valid while a record file is loaded.
    File& Load(const std::string& entry) {
        auto it = _files.find(entry);
        if (it == _files.end()) it = _files.emplace(entry, Read(entry)).first;
        return it->second;
    }

    fs::path _root;
    std::vector<std::string> _scenes;
    std::map<std::string, std::string> _templates;
    std::map<std::string, std::string> _records;
    std::map<std::string, File> _files;
};

}  // namespace

SceneFileWriter::Result SceneFileWriter::Write(const fs::path& folder, const Json& edits) {
    Folder files(folder);
    Result result;
    for (const Json& edit : edits) {
        const std::string object = edit.value("object", std::string());
        const std::string component = edit.value("component", std::string());
        const std::string field = edit.value("field", std::string());
        const std::string what = object + " " + component + "." + field;
        if (!edit.contains("value") || field.empty()) {
            result.skipped.push_back(what + ": not an edit");
            continue;
        }
        std::string entry;
        Json* node = files.Find(Split(object), entry);
        if (!node) {
            result.skipped.push_back(what + ": the object is in no scene or template file");
            continue;
        }
        Json* c = FindComponent(*node, component);
        if (!c) {
            result.skipped.push_back(what + ": " + entry + " gives the object no " + component);
            continue;
        }
        // A component without "fields" gets an empty object here, in memory only; the file is
        // written just when an edit marks it changed.
        Json& fields = (*c)["fields"];
        if (!fields.is_object()) fields = Json::object();
        Json* target = &fields;
        std::string key = field;
        // A field of a shared record: into the package's record file when the component names one
        // ({"asset": NAME}), else into the record written inline in the component.
        const std::string member = edit.value("member", std::string());
        if (!member.empty()) {
            Json* held = fields.contains(field) ? &fields[field] : nullptr;
            if (held && held->is_object() && held->contains("asset") && (*held)["asset"].is_string()) {
                // Record puts the record file's name into `entry`, so MarkChanged below flags that
                // file and not the scene that refers to it.
                target = files.Record((*held)["asset"].get<std::string>(), entry);
                if (!target || !target->is_object()) {
                    result.skipped.push_back(what + "." + member + ": no record file for it");
                    continue;
                }
            } else if (held && held->is_object()) {
                target = held;
            } else {
                result.skipped.push_back(what + "." + member + ": " + entry + " holds no record there");
                continue;
            }
            key = member;
        }
        // A value that is already there counts neither as written nor as skipped, and the file
        // keeps its text. The comparison is numeric, so 1 over 1.0 is no change.
        if (target->contains(key) && (*target)[key] == edit["value"]) continue;
        (*target)[key] = edit["value"];
        files.MarkChanged(entry);
        ++result.written;
    }
    result.files = files.Save();
    return result;
}

}  // namespace ambient
