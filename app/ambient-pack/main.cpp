// ambient-pack: packs a content folder into a scene package, checks a package the way the player
// would load and start it, and lists what a package holds.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>

#include "app/cli/ParseCommandLine.h"
#include "engine/package/PackageBuilder.h"
#include "engine/package/PackageChecker.h"
#include "engine/package/PackageContent.h"
#include "engine/package/PackageError.h"
#ifdef AMBIENT_PACK_WITH_MODULES
#include "app/capi/AmbientModules.h"
#endif
#ifdef AMBIENT_PACK_WITH_DRY_RUN
#include "app/ambient-pack/PackageDryRun.h"
#endif
#ifdef AMBIENT_PACK_WITH_RENDER
#include "engine/render/RenderTypes.h"
#endif

using namespace ambient;

namespace {

// The result doubles as the exit status, so callers can print and return in one step; an empty
// list prints nothing and gives 0.
int PrintProblems(const std::vector<PackageError>& problems) {
    for (const PackageError& p : problems) std::printf("%s\n", p.what());
    return problems.empty() ? 0 : 1;
}

// Packs in memory, checks those bytes and only then writes, so a folder with problems leaves an
// existing output file as it was. Usage and file errors go to standard error, the package's
// problems to standard output.
int Build(const std::string& dir, const std::string& out) {
    if (!std::filesystem::is_regular_file(std::filesystem::path(dir) / "manifest.json")) {
        std::fprintf(stderr, "%s: no manifest.json in this folder; a package's folder holds one\n",
                     dir.c_str());
        return 1;
    }
    PackageBuilder builder;
    std::vector<std::uint8_t> bytes;
    try {
        builder.AddDirectory(dir);
        bytes = builder.Build();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", dir.c_str(), e.what());
        return 1;
    }
    // A package that would not load is not written; its problems are the folder's files'.
    if (int status = PrintProblems(PackageChecker::CheckBytes(bytes, dir)); status != 0) return status;
    // A separate try block, so that a failed write names the output file and not the content
    // folder.
    try {
        builder.Write(out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", out.c_str(), e.what());
        return 1;
    }
    return 0;
}

// The package as the loader sees it (every problem listed), then, when it has none, a dry run of its
// first scene: what fails or crashes only once it runs is refused too.
int Check(const std::string& file, int frames) {
    const auto problems = PackageChecker::Check(file);
    // A package with problems here never reaches the dry run, so its findings are not repeated as
    // failures of the run.
    if (!problems.empty()) return PrintProblems(problems);
#ifdef AMBIENT_PACK_WITH_DRY_RUN
    // A count of 0 skips the child process altogether, leaving only the check above.
    if (frames > 0) {
        PackageDryRun::Options options;
        options.frames = frames;
        const std::vector<std::string> failures = PackageDryRun::Run(file, options);
        for (const std::string& f : failures) std::printf("%s\n", f.c_str());
        if (!failures.empty()) return 1;
    }
#else
    (void)frames;
#endif
    std::printf("%s: ok\n", file.c_str());
    return 0;
}

// The whole package is read before the first line is printed, so one that cannot be read yields
// its error alone and never a partial listing.
int List(const std::string& file) {
    try {
        const auto content = PackageContent::Read(file);
        std::printf("package %s\n", content->manifest.name.c_str());
        for (const std::string& s : content->manifest.scenes) std::printf("scene %s\n", s.c_str());
        for (const AssetEntry& a : content->manifest.assets)
            std::printf("asset %s (%s)\n", a.name.c_str(), std::string(AssetKindName(a.kind)).c_str());
        return 0;
    } catch (const PackageError& e) {
        std::printf("%s\n", e.what());
        return 1;
    }
}

}  // namespace

// Registration comes before parsing because the dry run starts this same program again: the child
// enters here too, and RunChild needs the component types registered.
int main(int argc, char** argv) {
#ifdef AMBIENT_PACK_WITH_RENDER
    RegisterRenderTypes();
#endif
#ifdef AMBIENT_PACK_WITH_MODULES
    RegisterAllModules();
#endif
    CLI::App app{"Builds, checks and lists ambient scene packages"};
    // Exactly one command per call, which is why check, dry-run and list can share the variable
    // file below.
    app.require_subcommand(1);

    std::string dir, out, file;
    auto* build = app.add_subcommand("build", "Pack a content folder into a package");
    build->add_option("DIR", dir, "Content folder holding manifest.json")
        ->required()
        ->check(CLI::ExistingDirectory);
    build->add_option("-o,--output", out, "Package file to write")->required();

    // Check's default, 600 frames at 1/60 s, or 10 s of simulated time. The child's count does not
    // rest on it, since Run always passes "--frames".
    int frames = 600;
    auto* check = app.add_subcommand("check", "Load a package headless and report every problem");
    check->add_option("FILE", file, "Package file")->required();
#ifdef AMBIENT_PACK_WITH_DRY_RUN
    // Negative counts are refused while parsing; 0 stays valid and turns the dry run off.
    check
        ->add_option("--frames", frames,
                     "Frames of the first scene to run under the simulated radar after the load (0: none)")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    // The dry run's own process (see PackageDryRun); not for people.
    auto* dryRun = app.add_subcommand("dry-run", "")->group("");
    // PackageDryRun::Run composes this command line as "dry-run FILE --frames N", so the command's
    // name and its options must change together with Options::childCommand and Run.
    dryRun->add_option("FILE", file)->required();
    dryRun->add_option("--frames", frames);
#endif

    auto* list = app.add_subcommand("list", "Print a package's scenes and assets");
    list->add_option("FILE", file, "Package file")->required();

    // A status returned here ends the program before any command runs.
    if (const auto status = ParseCommandLine(app, argc, argv)) return *status;
    if (*build) return Build(dir, out);
    if (*check) return Check(file, frames);
#ifdef AMBIENT_PACK_WITH_DRY_RUN
    if (*dryRun) return PackageDryRun::RunChild(file, frames);
#endif
    if (*list) return List(file);
    // Reached only if no command above matched, which the required subcommand already rules out at
    // parsing.
    return 2;
}
