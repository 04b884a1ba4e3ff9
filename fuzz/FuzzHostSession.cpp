// A host session through the C interface: the input is a script, one message a line, run against a
// fresh runtime with frames between the lines. After the session every load and unload request must
// have had exactly the answer it is owed, in order:
//   - a request whose SceneData does not parse: none;
//   - a load whose path names no package: "onUnitySceneLoadingFailure" at once;
//   - a queued load or unload: its one answer (success or failure as its package deserves, or the
//     unload's completion), or none when a newer request superseded it before it started, which the
//     log then shows with one cancellation line each; the newest one is always answered;
// and radar owners are reported started and destroyed in turn.
//
// Lines ("$0".."$5" in a text stand for the session's packages: radar scene, plain scene, corrupt
// file, package without scenes, missing file, a directory):
//   L TEXT            "LoadScene" to the bridge with TEXT as its SceneData
//   P ID K            "LoadScene" of package K (0..5) with scene id ID
//   U TEXT            "UnloadCurrentScene"
//   R TEXT            a radar frame
//   E TEXT            an environment record ("UpdateData" of "DataObject")
//   M TARGET METHOD TEXT   any message
//   F N               N frames (N % 32) of 1/60 s
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "ambient/host.h"
#include "engine/data/JsonMapper.h"
#include "engine/package/PackageArchive.h"
#include "engine/package/PackageBuilder.h"
#include "host/SceneData.h"

namespace {

constexpr int MAX_LINES = 48;
constexpr int PACKAGES = 6;
std::array<std::string, PACKAGES> g_paths;
// Whether a queued load of each package succeeds (missing file and directory never queue).
constexpr std::array<bool, PACKAGES> LOADS = {true, true, false, false, false, false};

void WritePackages() {
    char pattern[] = "/tmp/ambient-fuzz-session-XXXXXX";
    const std::filesystem::path dir = ::mkdtemp(pattern);
    const auto write = [&](int k, const char* name, bool scenes, bool radar) {
        ambient::PackageBuilder b;
        b.AddText("manifest.json", scenes
                                       ? fmt::format(R"({{"name": "{}", "scenes": ["scenes/S.json"]}})", name)
                                       : fmt::format(R"({{"name": "{}", "scenes": []}})", name));
        b.AddText("scenes/S.json",
                  radar ? R"({"objects": [{"name": "Root", "components": [{"type": "RadarData"}]}]})"
                        : R"({"objects": [{"name": "Plain"}]})");
        g_paths[k] = (dir / (std::string(name) + ".ambpkg")).string();
        b.Write(g_paths[k]);
    };
    write(0, "radar", true, true);
    write(1, "plain", true, false);
    g_paths[2] = (dir / "corrupt.ambpkg").string();
    {
        const std::vector<std::uint8_t> bytes = [] {
            ambient::PackageBuilder b;
            b.AddText("manifest.json", R"({"name": "c", "scenes": ["scenes/S.json"]})");
            b.AddText("scenes/S.json", R"({"objects": []})");
            return b.Build();
        }();
        std::FILE* f = std::fopen(g_paths[2].c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size() / 2, f);  // cut in half
        std::fclose(f);
    }
    write(3, "empty", false, false);
    g_paths[4] = (dir / "missing.ambpkg").string();
    g_paths[5] = (dir / "folder").string();
    std::filesystem::create_directories(g_paths[5]);
}

std::string Substitute(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '$' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] < '0' + PACKAGES) {
            out += g_paths[text[i + 1] - '0'];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string JsonString(std::string_view s) {
    std::string out = "\"";
    for (char c : s) out += (c == '"' || c == '\\') ? std::string{'\\', c} : std::string{c};
    return out + "\"";
}

struct Expected {
    enum Kind { Immediate, QueuedLoad, QueuedUnload } kind;
    std::string reply;       // the answer a queued load gets if it runs, or the immediate one
    std::string otherReply;  // also allowed for a queued load of a file we did not make
};

struct Session {
    std::vector<std::string> replies;
    int radarLive = 0;
    bool radarFault = false;
    std::atomic<int> cancelled{0};
};

void OnCallback(void* user, const char* method, const char* text, size_t len) {
    auto* s = static_cast<Session*>(user);
    const std::string_view m(method);
    if (m == "onRadarEnabledSceneStarted") {
        if (++s->radarLive > 1) s->radarFault = true;
    } else if (m == "onRadarEnabledSceneDestroyed") {
        if (--s->radarLive < 0) s->radarFault = true;
    } else {
        s->replies.push_back(fmt::format("{}({})", m, std::string_view(text, len)));
    }
}

void OnLog(void* user, ambient_log_level, const char* line, size_t len) {
    // The queue's own line; a message's text that the bridge logs cannot start a line.
    const std::string_view l(line, len);
    if (l.starts_with("LoadingQueueManager-ProcessUnityOperation(") &&
        l.find("): Cancellation for a current operation") != std::string_view::npos)
        ++static_cast<Session*>(user)->cancelled;
}

[[noreturn]] void Fault(const std::string& what) {
    std::fprintf(stderr, "host session fault: %s\n", what.c_str());
    std::abort();
}

// What the bridge will make of a SceneData text.
std::optional<Expected> Classify(std::string_view sceneData) {
    ambient::SceneData data;
    try {
        ambient::JsonMapper::ForThread().FromJsonOverwrite(sceneData, data);
    } catch (const std::exception&) {
        return std::nullopt;  // dropped with its parse failure
    }
    const std::string failed = fmt::format("onUnitySceneLoadingFailure({})", data.sceneId);
    const std::string loaded = fmt::format("onUnitySceneLoadedSuccessfully({})", data.sceneId);
    if (!ambient::PackageArchive::IsPackagePath(data.assetBundlePath))
        return Expected{Expected::Immediate, failed, ""};
    for (int k = 0; k < PACKAGES; ++k)
        if (data.assetBundlePath == g_paths[k])
            return Expected{Expected::QueuedLoad, LOADS[k] ? loaded : failed, ""};
    return Expected{Expected::QueuedLoad, failed, loaded};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    WritePackages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Session session;
    ambient_config config{};
    config.size = sizeof config;
    config.log_to_stderr = std::getenv("AMBIENT_FUZZ_LOG") != nullptr;  // to see a finding's session
    config.log_callback = &OnLog;
    config.log_user = &session;
    ambient_runtime* rt = nullptr;
    if (ambient_runtime_create(&config, &rt) != AMBIENT_OK) Fault("create failed");
    ambient_set_host_callback(rt, &OnCallback, &session);
    ambient_set_seed(rt, 1);
    ambient_frame(rt, 1.0 / 60.0);  // the loader's queue exists from its first frame on

    std::vector<Expected> expected;
    const auto post = [&](const std::string& target, const std::string& method, const std::string& text) {
        const ambient_result r =
            ambient_post_message(rt, target.c_str(), method.c_str(), text.data(), text.size());
        if (r != AMBIENT_OK && r != AMBIENT_ERROR_TOO_LARGE && r != AMBIENT_ERROR_QUEUE_FULL)
            Fault(fmt::format("post returned {}", static_cast<int>(r)));
        return r == AMBIENT_OK;
    };
    const auto load = [&](const std::string& sceneData) {
        if (!post("UnityShim", "LoadScene", sceneData)) return;
        if (auto e = Classify(sceneData)) expected.push_back(*e);
    };

    std::string_view rest(reinterpret_cast<const char*>(data), size);
    for (int n = 0; n < MAX_LINES && !rest.empty(); ++n) {
        const size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (line.size() < 1) continue;
        const char op = line[0];
        const std::string text = Substitute(line.size() > 2 ? line.substr(2) : std::string_view{});
        switch (op) {
            case 'L':
                load(text);
                break;
            case 'P': {
                long long id = 0;
                int k = 0;
                if (std::sscanf(text.c_str(), "%lld %d", &id, &k) != 2) break;
                const std::string& path = g_paths[static_cast<unsigned>(k) % PACKAGES];
                load(fmt::format(R"({{"sceneId": {}, "assetBundlePath": {}}})", id, JsonString(path)));
                break;
            }
            case 'U':
                if (post("UnityShim", "UnloadCurrentScene", text))
                    expected.push_back({Expected::QueuedUnload, "onUnityUnloadRequestCompleted()", ""});
                break;
            case 'R':
                ambient_post_radar_frame(rt, text.data(), text.size());
                break;
            case 'E':
                post("DataObject", "UpdateData", text);
                break;
            case 'M': {
                const size_t a = text.find(' ');
                const size_t b = a == std::string::npos ? a : text.find(' ', a + 1);
                if (b == std::string::npos) break;
                const std::string target = text.substr(0, a), method = text.substr(a + 1, b - a - 1);
                // The bridge's own requests are answered; they go through L and U so the check knows.
                if (target == "UnityShim") break;
                post(target, method, text.substr(b + 1));
                break;
            }
            case 'F': {
                const int frames = std::atoi(text.c_str()) & 31;
                for (int i = 0; i < frames; ++i) ambient_frame(rt, 1.0 / 60.0);
                break;
            }
            default:
                break;
        }
    }

    // Run until every queued request is answered or accounted for as superseded.
    std::vector<std::string> immediate;
    std::vector<const Expected*> queued;
    for (const Expected& e : expected)
        if (e.kind == Expected::Immediate)
            immediate.push_back(e.reply);
        else
            queued.push_back(&e);
    const auto settled = [&] {
        return session.replies.size() + static_cast<size_t>(session.cancelled.load()) >=
               immediate.size() + queued.size();
    };
    for (int i = 0; i < 20000 && !settled(); ++i) {
        ambient_frame(rt, 1.0 / 60.0);
        if (i > 200) std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    for (int i = 0; i < 3; ++i) ambient_frame(rt, 1.0 / 60.0);  // nothing more may come
    if (!settled()) {
        std::string all;
        for (const std::string& r : session.replies) all += r + " ";
        Fault(fmt::format("requests left unanswered: {} immediate, {} queued, {} cancelled, answers {}",
                          immediate.size(), queued.size(), session.cancelled.load(), all));
    }

    // The answers must interleave every immediate one, in order, with the queued ones in order, where
    // a queued one but the newest may be missing (superseded), and each missing one left its
    // cancellation line.
    const std::vector<std::string>& replies = session.replies;
    const size_t skipped =
        queued.size() + immediate.size() - std::min(replies.size(), queued.size() + immediate.size());
    if (replies.size() > queued.size() + immediate.size()) Fault("more answers than requests");
    if (skipped != static_cast<size_t>(session.cancelled.load()))
        Fault(
            fmt::format("{} requests unanswered, {} cancellation lines", skipped, session.cancelled.load()));
    const size_t I = immediate.size() + 1, Q = queued.size() + 1;
    std::vector<signed char> memo((replies.size() + 1) * I * Q, -1);
    const std::function<bool(size_t, size_t, size_t)> merge = [&](size_t r, size_t i, size_t q) -> bool {
        if (r == replies.size()) return i == immediate.size() && q == queued.size();
        signed char& m = memo[(r * I + i) * Q + q];
        if (m >= 0) return m;
        bool ok = false;
        if (i < immediate.size() && replies[r] == immediate[i]) ok = merge(r + 1, i + 1, q);
        for (size_t k = q; !ok && k < queued.size(); ++k) {
            const Expected& e = *queued[k];
            if (replies[r] == e.reply || (!e.otherReply.empty() && replies[r] == e.otherReply))
                ok = merge(r + 1, i, k + 1);
            if (k + 1 == queued.size()) break;  // the newest cannot be skipped
        }
        m = ok;
        return ok;
    };
    if (!merge(0, 0, 0)) {
        std::string all;
        for (const std::string& r : replies) all += r + " ";
        Fault("answers out of order or wrong: " + all);
    }
    if (session.radarFault) Fault("radar owner reports out of turn");

    ambient_runtime_destroy(rt);
    if (session.radarLive != 0) Fault("a radar owner outlived its runtime unreported");
    return 0;
}
