#pragma once
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ambient/host.h"
#include "app/ambient-player/ContactSheet.h"
#include "app/ambient-player/FrameStats.h"
#include "app/ambient-player/HostScript.h"
#include "app/ambient-player/LoadTracker.h"
#include "app/ambient-player/PackageWatcher.h"
#include "app/ambient-player/PlayerRadar.h"
#include "engine/core/FramePacer.h"
#include "scenes/painting/sim/EnvironmentFeed.h"

class Console;

// Threads of the draw-state warm-up unless told otherwise: the hardware's, at most 8 (on a busy
// machine more only contend for its cores). With the driver's shader cache warm the warm-up stops
// after one draw, so it costs a warm start next to nothing and saves a cold one half its time.
inline int DefaultWarmupThreads() {
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

struct PlayerOptions {
    std::string package, script, log, radar, size = "1920x1080", out, contactSheet, select;
    std::string env, timeOfDay;          // environment records; "HH:MM[:SS]" pins the local clock
    std::optional<double> timeScale;     // local-clock seconds per second of the run
    std::vector<std::string> snapshots;  // "T:FILE.json"
    long long sceneId = 1;
    double seconds = 10.0, fps = 60.0;
    int maxFps = 0;                              // 0: paced at fps (and at the scene's own target, if lower)
    int warmupThreads = DefaultWarmupThreads();  // 0: no warm-up of draw states on other threads
    bool overlay = false, inspect = false;
    bool window = false, fixedStep = false, stats = false, contactRows = false, watch = false;
    int contactFrames = 6, contactScale = 1;
    std::optional<std::uint32_t> seed;
};

// A native host of the runtime, driven through the C API: it posts the script's messages and the
// radar frames on time, runs frames, renders and writes what was asked for, and prints every
// callback as host: METHOD("ARG").
//
// Writing files, frames follow the simulated clock (exact frame durations; a load is waited for
// in frames that move no time), so a run renders as fast as the machine can and, with a seed, comes
// out the same each time. In a window or headless, the clock follows the wall clock as on the TV
// (or, with fixedStep, advances one frame duration per frame at the frame rate). Watching a folder,
// the clock follows the wall clock too, so edits land in a running scene.
class Player {
public:
    Player(PlayerOptions options, Console& console);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Reads the script, opens the radar and the output files' places, creates the runtime and its
    // output. False, with the reason printed, when the run cannot start.
    bool Open();
    // One frame. False once the run is over: its length reached, the window closed, a failure, or
    // a load that failed with nothing left in the script.
    bool Step();
    // Frames per second the window (or headless real-time run) is held to: --fps, lowered by
    // --max-fps and by the frame rate the scene asks for.
    double PacingRate();
    // Completes the files and prints the summary; the exit status (0, 1 for a failure, 2 when a
    // load the player requested failed).
    int Finish();

private:
    static void OnHostCallback(void* user, const char* method, const char* text, size_t len);
    static void OnLogLine(void* user, ambient_log_level level, const char* line, size_t len);

    bool Fail(const std::string& message);
    bool SetLocalTime();
    void PostEnvironment(double now);
    bool CheckOutputs();
    void Post(double now);
    void Apply(const ScriptMessage& m);
    bool WaitForLoads();
    bool TakeSnapshots();
    void WriteSnapshot(const std::string& path);
    bool WritesFiles() const;
    // The watched folder changed: reload its scene as the host would, if it still loads.
    void Reload();
    // Writes the inspector's edits into the package folder once its Save was pressed.
    void SaveInspectorEdits();

    PlayerOptions _o;
    Console& _console;
    HostScript _script;
    PlayerRadar _radar;
    std::optional<ambient::EnvironmentFeed> _environment;
    // Records go to the environment owner once a scene has loaded (there is none before); a newly
    // loaded scene first gets the record that holds at that time.
    bool _environmentLive = false, _environmentCatchUp = false;
    LoadTracker _loads;
    ContactSheet _sheet;
    FrameStats _stats;
    ambient_runtime* _runtime = nullptr;
    std::mutex _logMutex;
    std::ofstream _log;
    std::vector<std::pair<double, std::string>> _snapshots;  // in time order
    size_t _nextSnapshot = 0;
    std::vector<std::pair<std::string, int>> _callbacks;  // by method, in order of first arrival
    std::vector<std::uint8_t> _pixels;

    int _width = 0, _height = 0;
    bool _rendering = false, _simulated = false;
    double _frameDuration = 0.0, _time = 0.0, _radarStart = 0.0;
    double _firstFrameMs = -1;  // the first frame drawn after the start's loads, from process start
    long long _frame = 0, _frames = 0;
    size_t _next = 0;
    int _status = 0;
    bool _radarOwnerLive = false, _radarOwnerStarted = false;
    std::unique_ptr<PackageWatcher> _watcher;
    // A reload's radar owner takes the feed where it is instead of from its start.
    bool _keepRadarFeed = false;
    std::chrono::steady_clock::time_point _start, _lastFrame;
    ambient::FramePacer _pacer;
    double _pacedRate = 0.0;
    // Frames since the last load was answered (a load stalls the frame it finishes in).
    std::chrono::steady_clock::time_point _paceFrom;
    long long _pacedFrames = 0;
};
