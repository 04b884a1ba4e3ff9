// ambient-player: runs the runtime as a native host through the C API.
//
//   ambient-player run (--package FILE [--scene-id N] | --script FILE) [--seconds S] [--fps F] [--log FILE]
//                      [--radar sim:SCENARIO|FILE.json|pointer] [--size WxH] [--out FILE.mp4|FILE.png|DIR/]
//                      [--window [--fixed-step]] [--max-fps N] [--overlay] [--inspect] [--stats] [--seed N]
//                      [--snapshot T:FILE.json]... [--env sim:day|FILE.jsonl]
//                      [--time-of-day HH:MM[:SS]] [--time-scale N]
//                      [--contact-sheet FILE.png [--contact-frames N] [--contact-rows] [--contact-scale K]]
//   ambient-player record --radar sim:SCENARIO --seconds S -o FILE.json
//   ambient-player probe --radar FILE.json|sim:SCENARIO --seconds S [--fps F]
//   ambient-player env-record --env sim:SCENARIO [--seconds S] -o FILE.jsonl
//
// Every callback the runtime sends is printed as host: METHOD("ARG"). The exit status is 2 when a
// load the player requested failed, or for a usage error. Without --out or --window nothing is
// rendered.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <string>

#include "app/ambient-player/Console.h"
#include "app/ambient-player/Player.h"
#include "app/ambient-player/PlayerRadar.h"
#include "app/cli/ParseCommandLine.h"
#include "radar/sim/RadarProbe.h"
#include "radar/sim/RadarRecording.h"
#include "scenes/painting/sim/EnvironmentRecording.h"

namespace {

// The scenario a "sim:NAME" source names; empty for other sources.
std::string_view SimulatorName(const std::string& source) {
    // The result points into the source string, which must outlive it. "sim:walk" gives "walk".
    constexpr std::string_view SIM = "sim:";
    return std::string_view(source).starts_with(SIM) ? std::string_view(source).substr(SIM.size())
                                                     : std::string_view();
}

// Runs a tool's work: 0, or 1 with the reason printed when it fails.
template <class Work>
int RunTool(Work&& work) {
    // The reason goes to stderr, which keeps it out of what a tool such as the probe prints to
    // stdout.
    try {
        work();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ambient-player: %s\n", e.what());
        return 1;
    }
    return 0;
}

// Settles the scenario before the output path is used, so a wrong name leaves the file untouched.
// A recording file is refused as a source here, since it has no "sim:" prefix to give a scenario
// name.
int Record(const std::string& source, double seconds, const std::string& path) {
    const auto scenario = ambient::RadarScenario::FromName(SimulatorName(source));
    if (!scenario) {
        std::fprintf(
            stderr,
            "ambient-player: record wants --radar sim:SCENARIO (empty, walk, approach, still, crowd)\n");
        return 1;
    }
    // Capturing by reference holds because RunTool calls the work before it returns.
    return RunTool([&] { ambient::RadarRecording::WriteScenario(*scenario, seconds, path); });
}

// Works as Record does, but takes the names in its message from the scenario class, so a scenario
// added there needs no edit here.
int RecordEnvironment(const std::string& source, double seconds, const std::string& path) {
    const auto scenario = ambient::EnvironmentScenario::FromName(SimulatorName(source));
    if (!scenario) {
        std::fprintf(stderr, "ambient-player: env-record wants --env sim:SCENARIO (%s)\n",
                     std::string(ambient::EnvironmentScenario::NAMES).c_str());
        return 1;
    }
    return RunTool([&] { ambient::EnvironmentRecording::WriteScenario(*scenario, seconds, path); });
}

// The feed is opened inside the tool's work, so an unknown scenario or an unreadable recording
// ends as a printed reason and status 1. Recordings are accepted as well as scenarios; "pointer"
// has no meaning here and would be taken for a file name.
int Probe(const std::string& source, double seconds, double fps) {
    return RunTool([&] {
        auto feed = PlayerRadar::OpenFeed(source);
        ambient::RadarProbe::Run(feed, seconds, fps, std::cout);
        std::cout.flush();
    });
}

}  // namespace

// Declares the options of the four subcommands, parses once, then hands over to the chosen tool or
// runs the player. The parser writes straight into the variables bound here, so they must live
// until parsing is done and hold nothing from the command line before it.
int main(int argc, char** argv) {
    CLI::App cli{"ambient-player: runs scene packages as a native host"};
    // Exactly one subcommand must be given, which is why the code after the three tool checks can
    // take it that "run" was chosen.
    cli.require_subcommand(1);
    CLI::App* run = cli.add_subcommand("run", "run the runtime for a while");
    // The struct's initial values are the defaults of "run". capture_default_str copies the value
    // held at that moment into the help text, so a default has to be set before its option is
    // added.
    PlayerOptions o;
    // Not checked here: a missing package is the runtime's to report, and the exit status says so.
    run->add_option("--package", o.package, "scene package to load at the start");
    run->add_option("--scene-id", o.sceneId, "scene id of the package load")->capture_default_str();
    run->add_flag("--watch", o.watch,
                  "with --package FOLDER: reload the scene when a file of the folder changes, keeping the "
                  "running scene when the changed package does not load");
    run->add_option("--seconds", o.seconds, "how long to run, in scene time")
        ->check(CLI::Range(0.0, 1e7))
        ->capture_default_str();
    run->add_option("--fps", o.fps, "frames per second")
        ->check(CLI::Range(1.0, 1000.0))
        ->capture_default_str();
    run->add_option("--script", o.script, "host messages, one JSON object per line")
        ->check(CLI::ExistingFile);
    run->add_option("--log", o.log, "write the engine log to this file; warnings and errors still show");
    run->add_option("--radar", o.radar, "radar frames: sim:SCENARIO, a recording FILE.json, or pointer");
    run->add_option("--size", o.size, "rendered frame size WxH, up to 16384x16384")->capture_default_str();
    run->add_option("--out", o.out,
                    "write FILE.mp4 (video), FILE.png (last frame) or DIR/ (numbered frames)");
    run->add_flag(
        "--window", o.window,
        "show the frames in a desktop window, in real time (Esc quits; its keys and mouse buttons reach "
        "the scene)");
    run->add_flag("--fixed-step", o.fixedStep,
                  "in a window or headless, advance every frame by 1/fps whatever it took");
    // The default depends on the machine, so the help describes it in words where other options
    // show a captured value.
    run->add_option("--warmup-threads", o.warmupThreads,
                    "threads that draw the package's materials and the first frame's states before the "
                    "frame thread does, so a cold driver shader cache fills in parallel (0: none; "
                    "default: the hardware's threads, at most 8)")
        ->check(CLI::Range(0, 64));
    // The range starts at 1, so the 0 that means no cap cannot be typed; it is what the field
    // holds when the option is left out.
    run->add_option("--max-fps", o.maxFps,
                    "hold the window (or a headless real-time run) to at most N frames per second")
        ->check(CLI::Range(1, 1000));
    run->add_flag("--overlay", o.overlay,
                  "draw the diagnostics overlay over the scene: log lines, radar images, memory, frame rate");
    run->add_flag("--inspect", o.inspect,
                  "in the window, show the scene tree, an editor for every field of the picked object and "
                  "the radar grids; Save writes the edits into the --package folder");
    run->add_option("--select", o.select,
                    "with --inspect: the object the inspector shows first (\"Root/Child\")");
    run->add_flag("--stats", o.stats, "print frame times of logic and rendering and draw calls");
    // Parsed as a wider signed number so that the range check sees what was typed: -1 and
    // 4294967296 are refused instead of wrapping into 32 bits.
    long long seed = 0;
    CLI::Option* seedOption =
        run->add_option(
               "--seed", seed,
               "make the run reproducible: the engine's random generator and a wall clock from a fixed "
               "instant")
            ->check(CLI::Range(0LL, 4294967295LL));
    // Bound to a vector, so repeated uses add up instead of replacing one another.
    run->add_option("--snapshot", o.snapshots,
                    "write the scene state (objects, transforms, component fields) as JSON once scene time "
                    "reaches T: T:FILE.json, repeatable");
    run->add_option("--env", o.env,
                    "environment records for the environment owner: sim:day (a day in four minutes) or "
                    "FILE.jsonl (one JSON object per line, sent at its \"t\" in seconds)");
    run->add_option("--time-of-day", o.timeOfDay, "pin the local clock at HH:MM or HH:MM:SS");
    // Bound to an optional, so leaving the option out can be told apart from giving a scale of 1.
    run->add_option("--time-scale", o.timeScale,
                    "run the local clock N times as fast (from --time-of-day, or from the clock's time)")
        ->check(CLI::Range(0.0, 1e6));
    run->add_option("--contact-sheet", o.contactSheet, "write one PNG of frames spread over the run");
    run->add_option("--contact-frames", o.contactFrames,
                    "frames on the contact sheet (per row with --contact-rows)")
        ->check(CLI::Range(1, 64))
        ->capture_default_str();
    run->add_flag("--contact-rows", o.contactRows, "one row of the contact sheet per scene the script loads");
    run->add_option("--contact-scale", o.contactScale, "shrink the contact sheet's frames by this factor")
        ->check(CLI::Range(1, 16))
        ->capture_default_str();

    // The tools keep variables of their own. Options belong to their subcommand, so --radar or
    // --seconds given here does not touch the fields "run" uses.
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

    CLI::App* envRecord = cli.add_subcommand("env-record", "write simulated environment records to a file");
    std::string envSource, envOut;
    // Without --seconds the file covers DAY_SECONDS, where the other two tools fall back to 10
    // seconds.
    double envSeconds = ambient::EnvironmentScenario::DAY_SECONDS;
    envRecord->add_option("--env", envSource, "sim:SCENARIO")->required();
    envRecord->add_option("--seconds", envSeconds, "length")
        ->check(CLI::Range(0.0, 1e6))
        ->capture_default_str();
    envRecord->add_option("-o,--out", envOut, "records FILE.jsonl")->required();

    // A returned status means the process ends here with it. The test is whether a status is
    // present, not its value, so a status of 0 also stops the program.
    if (const auto status = ParseCommandLine(cli, argc, argv)) return *status;
    // A subcommand converts to true when it was given on the command line.
    if (*envRecord) return RecordEnvironment(envSource, envSeconds, envOut);
    if (*record) return Record(recordRadar, recordSeconds, recordOut);
    if (*probe) return Probe(probeRadar, probeSeconds, probeFps);
    // Either option is enough and both may be given, so neither can be marked as required; the
    // check has to wait until parsing is done. It returns 2, the status for a usage error.
    if (o.package.empty() && o.script.empty()) {
        std::fprintf(stderr, "ambient-player run: nothing to load; give --package or --script\n\n%s",
                     run->help().c_str());
        return 2;
    }
    // Tests whether the option was given, not its value, so --seed 0 is a seed like others while
    // no --seed leaves the field empty. The range check above makes the cast lossless. This must
    // come before the player is built, since it takes its own copy of the options.
    if (*seedOption) o.seed = static_cast<std::uint32_t>(seed);
    // The player keeps a reference to the console, so the console is declared first and destroyed
    // last.
    Console console(true);
    Player player(o, console);
    // The reason has been printed by then, and Finish is skipped because the run did not start.
    if (!player.Open()) return 1;
    // Step does the whole work of a frame and tells when the run is over, so the loop needs no
    // body.
    while (player.Step()) {
    }
    return player.Finish();
}
