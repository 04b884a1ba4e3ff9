// How long the koi pond takes from process start to its first 1080p frame: each iteration starts the
// player as a process of its own and reads the time it reports (--stats), with Mesa's shader cache
// in a folder of its own (MESA_SHADER_CACHE_DIR): empty for a cold start, filled by two earlier runs
// for a warm one. The baseline is the start without the draw-state warm-up (warmup:0), in the same
// run. The counters are phases of the start-up timeline, in milliseconds after process start.
//
// Each start is one iteration of its own repetition, so run with
//   --benchmark_enable_random_interleaving=true
// to spread the machine's load over the cases, and read the medians.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Start {
    double firstFrame = -1;                // "first frame of the scene ... ms after process start"
    std::map<std::string, double> phases;  // the start-up timeline
};

std::optional<double> NumberBefore(std::string_view text, size_t end) {
    size_t begin = end;
    while (begin > 0 && text[begin - 1] >= '0' && text[begin - 1] <= '9') --begin;
    double value = 0;
    if (begin == end || std::from_chars(text.data() + begin, text.data() + end, value).ec != std::errc())
        return std::nullopt;
    return value;
}

Start Parse(const std::string& out) {
    Start s;
    const std::string first = "first frame of the scene ";
    if (size_t at = out.find(first); at != std::string::npos) {
        const size_t end = out.find(" ms", at + first.size());
        if (end != std::string::npos)
            if (auto v = NumberBefore(out, end)) s.firstFrame = *v;
    }
    const std::string timeline = "start-up: ";
    const size_t at = out.find(timeline);
    if (at == std::string::npos) return s;
    const std::string_view line =
        std::string_view(out).substr(at + timeline.size(), out.find('\n', at) - at - timeline.size());
    size_t pos = 0;
    while (pos < line.size()) {
        size_t comma = line.find(", ", pos);
        if (comma == std::string_view::npos) comma = line.size();
        const std::string_view phase = line.substr(pos, comma - pos);  // "scene created 130 ms"
        const size_t number = phase.rfind(' ', phase.size() - 4);
        if (phase.size() > 3 && phase.substr(phase.size() - 3) == " ms" && number != std::string_view::npos)
            if (auto v = NumberBefore(phase, phase.size() - 3))
                s.phases[std::string(phase.substr(0, number))] = *v;
        pos = comma + 2;
    }
    return s;
}

// The player, run to its first frames with the shader cache in `cache`; its standard output.
std::string RunPlayer(const fs::path& cache, int warmupThreads) {
    const std::string png =
        (fs::temp_directory_path() / ("bench_startup_" + std::to_string(getpid()) + ".png"));
    std::vector<std::string> args = {AMBIENT_PLAYER,
                                     "run",
                                     "--package",
                                     KOI_PACKAGE,
                                     "--radar",
                                     "sim:walk",
                                     "--seconds",
                                     "0.1",
                                     "--fps",
                                     "30",
                                     "--seed",
                                     "1",
                                     "--size",
                                     "1920x1080",
                                     "--out",
                                     png,
                                     "--stats",
                                     "--warmup-threads",
                                     std::to_string(warmupThreads)};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).rfind("MESA_SHADER_CACHE_DIR=", 0) != 0) env.emplace_back(*e);
    env.push_back("MESA_SHADER_CACHE_DIR=" + cache.string());
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0, 0);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    std::string out;
    char buffer[4096];
    for (ssize_t n; spawned == 0 && (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, n);
    close(pipeFds[0]);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(std::string("the player failed: ") + AMBIENT_PLAYER);
    fs::remove(png);
    return out;
}

fs::path FreshFolder(const char* what) {
    char name[] = "/tmp/bench_startup_XXXXXX";
    if (!mkdtemp(name)) throw std::runtime_error(std::string("no folder for ") + what);
    return name;
}

// One warm cache per warm-up setting, filled once per process and removed at exit.
const fs::path& WarmCache(int warmupThreads) {
    struct Caches {
        std::map<int, fs::path> folders;
        ~Caches() {
            std::error_code ec;
            for (auto& [threads, folder] : folders) fs::remove_all(folder, ec);
        }
    };
    static Caches caches;
    auto it = caches.folders.find(warmupThreads);
    if (it != caches.folders.end()) return it->second;
    fs::path folder = FreshFolder("the warm shader cache");
    RunPlayer(folder, warmupThreads);
    RunPlayer(folder, warmupThreads);
    return caches.folders.emplace(warmupThreads, std::move(folder)).first->second;
}

void BM_Startup(benchmark::State& state) {
    const bool cold = state.range(0) != 0;
    const int threads = static_cast<int>(state.range(1));
    std::map<std::string, double> sums;
    try {
        for (auto _ : state) {
            const fs::path cache = cold ? FreshFolder("a cold shader cache") : WarmCache(threads);
            const Start s = Parse(RunPlayer(cache, threads));
            if (cold) fs::remove_all(cache);
            if (s.firstFrame < 0) {
                state.SkipWithError("the player reported no first frame");
                return;
            }
            state.SetIterationTime(s.firstFrame / 1000.0);
            for (const auto& [phase, ms] : s.phases) sums[phase] += ms;
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    for (const char* phase :
         {"EGL up", "scene created", "materials warmed ahead", "draw states warmed", "first frame drawn"})
        if (auto it = sums.find(phase); it != sums.end())
            state.counters[phase] = benchmark::Counter(it->second / static_cast<double>(state.iterations()));
}

}  // namespace

// cold: 1 an empty shader cache, 0 a warm one; warmup: --warmup-threads.
BENCHMARK(BM_Startup)
    ->Name("Startup/Koi/1920x1080")
    ->ArgNames({"cold", "warmup"})
    ->ArgsProduct({{1}, {0, 4, 8, 12}})
    ->ArgsProduct({{0}, {0, 8}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(7)
    ->ComputeStatistics("min",
                        [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
