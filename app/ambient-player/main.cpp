// ambient-player: runs the runtime headless as a native host through the C API.
//
//   ambient-player run --package FILE [--scene-id N] [--seconds S] [--fps F] [--script FILE] [--log FILE]
//
// Every callback the runtime sends is printed as host: METHOD("ARG"). The exit status is 2 when a
// load the player requested failed.
#include <simdjson.h>
#include <CLI/CLI.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ambient/host.h"

namespace {

struct ScriptMessage {
    double t = 0.0;
    std::string target, method, arg;
};

struct PlayerState {
    std::set<long long> requested;  // scene ids of loads this player sent
    bool requestedLoadFailed = false;
};

std::string Quote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
    return out;
}

// LoadScene arguments are SceneData JSON; the player remembers which ids it asked for.
void NoteRequest(PlayerState& state, const ScriptMessage& m) {
    if (m.target != "UnityShim" || m.method != "LoadScene") return;
    simdjson::dom::parser parser;
    simdjson::dom::element doc;
    if (parser.parse(m.arg).get(doc)) return;
    int64_t id = 0;
    if (doc["sceneId"].get_int64().get(id) == simdjson::NO_SUCH_FIELD) id = 0;
    state.requested.insert(id);
}

void OnHostCallback(void* user, const char* method, const char* text, size_t len) {
    auto* state = static_cast<PlayerState*>(user);
    const std::string_view arg(text, len);
    std::printf("host: %s(\"%s\")\n", method, Quote(arg).c_str());
    std::fflush(stdout);
    if (std::string_view(method) == "onUnitySceneLoadingFailure") {
        long long id = 0;
        try {
            id = std::stoll(std::string(arg));
        } catch (...) {
        }
        if (state->requested.count(id)) state->requestedLoadFailed = true;
    }
}

struct LogFile {
    std::mutex mutex;
    std::ofstream out;
};

void OnLogLine(void* user, ambient_log_level level, const char* line, size_t len) {
    auto* log = static_cast<LogFile*>(user);
    static const char* const NAMES[] = {"info", "warning", "error"};
    std::lock_guard lock(log->mutex);
    log->out << NAMES[level <= AMBIENT_LOG_ERROR ? level : AMBIENT_LOG_ERROR] << ": "
             << std::string_view(line, len) << '\n';
    log->out.flush();
}

// One JSON object per line: {"t": seconds, "target": ..., "method": ..., "arg": text or JSON}.
bool ReadScript(const std::string& path, std::vector<ScriptMessage>& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot open script " + path;
        return false;
    }
    simdjson::dom::parser parser;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        simdjson::dom::element doc;
        if (auto err = parser.parse(line).get(doc)) {
            error = path + ":" + std::to_string(number) + ": " + simdjson::error_message(err);
            return false;
        }
        ScriptMessage m;
        std::string_view target, method;
        double t = 0.0;
        if (doc["t"].get_double().get(t) || doc["target"].get_string().get(target) ||
            doc["method"].get_string().get(method) || !std::isfinite(t)) {
            error = path + ":" + std::to_string(number) + ": needs \"t\", \"target\" and \"method\"";
            return false;
        }
        m.t = t;
        m.target = target;
        m.method = method;
        simdjson::dom::element arg;
        if (!doc["arg"].get(arg)) {
            std::string_view text;
            if (!arg.get_string().get(text))
                m.arg = text;
            else
                m.arg = simdjson::minify(arg);
        }
        out.push_back(std::move(m));
    }
    std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.t < b.t; });
    return true;
}

std::string SceneDataJson(long long id, const std::string& path) {
    return "{\"sceneId\": " + std::to_string(id) + ", \"assetBundlePath\": \"" + Quote(path) + "\"}";
}

int Run(const std::string& package, long long sceneId, double seconds, double fps,
        const std::string& scriptPath, const std::string& logPath) {
    std::vector<ScriptMessage> script;
    if (!package.empty())
        script.push_back(
            {0.0, "UnityShim", "LoadScene",
             SceneDataJson(sceneId, std::filesystem::absolute(package).lexically_normal().string())});
    if (!scriptPath.empty()) {
        std::string error;
        if (!ReadScript(scriptPath, script, error)) {
            std::fprintf(stderr, "ambient-player: %s\n", error.c_str());
            return 1;
        }
    }

    LogFile logFile;
    ambient_config config{};
    config.size = sizeof config;
    config.log_to_stderr = 1;
    if (!logPath.empty()) {
        logFile.out.open(logPath, std::ios::trunc);
        if (!logFile.out) {
            std::fprintf(stderr, "ambient-player: cannot write %s\n", logPath.c_str());
            return 1;
        }
        config.log_to_stderr = 0;
        config.log_callback = &OnLogLine;
        config.log_user = &logFile;
    }

    ambient_runtime* runtime = nullptr;
    if (ambient_runtime_create(&config, &runtime) != AMBIENT_OK) {
        std::fprintf(stderr, "ambient-player: %s\n", ambient_last_error(nullptr));
        return 1;
    }
    PlayerState state;
    ambient_set_host_callback(runtime, &OnHostCallback, &state);

    const double dt = 1.0 / fps;
    const long long frames = static_cast<long long>(std::llround(seconds * fps));
    size_t next = 0;
    int status = 0;
    // Frames keep to the wall clock, as on the TV: package loads finish on a worker thread in real time.
    const auto start = std::chrono::steady_clock::now();
    for (long long frame = 0; frame < frames; ++frame) {
        std::this_thread::sleep_until(start + std::chrono::duration<double>(static_cast<double>(frame) * dt));
        const double now = static_cast<double>(frame) * dt;
        for (; next < script.size() && script[next].t <= now + 1e-9; ++next) {
            const ScriptMessage& m = script[next];
            NoteRequest(state, m);
            ambient_post_message(runtime, m.target.c_str(), m.method.c_str(), m.arg.data(), m.arg.size());
        }
        if (ambient_frame(runtime, dt) != AMBIENT_OK) {
            std::fprintf(stderr, "ambient-player: %s\n", ambient_last_error(runtime));
            status = 1;
            break;
        }
    }
    ambient_runtime_destroy(runtime);
    if (status == 0 && state.requestedLoadFailed) status = 2;
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"ambient-player: runs scene packages headless"};
    cli.require_subcommand(1);
    CLI::App* run = cli.add_subcommand("run", "run the runtime for a while");
    std::string package, script, log;
    long long sceneId = 1;
    double seconds = 10.0, fps = 60.0;
    // Not checked here: a missing package is the runtime's to report, and the exit status says so.
    run->add_option("--package", package, "scene package to load");
    run->add_option("--scene-id", sceneId, "scene id of the package load")->capture_default_str();
    run->add_option("--seconds", seconds, "how long to run")
        ->check(CLI::Range(0.0, 1e7))
        ->capture_default_str();
    run->add_option("--fps", fps, "frames per second")->check(CLI::Range(1.0, 1000.0))->capture_default_str();
    run->add_option("--script", script, "host messages, one JSON object per line")->check(CLI::ExistingFile);
    run->add_option("--log", log, "write the engine log to this file instead of stderr");
    CLI11_PARSE(cli, argc, argv);
    return Run(package, sceneId, seconds, fps, script, log);
}
