// ambient-player: runs the runtime as a native host through the C API.
//
//   ambient-player run --package FILE [--scene-id N] [--seconds S] [--fps F] [--script FILE] [--log FILE]
//                      [--radar sim:SCENARIO|FILE.json|pointer] [--size WxH] [--out FILE.mp4|FILE.png|DIR/]
//                      [--window] [--stats] [--contact-sheet FILE.png [--contact-frames N]]
//   ambient-player record --radar sim:SCENARIO --seconds S -o FILE.json
//   ambient-player probe --radar FILE.json|sim:SCENARIO --seconds S [--fps F]
//
// Every callback the runtime sends is printed as host: METHOD("ARG"). The exit status is 2 when a
// load the player requested failed. Without --out or --window nothing is rendered.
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
#include "app/ambient-player/ContactSheet.h"
#include "app/ambient-player/PlayerRadar.h"
#include "engine/input/KeyCode.h"
#include "engine/render/FrameStats.h"
#include "engine/render/RenderOutput.h"
#include "radar/sim/RadarProbe.h"
#include "radar/sim/RadarRecording.h"

namespace {

struct ScriptMessage {
    double t = 0.0;
    std::string target, method, arg;
};

struct PlayerState {
    std::set<long long> requested;  // scene ids of loads this player sent
    std::set<long long> pending;    // of those, the ones not answered yet
    bool requestedLoadFailed = false;
    bool radarOwnerLive = false;
    bool radarOwnerStarted = false;  // since the feed was last restarted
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
    state.pending.insert(id);
}

long long SceneIdOf(std::string_view arg) {
    try {
        return std::stoll(std::string(arg));
    } catch (...) {
        return 0;
    }
}

void OnHostCallback(void* user, const char* method, const char* text, size_t len) {
    auto* state = static_cast<PlayerState*>(user);
    const std::string_view arg(text, len);
    std::printf("host: %s(\"%s\")\n", method, Quote(arg).c_str());
    std::fflush(stdout);
    const std::string_view name(method);
    if (name == "onUnitySceneLoadingFailure") {
        const long long id = SceneIdOf(arg);
        if (state->requested.count(id)) state->requestedLoadFailed = true;
        state->pending.erase(id);
    } else if (name == "onUnitySceneLoadedSuccessfully") {
        state->pending.erase(SceneIdOf(arg));
    } else if (name == "onRadarEnabledSceneStarted") {
        state->radarOwnerLive = true;
        state->radarOwnerStarted = true;
    } else if (name == "onRadarEnabledSceneDestroyed") {
        state->radarOwnerLive = false;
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

struct RunOptions {
    std::string package, script, log, radar, size = "1920x1080", out, contactSheet;
    long long sceneId = 1;
    double seconds = 10.0, fps = 60.0;
    bool window = false, stats = false;
    int contactFrames = 6;
};

// The player's own script lines, {"target": "ambient-player", ...}:
//   "method": "SetPointer", "arg": {"x": 0.3, "y": 0.5, "distance": 2.0} moves the pointer (and the
//     pointer person of --radar pointer);
//   "method": "Key", "arg": {"key": "Space", "down": true} presses or releases a key;
//   "method": "PointerButton", "arg": {"button": 0, "down": true} the same for a pointer button
//     (0 primary, 1 secondary, 2 middle).
// "down" defaults to true. The runtime sees a key or button from the frame after the line's time.
constexpr std::string_view PLAYER_TARGET = "ambient-player";

// Checked when the script is read, so a mistyped line stops the run before it starts.
bool CheckPlayerMessage(const ScriptMessage& m, std::string& error) {
    simdjson::dom::parser parser;
    simdjson::dom::element doc;
    if (parser.parse(m.arg).get(doc) || !doc.is_object()) {
        error = m.method + " wants an object as its \"arg\"";
        return false;
    }
    bool down = true;
    if (doc["down"].error() != simdjson::NO_SUCH_FIELD && doc["down"].get_bool().get(down)) {
        error = m.method + ": \"down\" must be true or false";
        return false;
    }
    if (m.method == "SetPointer") return true;
    if (m.method == "Key") {
        std::string_view key;
        if (doc["key"].get_string().get(key) || !ambient::KeyCodeFromName(key)) {
            error = "Key wants a \"key\" name such as \"Space\", \"Escape\", \"UpArrow\" or \"A\"";
            return false;
        }
        return true;
    }
    if (m.method == "PointerButton") {
        int64_t button = -1;
        if (doc["button"].get_int64().get(button) || button < 0 || button > 2) {
            error = "PointerButton wants a \"button\" of 0, 1 or 2";
            return false;
        }
        return true;
    }
    error = "unknown method " + m.method + " for " + std::string(PLAYER_TARGET);
    return false;
}

void ApplyPlayerMessage(const ScriptMessage& m, ambient_runtime* runtime, PlayerRadar& radar) {
    simdjson::dom::parser parser;
    simdjson::dom::element doc;
    if (parser.parse(m.arg).get(doc)) return;
    bool down = true;
    if (doc["down"].get_bool().get(down)) down = true;
    if (m.method == "Key") {
        std::string key;
        std::string_view name;
        if (!doc["key"].get_string().get(name)) key = name;
        if (ambient_set_key(runtime, key.c_str(), down ? 1 : 0) != AMBIENT_OK)
            std::fprintf(stderr, "ambient-player: %s\n", ambient_last_error(runtime));
        return;
    }
    if (m.method == "PointerButton") {
        int64_t button = 0;
        if (!doc["button"].get_int64().get(button))
            ambient_set_pointer_button(runtime, static_cast<int>(button), down ? 1 : 0);
        return;
    }
    float x = 0.5f, y = 0.5f, wheel = 0.0f;
    ambient_get_pointer(runtime, &x, &y, &wheel);
    double value = 0.0;
    if (!doc["x"].get_double().get(value)) x = static_cast<float>(value);
    if (!doc["y"].get_double().get(value)) y = static_cast<float>(value);
    ambient_set_pointer(runtime, x, y);
    if (!doc["distance"].get_double().get(value)) radar.SetPointerDistance(static_cast<float>(value));
}

// Frames follow the wall clock in a window or headless, as on the TV; writing a file they follow
// the simulated clock, so a run renders as fast as the machine can and comes out the same each time.
int Run(const RunOptions& o) {
    std::vector<ScriptMessage> script;
    if (!o.package.empty())
        script.push_back(
            {0.0, "UnityShim", "LoadScene",
             SceneDataJson(o.sceneId, std::filesystem::absolute(o.package).lexically_normal().string())});
    if (!o.script.empty()) {
        std::string error;
        if (!ReadScript(o.script, script, error)) {
            std::fprintf(stderr, "ambient-player: %s\n", error.c_str());
            return 1;
        }
        for (const ScriptMessage& m : script)
            if (m.target == PLAYER_TARGET && !CheckPlayerMessage(m, error)) {
                std::fprintf(stderr, "ambient-player: %s: %s\n", o.script.c_str(), error.c_str());
                return 1;
            }
    }
    int width = 0, height = 0;
    if (!ambient::RenderOutput::ParseSize(o.size, width, height)) {
        std::fprintf(stderr, "ambient-player: --size wants WxH, not %s\n", o.size.c_str());
        return 1;
    }
    PlayerRadar radar;
    if (!o.radar.empty()) {
        try {
            radar.Open(o.radar);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "ambient-player: %s\n", e.what());
            return 1;
        }
    }

    LogFile logFile;
    ambient_config config{};
    config.size = sizeof config;
    config.log_to_stderr = 1;
    if (!o.log.empty()) {
        logFile.out.open(o.log, std::ios::trunc);
        if (!logFile.out) {
            std::fprintf(stderr, "ambient-player: cannot write %s\n", o.log.c_str());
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

    const bool rendering = o.window || !o.out.empty() || !o.contactSheet.empty();
    const bool simulatedClock = rendering && !o.window;
    if (rendering) {
        ambient_output_options output{};
        output.size = sizeof output;
        output.width = width;
        output.height = height;
        output.out = o.out.c_str();
        output.window = o.window ? 1 : 0;
        output.frames_per_second = static_cast<int>(std::lround(o.fps));
        if (ambient_output_open(runtime, &output) != AMBIENT_OK) {
            std::fprintf(stderr, "ambient-player: %s\n", ambient_last_error(runtime));
            ambient_runtime_destroy(runtime);
            return 1;
        }
    }

    const double dt = 1.0 / o.fps;
    const long long frames = static_cast<long long>(std::llround(o.seconds * o.fps));
    ContactSheet sheet(o.contactSheet.empty() ? 0 : o.contactFrames, frames);
    ambient::FrameStats stats;
    std::vector<uint8_t> pixels;
    size_t next = 0;
    int status = 0;
    double radarStart = 0.0;
    const auto start = std::chrono::steady_clock::now();
    auto post = [&](double now) {
        for (; next < script.size() && script[next].t <= now + 1e-9; ++next) {
            const ScriptMessage& m = script[next];
            if (m.target == PLAYER_TARGET) {
                ApplyPlayerMessage(m, runtime, radar);
                continue;
            }
            NoteRequest(state, m);
            ambient_post_message(runtime, m.target.c_str(), m.method.c_str(), m.arg.data(), m.arg.size());
        }
        if (!radar.IsOpen() || !state.radarOwnerLive) return;
        // Each radar owner gets the feed from its start, as the TV's host starts sending on its report.
        if (state.radarOwnerStarted) {
            state.radarOwnerStarted = false;
            radar.Restart();
            radarStart = now;
        }
        float x = 0.5f, y = 0.5f, wheel = 0.0f;
        ambient_get_pointer(runtime, &x, &y, &wheel);
        radar.SetPointer(x, wheel);
        while (radar.Due(now - radarStart)) {
            const std::string_view frame = radar.NextFrame();
            ambient_post_radar_frame(runtime, frame.data(), frame.size());
        }
    };
    for (long long frame = 0; frame < frames; ++frame) {
        const double now = static_cast<double>(frame) * dt;
        if (!simulatedClock) std::this_thread::sleep_until(start + std::chrono::duration<double>(now));
        post(now);
        if (simulatedClock && !state.pending.empty()) {
            // Loads finish on a worker thread: let it, in frames that move no time and draw nothing.
            ambient_output_set_active(runtime, 0);
            const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (!state.pending.empty() && std::chrono::steady_clock::now() < give_up && status == 0) {
                if (ambient_frame(runtime, 0.0) != AMBIENT_OK) status = 1;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            ambient_output_set_active(runtime, 1);
            if (status) {
                std::fprintf(stderr, "ambient-player: %s\n", ambient_last_error(runtime));
                break;
            }
        }
        const auto before = std::chrono::steady_clock::now();
        if (ambient_frame(runtime, dt) != AMBIENT_OK) {
            std::fprintf(stderr, "ambient-player: %s\n", ambient_last_error(runtime));
            status = 1;
            break;
        }
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
        ambient::RenderStats render;
        ambient_render_stats rs{};
        rs.size = sizeof rs;
        if (rendering && ambient_output_stats(runtime, &rs) == AMBIENT_OK) {
            render.milliseconds = rs.milliseconds;
            render.drawCalls = rs.draw_calls;
            render.renderers = rs.renderers;
            render.vertices = rs.vertices;
        }
        stats.Add(std::max(0.0, ms - render.milliseconds), render);
        if (sheet.Wants(frame)) {
            int w = 0, h = 0;
            ambient_output_read_pixels(runtime, nullptr, 0, &w, &h);
            pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
            if (ambient_output_read_pixels(runtime, pixels.data(), pixels.size(), &w, &h) == AMBIENT_OK)
                sheet.Add(pixels, w, h);
        }
        if (!ambient_output_keep_running(runtime)) break;
    }
    if (rendering && !o.out.empty() && status == 0 && ambient_output_finish(runtime) != AMBIENT_OK) {
        std::fprintf(stderr, "ambient-player: %s\n", ambient_last_error(runtime));
        status = 1;
    }
    ambient_runtime_destroy(runtime);
    if (status == 0 && !o.contactSheet.empty()) {
        try {
            sheet.Write(o.contactSheet);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "ambient-player: %s\n", e.what());
            status = 1;
        }
    }
    if (o.stats) std::printf("stats: %s\n", stats.Summary().c_str());
    if (status == 0 && state.requestedLoadFailed) status = 2;
    return status;
}

int Record(const std::string& source, double seconds, const std::string& path) {
    constexpr std::string_view SIM = "sim:";
    const std::string_view name = std::string_view(source).starts_with(SIM)
                                      ? std::string_view(source).substr(SIM.size())
                                      : std::string_view();
    const auto scenario = ambient::RadarScenario::FromName(name);
    if (!scenario) {
        std::fprintf(
            stderr,
            "ambient-player: record wants --radar sim:SCENARIO (empty, walk, approach, still, crowd)\n");
        return 1;
    }
    try {
        ambient::RadarRecording::WriteScenario(*scenario, seconds, path);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ambient-player: %s\n", e.what());
        return 1;
    }
    return 0;
}

int Probe(const std::string& source, double seconds, double fps) {
    try {
        auto feed = ambient::RadarFeed::Open(source);
        ambient::RadarProbe::Run(feed, seconds, fps, std::cout);
        std::cout.flush();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ambient-player: %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"ambient-player: runs scene packages as a native host"};
    cli.require_subcommand(1);
    CLI::App* run = cli.add_subcommand("run", "run the runtime for a while");
    RunOptions o;
    // Not checked here: a missing package is the runtime's to report, and the exit status says so.
    run->add_option("--package", o.package, "scene package to load");
    run->add_option("--scene-id", o.sceneId, "scene id of the package load")->capture_default_str();
    run->add_option("--seconds", o.seconds, "how long to run")
        ->check(CLI::Range(0.0, 1e7))
        ->capture_default_str();
    run->add_option("--fps", o.fps, "frames per second")
        ->check(CLI::Range(1.0, 1000.0))
        ->capture_default_str();
    run->add_option("--script", o.script, "host messages, one JSON object per line")
        ->check(CLI::ExistingFile);
    run->add_option("--log", o.log, "write the engine log to this file instead of stderr");
    run->add_option("--radar", o.radar, "radar frames: sim:SCENARIO, a recording FILE.json, or pointer");
    run->add_option("--size", o.size, "rendered frame size WxH")->capture_default_str();
    run->add_option("--out", o.out,
                    "write FILE.mp4 (video), FILE.png (last frame) or DIR/ (numbered frames)");
    run->add_flag(
        "--window", o.window,
        "show the frames in a desktop window (Esc quits; its keys and mouse buttons reach the scene)");
    run->add_flag("--stats", o.stats, "print frame times of logic and rendering and draw calls");
    run->add_option("--contact-sheet", o.contactSheet, "write one PNG of frames spread over the run");
    run->add_option("--contact-frames", o.contactFrames, "frames on the contact sheet")
        ->check(CLI::Range(1, 64))
        ->capture_default_str();

    CLI::App* record = cli.add_subcommand("record", "write a radar recording from the simulator");
    std::string recordRadar, recordOut;
    double recordSeconds = 10.0;
    record->add_option("--radar", recordRadar, "sim:SCENARIO")->required();
    record->add_option("--seconds", recordSeconds, "length")
        ->check(CLI::Range(0.0, 1e6))
        ->capture_default_str();
    record->add_option("-o,--out", recordOut, "recording FILE.json")->required();

    CLI::App* probe = cli.add_subcommand("probe", "print what the runtime makes of a radar feed");
    std::string probeRadar;
    double probeSeconds = 10.0, probeFps = 60.0;
    probe->add_option("--radar", probeRadar, "FILE.json or sim:SCENARIO")->required();
    probe->add_option("--seconds", probeSeconds, "length")
        ->check(CLI::Range(0.0, 1e6))
        ->capture_default_str();
    probe->add_option("--fps", probeFps, "frames per second")
        ->check(CLI::Range(1.0, 1000.0))
        ->capture_default_str();

    CLI11_PARSE(cli, argc, argv);
    if (*record) return Record(recordRadar, recordSeconds, recordOut);
    if (*probe) return Probe(probeRadar, probeSeconds, probeFps);
    return Run(o);
}
