/*
 * Drives a scene through the ambient runtime. Open checks the options and brings up the runtime
 * and its output, Step runs one frame per call until it returns false, and Finish completes the
 * files and gives the exit status. A step posts the messages that are due, runs the frame, then
 * reads contact-sheet pixels and takes snapshots. Host callbacks change the same state: they
 * settle awaited loads and switch the environment and radar feeds on. Runs that write files
 * without a window or a watched folder use a simulated clock and wait for their loads; the others
 * are paced by the real clock.
 */
#include "app/ambient-player/Player.h"

#include <simdjson.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

#include <time.h>
#include <unistd.h>

#include "app/ambient-player/Console.h"
#include "app/authoring/SceneFileWriter.h"
#include "engine/core/StartupTimeline.h"
#include "engine/data/JsonWriter.h"
#include "engine/render/RenderOutput.h"
#include "engine/scene/LocalClock.h"

namespace {

// A frame later than this (a stalled machine, a debugger) is not run as one long step.
constexpr double MAX_FRAME_SECONDS = 1.0 / 3.0;
// A load that will be answered takes well under a second; this only keeps a stuck one from
// holding the run for ever.
constexpr auto LOAD_TIMEOUT = std::chrono::seconds(60);
// Frames that move no time before the output opens: the loader starts reading a package a couple
// of frames after its message.
constexpr int START_FRAMES = 4;

// JSON quoting escapes quotes and line breaks, so a callback's argument stays on one console line.
std::string Quoted(std::string_view text) {
    std::string out;
    ambient::JsonWriter(out).String(text);
    return out;
}

// Whether `path` can be written, without leaving a file behind that was not there.
bool Writable(const std::string& path, std::string& reason) {
    std::error_code ec;
    const bool existed = std::filesystem::exists(path, ec);
    // Append mode creates a missing file but leaves the content of an existing one alone. Only a
    // file this probe created is removed again below.
    std::ofstream probe(path, std::ios::app);
    if (!probe) {
        const std::filesystem::path parent = std::filesystem::path(path).parent_path();
        reason = !parent.empty() && !std::filesystem::is_directory(parent, ec)
                     ? "no folder " + parent.string()
                     : "cannot create the file";
        return false;
    }
    probe.close();
    if (!existed) std::filesystem::remove(path, ec);
    return true;
}

}  // namespace

Player::Player(PlayerOptions options, Console& console) : _o(std::move(options)), _console(console) {}

Player::~Player() {
    ambient_runtime_destroy(_runtime);
}

// The result is false in every case, so a caller can report and leave in one statement. _status is
// not touched here; code that needs a failing exit status sets it as well.
bool Player::Fail(const std::string& message) {
    _console.Err("ambient-player: " + message);
    return false;
}

// Reads _snapshots, so the answer is complete only after Open has parsed the snapshot requests.
bool Player::WritesFiles() const {
    return !_o.out.empty() || !_o.contactSheet.empty() || !_snapshots.empty();
}

bool Player::CheckOutputs() {
    std::vector<std::pair<std::string, std::string>> files;  // option, path
    // An --out ending in '/' names a folder, which cannot be opened as a file, so it is not
    // probed.
    if (!_o.out.empty() && _o.out.back() != '/') files.emplace_back("--out", _o.out);
    if (!_o.contactSheet.empty()) files.emplace_back("--contact-sheet", _o.contactSheet);
    for (const auto& [t, path] : _snapshots) files.emplace_back("--snapshot", path);
    for (const auto& [option, path] : files) {
        std::string reason;
        if (!Writable(path, reason)) return Fail("cannot write " + option + " " + path + ": " + reason);
    }
    return true;
}

bool Player::Open() {
    try {
        // The package becomes an ordinary script message at 0 s and so takes the same way through
        // Post and the load tracker as a scripted load.
        if (!_o.package.empty())
            _script.Add({0.0, std::string(HostScript::BRIDGE_TARGET), "LoadScene",
                         HostScript::SceneDataJson(
                             _o.sceneId, std::filesystem::absolute(_o.package).lexically_normal().string())});
        if (!_o.script.empty()) _script.Read(_o.script);
        if (!_o.radar.empty()) _radar.Open(_o.radar);
        if (!_o.env.empty()) _environment = ambient::EnvironmentFeed::Open(_o.env);
        if (_o.watch) {
            if (!std::filesystem::is_directory(_o.package))
                return Fail("--watch wants --package FOLDER, a package's source folder, not " +
                            (_o.package.empty() ? std::string("nothing") : _o.package));
            _watcher = std::make_unique<PackageWatcher>(_o.package);
        }
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    if (!ambient::RenderOutput::ParseSize(_o.size, _width, _height))
        return Fail("--size wants WIDTHxHEIGHT, each from 1 to 16384, not " + _o.size);
    for (const std::string& request : _o.snapshots) {
        const size_t colon = request.find(':');
        double t = -1;
        const char* end = request.data() + (colon == std::string::npos ? request.size() : colon);
        const auto parsed = std::from_chars(request.data(), end, t);
        // The number must fill everything before the first colon: "2.5:a.json" gives 2.5 and
        // a.json, while "2.5s:a.json" and "2.5:" are refused. The finite check is needed because
        // from_chars also accepts "inf" and "nan".
        if (colon == std::string::npos || colon + 1 == request.size() || parsed.ec != std::errc() ||
            parsed.ptr != end || !std::isfinite(t) || t < 0)
            return Fail("--snapshot wants SECONDS:FILE.json, not " + request);
        _snapshots.emplace_back(t, request.substr(colon + 1));
    }
    // TakeSnapshots walks the list with one index that only moves forward, so the times must
    // ascend. The stable sort keeps requests for the same time in the order given.
    std::stable_sort(_snapshots.begin(), _snapshots.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Has to come after the snapshot requests are parsed, since their paths are probed too. Coming
    // before the runtime is created, it lets an unwritable path end the run early.
    if (!CheckOutputs()) return false;
    if (!_o.log.empty()) {
        _log.open(_o.log, std::ios::trunc);
        if (!_log) return Fail("cannot write --log " + _o.log);
    }

    ambient_config config{};
    config.size = sizeof config;
    // Through the player, so that lines never cut through the progress line.
    config.log_to_stderr = 0;
    config.log_callback = &Player::OnLogLine;
    // Both callbacks get this object's address, so the player must stay at the same place in
    // memory while the runtime lives.
    config.log_user = this;
    if (ambient_runtime_create(&config, &_runtime) != AMBIENT_OK) return Fail(ambient_last_error(nullptr));
    ambient_set_host_callback(_runtime, &Player::OnHostCallback, this);
    if (_o.seed) ambient_set_seed(_runtime, *_o.seed);
    if (!SetLocalTime()) return false;
    if (_o.overlay && ambient_set_diagnostics_overlay(_runtime, 1) != AMBIENT_OK)
        return Fail(ambient_last_error(_runtime));
    if (_o.inspect && ambient_set_inspector(_runtime, 1) != AMBIENT_OK)
        return Fail(ambient_last_error(_runtime));

    // The start's packages are read on the loader's thread while the graphics context comes up (EGL
    // and the first targets take longer than the read). Offscreen only: a load finished before the
    // output opens lives in a context the output adopts, which a window's context would not be.
    if (!_o.window) {
        // Messages due at 0 s go out here and _next moves past them, so the first Step does not
        // post them a second time.
        Post(0.0);
        for (int i = 0; i < START_FRAMES && _loads.Waiting(); ++i) {
            if (ambient_frame(_runtime, 0.0) != AMBIENT_OK) return Fail(ambient_last_error(_runtime));
            // Goes with each ambient_frame call: it closes the tracker's batch. Without it, a load
            // posted in a later frame would wrongly strike this one from the list of awaited
            // answers.
            _loads.FrameRan();
        }
    }

    _rendering = _o.window || !_o.out.empty() || !_o.contactSheet.empty();
    // A simulated run is neither paced nor bound to the real clock. A window or a watched folder
    // means someone is following along, so those runs keep real time even when they write files.
    _simulated = WritesFiles() && !_o.window && !_watcher;
    if (_rendering) {
        ambient_output_options output{};
        output.size = sizeof output;
        output.width = _width;
        output.height = _height;
        output.out = _o.out.c_str();
        output.window = _o.window ? 1 : 0;
        output.frames_per_second = static_cast<int>(std::lround(_o.fps));
        // Timed, the GPU's work shows as its own figure instead of inside whatever waits for it next.
        output.time_gpu = _o.stats ? 1 : 0;
        output.warmup_threads = _o.warmupThreads;
        if (ambient_output_open(_runtime, &output) != AMBIENT_OK) return Fail(ambient_last_error(_runtime));
    }

    _frameDuration = 1.0 / _o.fps;
    // Rounded to whole frames: 10 s at 29.97 fps is 299.7 and becomes 300 frames.
    _frames = std::llround(_o.seconds * _o.fps);
    if (!_o.contactSheet.empty()) {
        // The sheet goes by the time at which a frame starts, so the last usable time is one frame
        // before the end: 300 frames at 30 fps give 299/30, about 9.967 s. The max covers a run of
        // no frames.
        const double end = std::max(0.0, static_cast<double>(_frames - 1) * _frameDuration);
        std::vector<ContactSheet::Span> spans;
        if (_o.contactRows) {
            // One row per scene: from its load to the frame before the next one.
            const std::vector<double> loads = _script.LoadTimes();
            // With loads at 0 s and 5 s in a 10 s run at 30 fps, the rows span 0 to 4.967 s and 5
            // to 9.967 s. A load beyond the end is pulled back to the last frame.
            for (size_t i = 0; i < loads.size(); ++i) {
                const double begin = std::min(loads[i], end);
                const double last = i + 1 < loads.size() ? loads[i + 1] - _frameDuration : end;
                if (i + 1 < loads.size() && loads[i + 1] <= loads[i]) continue;  // superseded at once
                spans.push_back({begin, std::clamp(last, begin, end)});
            }
        }
        // Reached without rows, or when the script has no load at all: one span then covers the
        // whole run.
        if (spans.empty()) spans.push_back({0.0, end});
        _sheet = ContactSheet(_o.contactFrames, std::move(spans), _frameDuration, _o.contactScale,
                              _o.contactRows ? ContactSheet::Layout::Rows : ContactSheet::Layout::Grid);
    }
    // Set last, so the wall times given by Finish leave out the set-up above.
    _start = _lastFrame = std::chrono::steady_clock::now();
    return true;
}

void Player::OnHostCallback(void* user, const char* method, const char* text, size_t len) {
    auto* self = static_cast<Player*>(user);
    const std::string_view name(method), arg(text, len);
    self->_console.Out("host: " + std::string(name) + "(" + Quoted(arg) + ")");
    self->_loads.Answered(name, arg);
    // A list searched by name, not a map, keeps the callbacks in order of first arrival for the
    // summary.
    auto counted = std::find_if(self->_callbacks.begin(), self->_callbacks.end(),
                                [&](const auto& c) { return c.first == name; });
    if (counted == self->_callbacks.end())
        self->_callbacks.emplace_back(name, 1);
    else
        ++counted->second;
    if (name == "onUnitySceneLoadedSuccessfully") {
        // Set again by each successful load, because a new scene has not seen the environment
        // records that went to the one before it.
        self->_environmentLive = true;
        self->_environmentCatchUp = true;
    }
    if (name == "onRadarEnabledSceneStarted") {
        self->_radarOwnerLive = true;
        // Reload sets _keepRadarFeed beforehand. The exchange uses that flag up, so the next owner
        // carries on with the running feed, and an owner after that starts it from the beginning
        // again.
        self->_radarOwnerStarted = !std::exchange(self->_keepRadarFeed, false);
    } else if (name == "onRadarEnabledSceneDestroyed") {
        self->_radarOwnerLive = false;
    }
}

void Player::OnLogLine(void* user, ambient_log_level level, const char* line, size_t len) {
    auto* self = static_cast<Player*>(user);
    static const char* const NAMES[] = {"info", "warning", "error"};
    // A level above error takes the last name, so the table is not read past its end.
    const char* name = NAMES[level <= AMBIENT_LOG_ERROR ? level : AMBIENT_LOG_ERROR];
    const std::string_view text(line, len);
    // With a log file, warnings and errors still show.
    if (!self->_log.is_open() || level >= AMBIENT_LOG_WARNING)
        self->_console.Err("[" + std::string(name) + "] " + std::string(text));
    if (!self->_log.is_open()) return;
    // Reload writes to the same file under this lock, which keeps an entry in one piece.
    std::lock_guard lock(self->_logMutex);
    self->_log << name << ": " << text << '\n';
    self->_log.flush();
}

void Player::Apply(const ScriptMessage& m) {
    if (m.method == "SetRadar") {
        // Checked when the script was read.
        _radar.Open(m.arg);
        // Post asks for radar frames by the time since _radarStart, so the newly opened feed
        // counts from this moment.
        _radarStart = _time;
        return;
    }
    simdjson::dom::parser parser;
    simdjson::dom::element doc;
    if (parser.parse(m.arg).get(doc)) return;
    // A key or button message without a boolean "down" counts as a press; a release has to say
    // false.
    bool down = true;
    if (doc["down"].get_bool().get(down)) down = true;
    if (m.method == "Key") {
        std::string key;
        std::string_view name;
        if (!doc["key"].get_string().get(name)) key = name;
        if (ambient_set_key(_runtime, key.c_str(), down ? 1 : 0) != AMBIENT_OK)
            _console.Err(std::string("ambient-player: ") + ambient_last_error(_runtime));
        return;
    }
    if (m.method == "PointerButton") {
        int64_t button = 0;
        // A message without an integer "button" changes nothing.
        if (!doc["button"].get_int64().get(button))
            ambient_set_pointer_button(_runtime, static_cast<int>(button), down ? 1 : 0);
        return;
    }
    float x = 0.5f, y = 0.5f, wheel = 0.0f;
    // Starts from the current position, so a message that gives only "x" leaves y where it is.
    ambient_get_pointer(_runtime, &x, &y, &wheel);
    double value = 0.0;
    if (!doc["x"].get_double().get(value)) x = static_cast<float>(value);
    if (!doc["y"].get_double().get(value)) y = static_cast<float>(value);
    ambient_set_pointer(_runtime, x, y);
    if (!doc["distance"].get_double().get(value)) _radar.SetPointerDistance(static_cast<float>(value));
}

// Sends what is due by `now`, script messages first, then the environment, then radar. _next only
// moves forward, so each script message goes out once.
void Player::Post(double now) {
    const auto& messages = _script.Messages();
    // The tolerance absorbs rounding in summed times: ten steps of 0.1 s add up to
    // 0.9999999999999999, which must still release a message set for 1 s.
    for (; _next < messages.size() && messages[_next].t <= now + 1e-9; ++_next) {
        const ScriptMessage& m = messages[_next];
        if (m.target == HostScript::PLAYER_TARGET) {
            Apply(m);
            continue;
        }
        // The tracker is told first, so the load is on record before an answer to it can arrive.
        _loads.Posted(m.target, m.method, m.arg);
        ambient_post_message(_runtime, m.target.c_str(), m.method.c_str(), m.arg.data(), m.arg.size());
    }
    PostEnvironment(now);
    if (!_radar.IsOpen() || !_radarOwnerLive) return;
    // Each radar owner gets the feed from its start, as the TV's host starts sending on its report.
    if (_radarOwnerStarted) {
        _radarOwnerStarted = false;
        _radar.Restart();
        _radarStart = now;
    }
    float x = 0.5f, y = 0.5f, wheel = 0.0f;
    ambient_get_pointer(_runtime, &x, &y, &wheel);
    _radar.SetPointer(x, wheel);
    // Asked with the time since the owner's start: for an owner that started at 12 s, a call at
    // 12.5 s asks for what is due at 0.5 s. The loop sends several frames when a long step has
    // passed more than one.
    while (_radar.Due(now - _radarStart)) {
        const std::string_view frame = _radar.NextFrame();
        ambient_post_radar_frame(_runtime, frame.data(), frame.size());
    }
}

bool Player::SetLocalTime() {
    if (_o.timeOfDay.empty() && !_o.timeScale) return true;
    double seconds = 0.0;
    try {
        // The parser's result is divided by 1000 to get seconds, so 43200000 becomes 43200, which
        // is noon. With only a scale given, the clock runs on from the runtime's present local
        // time.
        if (!_o.timeOfDay.empty())
            seconds = ambient::LocalClock::ParseTimeOfDay(_o.timeOfDay) / 1000.0;
        else if (ambient_get_local_time(_runtime, &seconds) != AMBIENT_OK)
            return Fail(ambient_last_error(_runtime));
    } catch (const std::exception& e) {
        return Fail(std::string("--time-of-day: ") + e.what());
    }
    // Pinned unless a scale runs it.
    if (ambient_set_local_time(_runtime, seconds, _o.timeScale.value_or(0.0)) != AMBIENT_OK)
        return Fail(ambient_last_error(_runtime));
    return true;
}

void Player::PostEnvironment(double now) {
    // Until a scene has loaded, nothing is read from the feed either, so the catch-up below finds
    // its place by time.
    if (!_environment || !_environmentLive) return;
    const auto post = [this](std::string_view record) {
        const std::string_view owner = ambient::EnvironmentFeed::OWNER;
        // The call takes a terminated string, which a string_view does not promise, hence the
        // copy.
        ambient_post_message(_runtime, std::string(owner).c_str(), "UpdateData", record.data(),
                             record.size());
    };
    // A newly loaded scene gets just the record that holds now. The ones already due are read past
    // without being posted, or the loop at the end would send the scene the whole backlog.
    if (std::exchange(_environmentCatchUp, false)) {
        const std::string_view current = _environment->RecordAt(now);
        if (!current.empty()) post(current);
        while (_environment->Due(now)) _environment->NextRecord();
    }
    while (_environment->Due(now)) post(_environment->NextRecord());
}

// Loads finish on a worker thread: let them, in frames that move no time and draw nothing.
bool Player::WaitForLoads() {
    if (!_loads.Waiting()) return true;
    if (_rendering) ambient_output_set_active(_runtime, 0);
    // Measured on the real clock, because scene time stands still in this loop.
    const auto giveUp = std::chrono::steady_clock::now() + LOAD_TIMEOUT;
    bool ok = true;
    while (_loads.Waiting()) {
        if (ambient_frame(_runtime, 0.0) != AMBIENT_OK) {
            ok = Fail(ambient_last_error(_runtime));
            break;
        }
        _loads.FrameRan();
        if (std::chrono::steady_clock::now() >= giveUp) {
            _console.Err("ambient-player: no answer to the load of scene " +
                         std::to_string(_loads.FirstPending()) + " after 60 s; going on without it");
            // Giving up is no failure: ok stays true and the run goes on.
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Reached after an error or a timeout as well, so the output does not stay switched off.
    if (_rendering) ambient_output_set_active(_runtime, 1);
    return ok;
}

// The lowest limit wins, and zero or less means no limit: an fps of 60 with no maximum and a
// runtime target of 30 gives 30. Step asks before every paced frame, so a changed target takes
// effect at once.
double Player::PacingRate() {
    double rate = _o.fps;
    if (_o.maxFps > 0) rate = std::min(rate, static_cast<double>(_o.maxFps));
    int target = 0;
    if (ambient_target_frame_rate(_runtime, &target) == AMBIENT_OK && target > 0)
        rate = std::min(rate, static_cast<double>(target));
    return rate;
}

// Runs one frame and returns whether to go on. False with _status 0 is a normal end; a failure
// sets _status to 1 first, and later calls then return at once.
bool Player::Step() {
    if (_status != 0) return false;
    const bool fixed = _simulated || _o.fixedStep;
    // With fixed steps the whole-number frame count decides, which no rounding can shift;
    // otherwise the elapsed time does.
    if (fixed ? _frame >= _frames : _time >= _o.seconds - 1e-9) return false;

    double dt = _frameDuration;
    if (!_simulated) {
        // Asleep until the frame's time comes; a late frame is not waited for.
        _pacedRate = PacingRate();
        _pacer.Wait(_pacedRate);
        const auto now = std::chrono::steady_clock::now();
        // The first frame has no predecessor to measure from and takes the nominal duration. After
        // a stall of 2 s, the step is cut to a third of a second.
        if (!_o.fixedStep && _frame > 0)
            dt = std::min(std::chrono::duration<double>(now - _lastFrame).count(), MAX_FRAME_SECONDS);
        _lastFrame = now;
        // The count starts over as long as a load is pending, so the pacing figure covers only
        // frames after the last load. It restarts at 1 because _paceFrom is the time of a frame
        // that already counts.
        if (_loads.Waiting() || _pacedFrames == 0) {
            _paceFrom = now;
            _pacedFrames = 1;
        } else {
            ++_pacedFrames;
        }
    }
    if (_watcher && _watcher->Changed()) Reload();
    Post(_time);
    // Waiting before time moves makes the written frames independent of how fast this machine
    // loads a scene.
    if (_simulated && !WaitForLoads()) {
        _status = 1;
        return false;
    }
    const auto before = std::chrono::steady_clock::now();
    if (ambient_frame(_runtime, dt) != AMBIENT_OK) {
        _status = 1;
        return Fail(ambient_last_error(_runtime));
    }
    _loads.FrameRan();
    if (_o.inspect) {
        // The first frame that has the object picks it; the author's own picks win afterwards.
        if (!_o.select.empty() && ambient_inspector_select(_runtime, _o.select.c_str()) == AMBIENT_OK)
            _o.select.clear();
        SaveInspectorEdits();
    }
    // A negative value means not measured yet. At least one script message must have gone out and
    // no load may be pending, so frames drawn while loading do not count.
    if (_rendering && _firstFrameMs < 0 && _next > 0 && !_loads.Waiting())
        _firstFrameMs = ambient::StartupTimeline::MillisecondsSinceProcessStart();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
    ambient_render_stats render{};
    render.size = sizeof render;
    if (!_rendering || ambient_output_stats(_runtime, &render) != AMBIENT_OK) {
        // Without figures from the output everything is zero, and the frame's whole time then
        // counts as time outside drawing.
        render = {};
        render.size = sizeof render;
    }
    const double drawing = render.milliseconds + render.gpu_wait_milliseconds + render.readback_milliseconds;
    // A frame of 12 ms with 7 ms of drawing adds 5 ms. The max keeps the result from going
    // negative when the drawing figures exceed the time measured here.
    _stats.Add(std::max(0.0, ms - drawing), render);
    if (_rendering && _sheet.Wants(_time, _frameDuration)) {
        // The first call has no buffer and only asks for the size; the second fills it. At 4 bytes
        // a pixel, 1920 by 1080 takes 8294400 bytes.
        int w = 0, h = 0;
        ambient_output_read_pixels(_runtime, nullptr, 0, &w, &h);
        _pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        if (ambient_output_read_pixels(_runtime, _pixels.data(), _pixels.size(), &w, &h) == AMBIENT_OK) {
            try {
                _sheet.Add(_pixels, w, h);
            } catch (const std::exception& e) {
                _status = 1;
                return Fail(e.what());
            }
        }
    }
    ++_frame;
    // The contact sheet above used the time at which this frame started; the snapshots below use
    // the time at which it ends. With fixed steps the time is multiplied out, not summed, so
    // rounding errors do not build up over a long run.
    _time = fixed ? static_cast<double>(_frame) * _frameDuration : _time + dt;
    if (!TakeSnapshots()) {
        _status = 1;
        return false;
    }
    if (_simulated) _console.Progress(_frame, _frames);
    if (!ambient_output_keep_running(_runtime)) return false;
    // Nothing more will happen: the run would only idle to its end.
    if (_loads.LastFailed() && !_loads.Waiting() && _next >= _script.Messages().size()) return false;
    return true;
}

void Player::SaveInspectorEdits() {
    size_t length = 0;
    // The first call only asks for the length; zero means there is nothing to save.
    if (ambient_take_inspector_save(_runtime, nullptr, 0, &length) != AMBIENT_OK || length == 0) return;
    // One byte more than the text, as room for a terminator, which the resize below cuts off
    // again.
    std::string text(length + 1, '\0');
    if (ambient_take_inspector_save(_runtime, text.data(), text.size(), &length) != AMBIENT_OK || length == 0)
        return;
    text.resize(length);
    if (!std::filesystem::is_directory(_o.package)) {
        _console.Err("ambient-player: Save writes into a package folder; " +
                     (_o.package.empty() ? std::string("no package") : _o.package) + " is not one");
        return;
    }
    // Text that does not parse and files that cannot be written both end in the catch, so a failed
    // save is reported and the run goes on. With --watch, the files written here also wake the
    // watcher, which leads to a reload.
    try {
        const ambient::SceneFileWriter::Result r =
            ambient::SceneFileWriter::Write(_o.package, nlohmann::ordered_json::parse(text));
        std::string files;
        for (const std::string& f : r.files) files += " " + f;
        _console.Err("ambient-player: saved " + std::to_string(r.written) + " field(s) into" +
                     (files.empty() ? std::string(" no file (nothing changed)") : files));
        for (const std::string& why : r.skipped) _console.Err("ambient-player: not saved: " + why);
    } catch (const std::exception& e) {
        _console.Err(std::string("ambient-player: Save failed: ") + e.what());
    }
}

// Checks the changed package first and posts a load only if it passes, so a half-finished edit
// does not replace the running scene.
void Player::Reload() {
    const std::string path = std::filesystem::absolute(_o.package).lexically_normal().string();
    if (ambient_check_package(_runtime, path.c_str()) != AMBIENT_OK) {
        const std::string problems = ambient_last_error(_runtime);
        _console.Err("ambient-player: " + path + " changed but does not load; the running scene stays:\n" +
                     problems);
        if (_log.is_open()) {
            std::lock_guard lock(_logMutex);
            _log << "error: reload of " << path << " failed, the running scene stays: " << problems << '\n';
            _log.flush();
        }
        // On screen too, so an author looking at the window sees why the edit did not land.
        const std::string status = path + " does not load; the running scene stays:\n" + problems;
        ambient_set_status_text(_runtime, status.data(), status.size());
        return;
    }
    // Takes down the message that an earlier failed reload may have left on screen.
    ambient_set_status_text(_runtime, nullptr, 0);
    _console.Err("ambient-player: " + path + " changed; reloading");
    // The reloaded scene will report a radar start of its own. With an owner live now, that report
    // must not send the feed back to its beginning.
    _keepRadarFeed = _radarOwnerLive;
    const std::string arg = HostScript::SceneDataJson(_o.sceneId, path);
    // This load does not go through Post, so the tracker has to be told of it here.
    _loads.Posted(HostScript::BRIDGE_TARGET, "LoadScene", arg);
    ambient_post_message(_runtime, std::string(HostScript::BRIDGE_TARGET).c_str(), "LoadScene", arg.data(),
                         arg.size());
}

bool Player::TakeSnapshots() {
    // Writes each snapshot at the end of the first frame that reaches its time: at 30 fps, one set
    // for 0.05 s is taken at 0.067 s. Several that fall due in the same frame are all written.
    for (; _nextSnapshot < _snapshots.size() && _snapshots[_nextSnapshot].first <= _time + 1e-9;
         ++_nextSnapshot) {
        const std::string& path = _snapshots[_nextSnapshot].second;
        size_t length = 0;
        if (ambient_scene_snapshot(_runtime, nullptr, 0, &length) != AMBIENT_OK)
            return Fail(ambient_last_error(_runtime));
        std::string json(length + 1, '\0');
        if (ambient_scene_snapshot(_runtime, json.data(), json.size(), &length) != AMBIENT_OK)
            return Fail(ambient_last_error(_runtime));
        json.resize(length);
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file << json << '\n';
        // One check covers opening and writing, since a stream that did not open fails its writes
        // too.
        if (!file) return Fail("cannot write --snapshot " + path);
    }
    return true;
}

int Player::Finish() {
    _console.EndProgress();
    // The output belongs to the runtime, so it has to be finished before the runtime is destroyed
    // below.
    if (_rendering && !_o.out.empty() && _status == 0 && ambient_output_finish(_runtime) != AMBIENT_OK) {
        Fail(ambient_last_error(_runtime));
        _status = 1;
    }
    ambient_runtime_destroy(_runtime);
    // Cleared so that the destructor does not destroy the same runtime again.
    _runtime = nullptr;
    if (_status == 0 && !_o.contactSheet.empty()) {
        try {
            _sheet.Write(_o.contactSheet);
        } catch (const std::exception& e) {
            Fail(e.what());
            _status = 1;
        }
    }
    // The list is sorted, so _nextSnapshot stands at the earliest one not taken. A requested
    // snapshot that was never written makes the run fail.
    if (_status == 0 && _nextSnapshot < _snapshots.size()) {
        char text[160];
        std::snprintf(text, sizeof text, "the run ended at %g s, before the snapshot at %g s (", _time,
                      _snapshots[_nextSnapshot].first);
        // The path is joined on as a string and not printed into the fixed buffer, so a long one
        // is not cut.
        Fail(text + _snapshots[_nextSnapshot].second + ")");
        _status = 1;
    }
    if (_o.stats) _console.Out("stats: " + _stats.Summary());
    if (_o.stats && _firstFrameMs >= 0) {
        char line[96];
        std::snprintf(line, sizeof line, "stats: first frame of the scene %.0f ms after process start",
                      _firstFrameMs);
        _console.Out(line);
        size_t length = 0;
        if (ambient_startup_timeline(nullptr, 0, &length) == AMBIENT_OK && length > 0) {
            std::string phases(length + 1, '\0');
            ambient_startup_timeline(phases.data(), phases.size(), &length);
            // Should the second call report a longer text than the first, the min keeps the length
            // within what the buffer holds.
            phases.resize(std::min(length, phases.size() - 1));
            _console.Out("stats: start-up: " + phases);
        }
    }
    // A rate needs at least two frames, since it is taken from the intervals between them.
    if (!_simulated && _frame > 1) {
        // From the last load on where frames ran after it; a run spent loading counts whole.
        const bool sinceLoad = _pacedFrames > 1;
        const long long frames = sinceLoad ? _pacedFrames : _frame;
        // _lastFrame is when the last frame began, so N frames counted from the last load span N -
        // 1 intervals: 301 frames over 10 s are 30 fps.
        const double wall =
            std::chrono::duration<double>(_lastFrame - (sinceLoad ? _paceFrom : _start)).count();
        char line[200];
        std::snprintf(line, sizeof line, "pacing: %lld frames in %.2f s%s, %.2f fps (held to %g fps)", frames,
                      wall, sinceLoad ? " since the last load" : "",
                      wall > 0 ? static_cast<double>(frames - 1) / wall : 0.0, _pacedRate);
        _console.Out(line);
    }
    if (WritesFiles() && _status == 0) {
        std::string files;
        auto add = [&](const std::string& path) { files += (files.empty() ? "" : ", ") + path; };
        if (!_o.out.empty()) add(_o.out);
        if (!_o.contactSheet.empty()) add(_o.contactSheet);
        // Lists only the snapshots that were written, which are those before _nextSnapshot.
        for (size_t i = 0; i < _nextSnapshot; ++i) add(_snapshots[i].second);
        char line[160];
        std::snprintf(line, sizeof line, "summary: %lld frames, %.1f s at %g fps, rendered in %.1f s", _frame,
                      _time, _o.fps,
                      std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count());
        _console.Out("summary: wrote " + files);
        _console.Out(line);
        std::string callbacks;
        for (const auto& [name, count] : _callbacks)
            callbacks += (callbacks.empty() ? "" : ", ") + name + " " + std::to_string(count);
        _console.Out("summary: host callbacks: " + (callbacks.empty() ? std::string("none") : callbacks));
    }
    // Status 2 marks a run that itself went through but had a load fail. A failure of the run
    // keeps its 1.
    if (_status == 0 && _loads.Failed()) _status = 2;
    return _status;
}
