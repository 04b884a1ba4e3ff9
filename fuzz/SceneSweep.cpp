// ambient-sweep PACKAGE [-j N] [--frames N] [--only TEXT] [--list]: every number (or those whose entry and
// pointer contain TEXT) of the package's scenes, templates, controllers and
// records (SceneValues) set in turn to each of 0, 1e-30, -1, 1e9, 3e38 and -3e38, the package
// loaded and run under the simulated walk in a child process of its own. Prints the fields whose
// run crashed, hung (a frame over 1 s, or the whole run over 60 s) or put a NaN in a transform, and
// exits 1 if there was any. --distinct sweeps one number of each kind: a number of the same component
// type at the same place in another object, child, list item or curve key (a thousand tiles, each
// with its transform and fields) counts once, by its first instance. --list prints the numbers with
// their index (a scene-values input's first two bytes, little-endian, modulo the count) and runs
// nothing.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "app/capi/AmbientModules.h"
#include "engine/core/Log.h"
#include "fuzz/SceneValues.h"

namespace {

constexpr double VALUES[] = {0, 1e-30, -1, 1e9, 3e38, -3e38};
constexpr int RUN_SECONDS = 60;
enum Exit { OK = 0, NAN_FOUND = 10, SLOW = 11, NOT_LOADED = 12 };

struct Child {
    size_t field;
    double value;
    std::chrono::steady_clock::time_point start;
};

}  // namespace

int main(int argc, char** argv) {
    using namespace ambient;
    std::string package;
    int jobs = 3, frames = 300;
    std::string only;  // a part of the entry and pointer of the fields to sweep
    bool distinct = false;
    bool list = false;
    bool bad = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-j" && i + 1 < argc)
            jobs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--only" && i + 1 < argc)
            only = argv[++i];
        else if (a == "--list")
            list = true;
        else if (a == "--distinct")
            distinct = true;
        else if (a == "--frames" && i + 1 < argc)
            frames = std::max(1, std::atoi(argv[++i]));
        else if (a.starts_with("-") || !package.empty())
            bad = true;  // an unknown option (e.g. "-j4" for "-j 4") would otherwise be taken for the package
        else
            package = a;
    }
    if (package.empty() || bad) {
        std::fprintf(
            stderr, "usage: ambient-sweep PACKAGE [-j N] [--frames N] [--only TEXT] [--distinct] [--list]\n");
        return 2;
    }
    Log::SetStderrEnabled(false);
    RegisterAllModules();
    std::optional<fuzz::SceneValues> read;
    try {
        read.emplace(package);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ambient-sweep: %s\n", e.what());
        return 2;
    }
    const fuzz::SceneValues& values = *read;
    const auto& fields = values.Fields();
    if (list) {
        for (size_t i = 0; i < fields.size(); ++i)
            std::printf("%zu %s %s\n", i, fields[i].entry.c_str(), fields[i].pointer.c_str());
        return 0;
    }
    std::printf("%s: %zu numeric fields x %zu values\n", package.c_str(), fields.size(), std::size(VALUES));
    std::vector<bool> swept(fields.size(), true);
    if (distinct) {
        // An index followed by a name: an object, child, list item or curve key, not a vector's axis.
        const std::regex instance("/[0-9]+(?=/[^0-9/])");
        std::set<std::string> kinds;
        size_t kept = 0;
        for (size_t i = 0; i < fields.size(); ++i) {
            swept[i] = kinds
                           .insert(fields[i].entry + " " + fields[i].type + " " +
                                   std::regex_replace(fields[i].pointer, instance, "/#"))
                           .second;
            kept += swept[i];
        }
        std::printf("distinct: %zu numeric fields x %zu values\n", kept, std::size(VALUES));
    }
    std::fflush(stdout);  // before the children copy the buffer
    // The package as it is must load and run, or every run below would only measure its refusal.
    {
        const pid_t pid = ::fork();
        if (pid == 0) {
            Log::SetStderrEnabled(std::getenv("AMBIENT_SWEEP_LOG") != nullptr);
            const std::string scratch = fmt::format("/tmp/ambient-sweep-{}.ambpkg", ::getpid());
            const auto o = fuzz::SceneValues::Run(values.Build({}), scratch, frames, 1.0);
            std::remove(scratch.c_str());
            std::printf("unchanged: %s, %d frames, slowest %.1f ms%s\n", o.loaded ? "loaded" : "NOT LOADED",
                        o.frames, o.slowestFrame * 1e3, o.nan.empty() ? "" : (", NaN in " + o.nan).c_str());
            std::fflush(stdout);
            ::_exit(o.loaded && o.nan.empty() && o.slowestFrame <= 1.0 ? OK : NOT_LOADED);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != OK) return 2;
    }
    std::fflush(stdout);

    std::map<pid_t, Child> running;
    std::vector<std::string> faults;
    size_t next = 0, done = 0, notLoaded = 0;
    const size_t total = fields.size() * std::size(VALUES);
    const auto describe = [&](const Child& c) {
        return fmt::format("{} {} = {:g}", fields[c.field].entry, fields[c.field].pointer, c.value);
    };
    while (done < total) {
        while (running.size() < static_cast<size_t>(jobs) && next < total) {
            const size_t field = next / std::size(VALUES);
            const double value = VALUES[next % std::size(VALUES)];
            ++next;
            if (!swept[field] || (!only.empty() && (fields[field].entry + fields[field].pointer).find(only) ==
                                                       std::string::npos)) {
                ++done;
                continue;
            }
            const pid_t pid = ::fork();
            if (pid == 0) {
                const std::string scratch = fmt::format("/tmp/ambient-sweep-{}.ambpkg", ::getpid());
                const auto o = fuzz::SceneValues::Run(values.Build({{field, value}}), scratch, frames, 1.0);
                std::remove(scratch.c_str());
                if (!o.nan.empty()) {
                    std::printf("  NaN in %s\n", o.nan.c_str());
                    std::fflush(stdout);
                    ::_exit(NAN_FOUND);
                }
                ::_exit(!o.loaded ? NOT_LOADED : o.slowestFrame > 1.0 ? SLOW : OK);
            }
            running[pid] = {field, value, std::chrono::steady_clock::now()};
        }
        int status = 0;
        const pid_t pid = ::waitpid(-1, &status, WNOHANG);
        if (pid <= 0) {
            const auto now = std::chrono::steady_clock::now();
            for (auto& [p, c] : running)
                if (now - c.start > std::chrono::seconds(RUN_SECONDS)) ::kill(p, SIGKILL);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        const Child c = running.at(pid);
        running.erase(pid);
        if (++done % 1000 == 0) {
            std::printf("%zu of %zu runs\n", done, total);
            std::fflush(stdout);
        }
        std::string fault;
        if (WIFSIGNALED(status))
            fault =
                WTERMSIG(status) == SIGKILL ? "hang" : fmt::format("crash ({})", strsignal(WTERMSIG(status)));
        else if (WEXITSTATUS(status) == NAN_FOUND)
            fault = "NaN";
        else if (WEXITSTATUS(status) == SLOW)
            fault = "hang (a frame over 1 s)";
        else if (WEXITSTATUS(status) == NOT_LOADED)
            ++notLoaded;
        else if (WEXITSTATUS(status) != OK)
            fault = fmt::format("crash (exit {})", WEXITSTATUS(status));
        if (!fault.empty()) {
            faults.push_back(fault + ": " + describe(c));
            std::printf("%s\n", faults.back().c_str());
            std::fflush(stdout);
        }
    }
    std::printf("%zu runs, %zu faults, %zu refused by the loader\n", total, faults.size(), notLoaded);
    return faults.empty() ? 0 : 1;
}
