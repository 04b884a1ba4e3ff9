#include "app/ambient-player/LoadTracker.h"

#include <simdjson.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

#include "app/ambient-player/HostScript.h"

namespace {

struct Request {
    std::int64_t sceneId = 0;
    std::string path;
};

// The SceneData as the bridge reads it: an object whose "sceneId" is an integer (an integral number
// counts) and whose "assetBundlePath" is text; missing keys take 0 and empty text.
std::optional<Request> ReadSceneData(std::string_view json) {
    simdjson::dom::parser parser;
    simdjson::dom::element doc;
    if (parser.parse(json).get(doc) || !doc.is_object()) return std::nullopt;
    Request r;
    simdjson::dom::element id;
    if (!doc["sceneId"].get(id)) {
        double d = 0;
        if (id.get_int64().get(r.sceneId)) {
            if (id.get_double().get(d) || std::trunc(d) != d ||
                !(d >= -9.2233720368547758e18 && d < 9.2233720368547758e18))
                return std::nullopt;
            r.sceneId = static_cast<std::int64_t>(d);
        }
    }
    simdjson::dom::element path;
    if (!doc["assetBundlePath"].get(path)) {
        std::string_view text;
        if (path.get_string().get(text)) return std::nullopt;
        r.path = text;
    }
    return r;
}

std::int64_t SceneIdOf(std::string_view text) {
    std::int64_t id = 0;
    std::from_chars(text.data(), text.data() + text.size(), id);
    return id;
}

}  // namespace

void LoadTracker::Posted(std::string_view target, std::string_view method, std::string_view arg) {
    if (target != HostScript::BRIDGE_TARGET) return;
    const bool load = method == "LoadScene";
    if (!load && method != "UnloadCurrentScene") return;
    std::optional<Request> request;
    if (load) {
        request = ReadSceneData(arg);
        if (!request) return;  // dropped by the bridge
        std::error_code ec;
        // Answered at once with a failure, and queues nothing.
        if (!std::filesystem::exists(request->path, ec)) {
            _pending.emplace(_sequence++, Load{request->sceneId, false});
            return;
        }
    }
    // Queued in the same frame as the loads posted since the last one: those never start.
    std::erase_if(_pending, [this](const auto& p) { return p.second.queued && p.first >= _batchStart; });
    if (request) _pending.emplace(_sequence, Load{request->sceneId, true});
    ++_sequence;
}

void LoadTracker::Answered(std::string_view method, std::string_view arg) {
    const bool failed = method == "onUnitySceneLoadingFailure";
    if (!failed && method != "onUnitySceneLoadedSuccessfully") return;
    const std::int64_t id = SceneIdOf(arg);
    for (auto it = _pending.begin(); it != _pending.end(); ++it)
        if (it->second.sceneId == id) {
            _pending.erase(it);
            if (failed) _failed = true;
            _lastFailed = failed;
            return;
        }
}
