/*
 * Runs a package in a child process and turns what the child prints into a list of problems. Run
 * starts the child with its standard output on a pipe and reads a line protocol from it; RunChild
 * is the other end, which loads the package, plays frames and prints a line before each step.
 * Since a step is announced before it starts, the last line read tells where a crash or a hang
 * happened. Both ends share the line prefixes, so a change to one must suit the other.
 */
#include "app/ambient-pack/PackageDryRun.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string_view>
#include <thread>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/data/JsonMapper.h"
#include "engine/scene/Runtime.h"
#include "host/AmbientApp.h"
#include "host/SceneData.h"
#include "host/facade/AmbientCallbackInterface.h"
#include "radar/sim/RadarFeed.h"

extern char** environ;

namespace ambient {

namespace {

// Lines between the two processes.
constexpr std::string_view LOADING = "loading ", SCENE = "scene ", FRAME = "frame ", PROBLEM = "problem ",
                           DONE = "done";
constexpr double FRAME_SECONDS = 1.0 / 60.0;
// The package loads on a worker thread; frames run meanwhile like the host's.
constexpr double LOAD_LIMIT_SECONDS = 60.0;
constexpr size_t MAX_PROBLEMS = 10;

// Newlines inside the text become spaces because Run splits the stream at newlines, and the rest
// of a two-line log message would match no prefix there. The flush puts the line in the pipe
// before the next step starts; text still buffered would be lost in a crash.
void Say(std::string_view kind, std::string_view text = {}) {
    std::string line(kind);
    line += text;
    for (char& c : line)
        if (c == '\n') c = ' ';
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

struct LoadOutcome : IHostConnection {
    bool loaded = false, failed = false;
    void Call(std::string_view method, std::string_view) override {
        if (method == "onUnitySceneLoadedSuccessfully") loaded = true;
        if (method == "onUnitySceneLoadingFailure") failed = true;
    }
};

// Signal 11 gives "signal 11 (SIGSEGV)" on Linux; a number without an abbreviation gives just the
// number.
std::string SignalName(int signal) {
    const char* name = sigabbrev_np(signal);
    return name ? fmt::format("signal {} (SIG{})", signal, name) : fmt::format("signal {}", signal);
}

}  // namespace

// Warnings and errors logged from any thread, kept until the run looks at them.
class LogWatch {
public:
    LogWatch()
        : _sink(Log::AddSink([this](LogLevel level, std::string_view message, std::uint64_t) {
              if (level == LogLevel::Info) return;
              std::lock_guard lock(_mutex);
              _lines.push_back({level, std::string(message)});
          })) {}
    // The sink captures this object's address, so it has to go before the object does; for the
    // same reason the class cannot be copied.
    ~LogWatch() { Log::RemoveSink(_sink); }
    LogWatch(const LogWatch&) = delete;
    LogWatch& operator=(const LogWatch&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    // Swaps the buffer for an empty one under the lock, so a line is handed out once and the
    // caller can work on the result while other threads go on logging.
    std::vector<Line> Take() {
        std::lock_guard lock(_mutex);
        return std::exchange(_lines, {});
    }

private:
    std::mutex _mutex;
    std::vector<Line> _lines;
    // Declared last on purpose: members are initialised in this order, so the mutex and the buffer
    // exist before another thread can log into the sink.
    Log::SinkId _sink;
};

int PackageDryRun::RunChild(const std::string& file, int frames) {
    Log::SetStderrEnabled(false);
    LogWatch log;
    LoadOutcome outcome;
    // Declared after the log and the outcome, so it is destroyed before them and they outlive
    // whatever it still reports while shutting down.
    AmbientApp app(&outcome);
    app.PostMessage(std::string(AmbientApp::UNITY_SHIM_OBJECT_NAME), "LoadScene", ToJson(SceneData{1, file}));
    std::vector<LogWatch::Line> loadLines;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(LOAD_LIMIT_SECONDS);
    // Every pass prints a line, so a slow load that keeps its frames running is not taken for a
    // hang by Run; the time limit here bounds it instead. Only a frame that itself blocks goes
    // silent.
    for (int i = 1; !outcome.loaded && !outcome.failed; ++i) {
        if (std::chrono::steady_clock::now() > end) {
            Say(PROBLEM, fmt::format("the load did not finish within {} s", LOAD_LIMIT_SECONDS));
            Say(DONE);
            return 1;
        }
        Say(LOADING, std::to_string(i));
        app.Frame(FRAME_SECONDS);
        // Collected rather than judged at once: after a refusal warnings are printed too, after a
        // success only the errors count.
        for (LogWatch::Line& l : log.Take()) loadLines.push_back(std::move(l));
        if (!outcome.loaded && !outcome.failed) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (outcome.failed) {
        // The loader's warnings say why.
        Say(PROBLEM, "the loader refuses it");
        for (const LogWatch::Line& l : loadLines) Say(PROBLEM, l.text);
        Say(DONE);
        return 1;
    }
    Scene* scene = app.GetRuntime().ActiveScene();
    // Has to come before the first frame line, since Run puts this path into the text of each
    // frame stage.
    Say(SCENE, scene ? scene->Path() : std::string());

    // A hook failing is logged as an error and the frame goes on; for a check it is a failure all the
    // same. Warnings are not: a scene without a radar owner drops the simulated frames with one.
    std::vector<std::string> problems;
    std::set<std::string, std::less<>> seen;
    // The insert comes last in the condition, so only errors that will be kept enter the set. It
    // copies the text, which leaves the original free to be moved. An error logged in each of 600
    // frames is thus reported once, and at most ten different ones are.
    const auto keep = [&](std::vector<LogWatch::Line> lines) {
        for (LogWatch::Line& l : lines)
            if (l.level == LogLevel::Error && problems.size() < MAX_PROBLEMS && seen.insert(l.text).second)
                problems.push_back(std::move(l.text));
    };
    keep(std::move(loadLines));
    RadarFeed feed = RadarFeed::Open("sim:walk");
    // Frame k stands for simulated time (k - 1) / 60: frame 1 gets the radar frames due at 0 s,
    // frame 61 those due at 1 s. They are posted before the frame that should see them.
    for (int k = 1; k <= frames; ++k) {
        Say(FRAME, std::to_string(k));
        while (feed.Due((k - 1) * FRAME_SECONDS)) app.PostRadarFrame(std::string(feed.NextFrame()));
        app.Frame(FRAME_SECONDS);
        keep(log.Take());
    }
    for (const std::string& p : problems) Say(PROBLEM, p);
    Say(DONE);
    return problems.empty() ? 0 : 1;
}

std::vector<std::string> PackageDryRun::Run(const std::string& file, const Options& options) {
    std::vector<std::string> problems;
    const auto problem = [&](const std::string& what) { problems.push_back(file + ": dry run: " + what); };

    int out[2];
    if (::pipe(out) != 0) {
        problem(std::string("cannot start: ") + std::strerror(errno));
        return problems;
    }
    std::vector<std::string> args = options.childCommand;
    args.insert(args.end(), {file, "--frames", std::to_string(options.frames)});
    std::vector<char*> argv;
    // These pointers lead into the strings of args, so args must not change from here until the
    // spawn.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in this order in the child: the pipe's write end becomes standard output
    // first, then both original descriptors can be closed.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        problem(std::string("cannot start: ") + std::strerror(spawned));
        return problems;
    }

    // Where the child was when it last reported: the stage a crash or a hang happened in.
    std::string stage = "while starting";
    std::string scene;
    bool done = false, stalled = false;
    std::string pending;
    // Ends at end of file, which comes once the child's write end is gone; the parent's own copy
    // had to be closed before, or the read would never see it.
    for (;;) {
        pollfd p{out[0], POLLIN, 0};
        // The wait starts anew after every read, so the limit measures silence and not the whole
        // run: 20.0 becomes 20000 ms without any output.
        const int ready = ::poll(&p, 1, int(options.stallSeconds * 1000));
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) {
            stalled = true;
            ::kill(child, SIGKILL);
            break;
        }
        char buffer[4096];
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        pending.append(buffer, size_t(n));
        // A read can stop in the middle of a line; the remainder stays in pending until its
        // newline arrives, so "frame 1" followed by "2\n" is read as frame 12. The view is used
        // only before the erase that invalidates it.
        for (size_t eol; (eol = pending.find('\n')) != std::string::npos; pending.erase(0, eol + 1)) {
            const std::string_view line(pending.data(), eol);
            if (line.starts_with(LOADING))
                stage = "while loading";
            else if (line.starts_with(SCENE))
                scene = line.substr(SCENE.size());
            else if (line.starts_with(FRAME))
                stage = fmt::format("in frame {} of {}", line.substr(FRAME.size()), scene);
            else if (line.starts_with(PROBLEM))
                problem(std::string(line.substr(PROBLEM.size())));
            else if (line == DONE)
                done = true;
        }
    }
    ::close(out[0]);
    int status = 0;
    // Needed after a kill as well, since it reaps the child and fills in the status examined
    // below.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The order matters: a stalled child was killed here and would otherwise be reported as
    // crashing with SIGKILL. Leaving without the "done" line counts as a crash even with exit
    // status 0. The last case covers a child that finished and failed without naming a problem.
    if (stalled)
        problem(fmt::format("hangs {}: no progress for {} s", stage, options.stallSeconds));
    else if (WIFSIGNALED(status))
        problem(fmt::format("crashed {} with {}", stage, SignalName(WTERMSIG(status))));
    else if (!done)
        problem(
            fmt::format("crashed {} (exit status {})", stage, WIFEXITED(status) ? WEXITSTATUS(status) : -1));
    else if (WEXITSTATUS(status) != 0 && problems.empty())
        problem(fmt::format("failed (exit status {})", WEXITSTATUS(status)));
    return problems;
}

}  // namespace ambient
