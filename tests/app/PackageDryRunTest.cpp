// The check's dry run against packages whose scenes fail only once they run: a crash, a hang, a hook
// that throws. The dry run's own process is this test program again ("dry-run FILE --frames N"), so
// the faulty components below exist in it.
#include "app/ambient-pack/PackageDryRun.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/package/PackageBuilder.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace ambient {
namespace {

// Each fails in the third frame it runs: the frame that finished the load ran the first, so the dry
// run's second.
struct CrashesInFrameThree : Component {
    // The count belongs to one component, so each process that loads the scene starts again from
    // zero.
    int frames = 0;
    void Update() override {
        // SIGSEGV is raised for the process itself and ends it, so this scene has to run outside
        // the process that checks the result.
        if (++frames == 3) std::raise(SIGSEGV);
    }
};
struct HangsInFrameThree : Component {
    int frames = 0;
    void Update() override {
        if (++frames == 3)
            for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
    }
};
struct HangsInStart : Component {
    // Start never returns, so no frame completes; that is why the message expected below says
    // "while loading" and gives no frame number.
    void Start() override {
        for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
    }
};
struct ThrowsInUpdate : Component {
    void Update() override { throw std::runtime_error("the pond ran dry"); }
};

// Runs before main, so the types are known by name in the test process and also in the child,
// which goes straight to RunChild. The returned value is there just to give the initializer
// something to store.
const bool registered = [] {
    ComponentRegistry::Instance().Register<CrashesInFrameThree>("CrashesInFrameThree");
    ComponentRegistry::Instance().Register<HangsInFrameThree>("HangsInFrameThree");
    ComponentRegistry::Instance().Register<HangsInStart>("HangsInStart");
    ComponentRegistry::Instance().Register<ThrowsInUpdate>("ThrowsInUpdate");
    return true;
}();

// `scenes` is pasted into the manifest as raw JSON: "[]" gives a manifest without scenes although
// scenes/S.json is still packed.
std::string Package(const std::string& name, const std::string& scenes, const std::string& component) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("ambient-dry-run-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    PackageBuilder b;
    b.AddText("manifest.json", R"({"name": ")" + name + R"(", "scenes": )" + scenes + "}");
    const std::string components =
        component.empty() ? "" : R"(, "components": [{"type": ")" + component + "\"}]";
    // With component "X" the text becomes {"objects": [{"name": "Pond", "components": [{"type":
    // "X"}]}]}; an empty component leaves the "components" key out.
    b.AddText("scenes/S.json", R"({"objects": [{"name": "Pond")" + components + "}]}");
    const auto path = dir / (name + ".ambpkg");
    b.Write(path);
    return path.string();
}

TEST(PackageDryRun, RefusesWhatFailsOnceTheFirstSceneRuns) {
    struct Case {
        const char* name;
        std::string scenes, component, expected;
    };
    const Case cases[] = {
        {"runs", R"(["scenes/S.json"])", "", ""},
        {"crash", R"(["scenes/S.json"])", "CrashesInFrameThree",
         "dry run: crashed in frame 2 of scenes/S.json"},
        {"hang", R"(["scenes/S.json"])", "HangsInFrameThree", "dry run: hangs in frame 2 of scenes/S.json"},
        {"hang at start", R"(["scenes/S.json"])", "HangsInStart", "dry run: hangs while loading"},
        {"hook throws", R"(["scenes/S.json"])", "ThrowsInUpdate",
         "dry run: Exception in ThrowsInUpdate.Update on 'Pond': the pond ran dry"},
        {"no scenes", "[]", "", "No scenes found in sceneId 1 path "},
    };
    // Ten frames carry the run past the third Update, where the counting components fail.
    PackageDryRun::Options options;
    options.frames = 10;
    options.stallSeconds = 2.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string name = c.name;
        // The case name becomes a file name: "hang at start" is written as hang-at-start.ambpkg.
        std::replace(name.begin(), name.end(), ' ', '-');
        const std::string file = Package(name, c.scenes, c.component);
        const std::vector<std::string> problems = PackageDryRun::Run(file, options);
        if (c.expected.empty()) {
            // The message after << is evaluated when the check fails, so front() is not called on
            // an empty list.
            EXPECT_TRUE(problems.empty()) << problems.front();
            continue;
        }
        // Stops here on an empty list, because front() is read below.
        ASSERT_FALSE(problems.empty());
        bool found = false;
        for (const std::string& p : problems) {
            // rfind from position 0 is a prefix test: each problem has to begin with the package's
            // path.
            EXPECT_EQ(p.rfind(file + ": ", 0), 0u) << p;
            found = found || p.find(c.expected) != std::string::npos;
        }
        EXPECT_TRUE(found) << problems.front();
        // Every frame throws the same: one line says it.
        if (std::string_view(c.name) == "hook throws") {
            EXPECT_EQ(problems.size(), 1u);
        }
    }
}

}  // namespace
}  // namespace ambient

int main(int argc, char** argv) {
    // The five arguments are the program, "dry-run", FILE, "--frames" and N. This is decided
    // before GoogleTest starts, so a child never runs the tests itself.
    if (argc == 5 && std::strcmp(argv[1], "dry-run") == 0)
        return ambient::PackageDryRun::RunChild(argv[2], std::atoi(argv[4]));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
