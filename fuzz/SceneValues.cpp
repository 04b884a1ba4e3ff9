/*
 * Turns the numbers of a scene package into an indexed list, rebuilds the package with some of
 * them replaced, and runs the result in an app of its own. The constructor keeps the bytes of
 * every entry and lets Collect walk the parsed JSON; a number's position in the resulting list is
 * the index Build takes. Build copies unaffected entries byte for byte and edits the others
 * through their JSON pointers. Run shares no state with either: it takes finished package bytes,
 * so changed and unchanged packages go through the same path.
 */
#include "fuzz/SceneValues.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <thread>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/data/TypeInfo.h"
#include "engine/package/PackageArchive.h"
#include "engine/package/PackageBuilder.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"
#include "host/AmbientApp.h"
#include "host/facade/AmbientCallbackInterface.h"
#include "radar/sim/RadarFeed.h"

namespace ambient::fuzz {

namespace {

using Json = nlohmann::ordered_json;

// Controllers are left out here because the constructor collects them in a second pass. The size
// test comes first so that the subtraction cannot wrap around on a short name.
bool Tunable(std::string_view entry) {
    const auto under = [&](std::string_view folder) { return entry.substr(0, folder.size()) == folder; };
    return entry.size() > 5 && entry.substr(entry.size() - 5) == ".json" &&
           (under("scenes/") || under("templates/") || under("records/"));
}

// Escapes a key for use in a JSON pointer: "a/b~c" becomes "a~1b~0c". Going character by character
// keeps the "~" of a fresh "~1" from being escaped again.
std::string Escape(const std::string& key) {
    std::string out;
    for (char c : key) out += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
    return out;
}

// Every number under `value`, and the registered numbers a component entry leaves out.
void Collect(const Json& value, const std::string& pointer, const std::string& entry,
             const std::string& holder, std::vector<SceneValues::Field>& out) {
    if (value.is_number()) {
        // The flag follows the spelling in the file, not a registered type: 3 counts as an
        // integer, 3.0 does not.
        out.push_back({entry, pointer, value.is_number_integer(), holder});
    } else if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i)
            Collect(value[i], fmt::format("{}/{}", pointer, i), entry, holder, out);
    } else if (value.is_object()) {
        // An object with a string "type" becomes the holder of everything below it; other objects
        // pass on the holder they were given.
        const auto type = value.find("type");
        const bool typed = type != value.end() && type->is_string();
        const std::string inner = typed ? type->get<std::string>() : holder;
        for (const auto& [key, item] : value.items())
            Collect(item, pointer + "/" + Escape(key), entry, inner, out);
        if (!typed) return;
        const ComponentType* component = ComponentRegistry::Instance().Find(type->get<std::string>());
        // Types the registry does not know, or knows without field info, contribute only the
        // numbers written in the file.
        if (!component || !component->info) return;
        const auto fields = value.find("fields");
        for (const auto& f : component->info->Fields()) {
            if (f->Kind() != FieldKind::Number && f->Kind() != FieldKind::Integer) continue;
            // A field present in the file was already collected by the recursion above; listing it
            // again would give one number two indexes.
            if (fields != value.end() && fields->contains(f->Name())) continue;
            // This pointer names a place that does not exist in the document yet; Build creates it
            // on assignment.
            out.push_back(
                {entry, pointer + "/fields/" + Escape(f->Name()), f->Kind() == FieldKind::Integer, inner});
        }
    }
}

// Notes how the load ended, matched by callback name. Were a name to change, Run would wait out
// its whole deadline.
class LoadWatcher final : public IHostConnection {
public:
    bool loaded = false, failed = false;
    void Call(std::string_view method, std::string_view) override {
        if (method == "onUnitySceneLoadedSuccessfully") loaded = true;
        if (method == "onUnitySceneLoadingFailure") failed = true;
    }
};

// Infinities pass; only NaN counts.
bool HasNaN(const Vector3& v) {
    return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z);
}

}  // namespace

SceneValues::SceneValues(const std::string& packagePath) {
    const PackageArchive archive = PackageArchive::Open(packagePath);
    for (const std::string& name : archive.EntryNames()) {
        // Entries without tunable numbers are kept too, since Build needs them for a complete
        // package.
        _entries.emplace_back(name, archive.Bytes(name));
        if (!Tunable(name)) continue;
        const Json doc = Json::parse(archive.Text(name));
        Collect(doc, "", name, "", _fields);
    }
    // The animator controllers' numbers (clip curves, thresholds, speeds) come after the others, so
    // the index of every number above, which inputs and reproducers name, stays what it was.
    for (const std::string& name : archive.EntryNames())
        if (name.starts_with("controllers/") && name.ends_with(".json"))
            Collect(Json::parse(archive.Text(name)), "", name, "", _fields);
}

// An empty change list reproduces all entries unchanged. An index outside the field list throws
// std::out_of_range, and of two changes to the same index the later wins.
std::vector<std::uint8_t> SceneValues::Build(
    const std::vector<std::pair<std::size_t, double>>& changes) const {
    PackageBuilder builder;
    for (const auto& [name, bytes] : _entries) {
        bool touched = false;
        for (const auto& [index, value] : changes) touched |= _fields.at(index).entry == name;
        if (!touched) {
            builder.Add(name, bytes);
            continue;
        }
        // Parsed once per entry, so several changes to one entry add up. The ordered JSON type
        // keeps the keys in file order.
        Json doc = Json::parse(bytes.begin(), bytes.end());
        for (const auto& [index, value] : changes) {
            const Field& f = _fields.at(index);
            if (f.entry != name) continue;
            Json& at = doc[Json::json_pointer(f.pointer)];
            if (f.integer) {
                // Clamping comes before the cast because converting an out-of-range double to an
                // integer is undefined. 3e38 becomes 2147483647, 1e-30 becomes 0.
                const double clamped =
                    std::clamp(std::trunc(value), double(std::numeric_limits<std::int32_t>::min()),
                               double(std::numeric_limits<std::int32_t>::max()));
                at = static_cast<std::int64_t>(clamped);
            } else {
                at = value;
            }
        }
        builder.AddText(name, doc.dump(1));
    }
    return builder.Build();
}

// A refused load and one that exceeds the deadline both return with loaded false. The scratch file
// stays behind for the caller to remove.
SceneValues::Outcome SceneValues::Run(const std::vector<std::uint8_t>& package,
                                      const std::string& scratchPath, int frames, double frameLimitSeconds) {
    {
        std::FILE* f = std::fopen(scratchPath.c_str(), "wb");
        if (!f) throw std::runtime_error("cannot write " + scratchPath);
        std::fwrite(package.data(), 1, package.size(), f);
        // Closing flushes the file, which must be complete before the app opens it by path.
        std::fclose(f);
    }
    using Clock = std::chrono::steady_clock;
    constexpr double DT = 1.0 / 30.0;
    Outcome outcome;
    // Declared before the app so that it outlives it: the app still calls its host during
    // shutdown.
    LoadWatcher host;
    AmbientApp app(&host);
    // The path is put into the JSON text as it is, so it must hold no quotes or backslashes.
    app.PostMessage("UnityShim", "LoadScene",
                    fmt::format(R"({{"sceneId": 1, "assetBundlePath": "{}"}})", scratchPath));
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    // The message is only queued; frames have to run for it to be delivered and the load to
    // advance.
    while (!host.loaded && !host.failed && Clock::now() < deadline) {
        app.Frame(DT);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (!host.loaded) return outcome;
    outcome.loaded = true;
    // Opened after loading, so the walk starts at time 0 with the first measured frame.
    RadarFeed feed = RadarFeed::Open("sim:walk");
    double t = 0;
    for (int i = 0; i < frames; ++i, t += DT) {
        while (feed.Due(t)) app.PostRadarFrame(std::string(feed.NextFrame()));
        // Only the app's frame is timed, including delivery of the radar frames just posted, but
        // not the scan below.
        const auto start = Clock::now();
        app.Frame(DT);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        outcome.slowestFrame = std::max(outcome.slowestFrame, seconds);
        outcome.frames = i + 1;
        app.GetRuntime().ForEachObject([&](SceneObject& o) {
            // The visit cannot be broken off, so later objects are skipped to keep the first find.
            if (!outcome.nan.empty()) return;
            const Transform& tr = o.GetTransform();
            const Quaternion q = tr.Rotation();
            if (HasNaN(tr.Position()) || HasNaN(tr.LossyScale()) || std::isnan(q.x) || std::isnan(q.y) ||
                std::isnan(q.z) || std::isnan(q.w))
                outcome.nan = fmt::format("{} at frame {}", o.Path(), i);
        });
        // Tested after the scan, so a frame that is too slow is still counted and checked for NaN.
        if (!outcome.nan.empty() || seconds > frameLimitSeconds) break;
    }
    return outcome;
}

}  // namespace ambient::fuzz
