#pragma once
#include <string>
#include <vector>

namespace ambient {

// Runs a package the way the TV would before calling it good: loaded through the host's load request
// (the loader's own checks and the edit hooks' clamps included), then a few frames of its first scene
// under the simulated radar. The run happens in a process of its own, so that a package that crashes
// or hangs at start is reported instead of taking the checker with it.
class PackageDryRun {
public:
    struct Options {
        int frames = 600;
        // A stage (the load, one frame) that reports nothing for this long counts as hanging.
        double stallSeconds = 20.0;
        // The program and first arguments that run RunChild in a new process; the file, "--frames"
        // and the count follow.
        std::vector<std::string> childCommand = {"/proc/self/exe", "dry-run"};
    };

    // Every problem of the run as one line naming the file; empty when the package ran.
    static std::vector<std::string> Run(const std::string& file, const Options& options);
    static std::vector<std::string> Run(const std::string& file) { return Run(file, Options()); }

    // The run itself, in the child process: the component types must be registered. Reports on
    // standard output, a line per stage, and returns the process's exit status.
    static int RunChild(const std::string& file, int frames);
};

}  // namespace ambient
