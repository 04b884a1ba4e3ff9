/*
 * Loads a package into a runtime with an offscreen output, steps it by given frame times and
 * compares the picture at chosen frames with reference images. Open must come first, since it
 * creates the objects the rest use. Step runs and counts the frames after the load, and RunTo and
 * ExpectMoments reach their frames through it.
 */
#include "tests/support/PackageRenderFixture.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/render/RenderTypes.h"
#include "radar/sim/RadarRecording.h"

namespace ambient::test {

RawRadarData RecordedWalk() {
    return RadarRecording::Read(std::string(AMBIENT_SOURCE_DIR "/tests/scenes/koi/data/walk.json"));
}

void PackageRenderFixture::Open(const std::string& name, int width, int height,
                                const std::function<void(Runtime&)>& beforeLoad) {
    const std::string path = std::string(AMBIENT_BINARY_DIR) + "/packages/" + name + ".ambpkg";
    // Skipping returns from Open only and leaves rt null, so a test that calls Open in its body
    // has to stop there too.
    if (!std::filesystem::exists(path)) GTEST_SKIP() << name << " package not built";
    try {
        output = std::make_unique<RenderOutput>(RenderOutput::Options{width, height, "", false, 30, 4});
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no graphics: " << e.what();
    }
    Log::SetStderrEnabled(false);
    RegisterRenderTypes();
    rt = std::make_unique<Runtime>();
    if (beforeLoad) beforeLoad(*rt);
    output->Attach(*rt);
    packages = std::make_unique<PackageManager>(*rt);
    scenes = std::make_unique<SceneManager>(*packages);
    package = packages->LoadFromFile(path);
    ASSERT_TRUE(package) << path;
    auto op = scenes->LoadSceneAsync(package->GetAllScenePaths().at(0));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!op->IsDone() && std::chrono::steady_clock::now() < deadline) {
        // Calls the runtime directly instead of Step, so the load's frames are not counted and
        // `frames` is still 0 when the scene is ready.
        rt->Frame(0.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(op->IsDone()) << path;
}

void PackageRenderFixture::StartWalk(double step) {
    // A second call replaces the feed and its clock, so the walk begins again.
    _walk = RadarFeed::FromRecording(RecordedWalk());
    _walkStep = step;
    _walkTime = 0;
}

void PackageRenderFixture::Step(double dt) {
    if (_walk) {
        while (_walk->Due(_walkTime))
            rt->PostMessage("RadarData", "UpdateData", std::string(_walk->NextFrame()));
        // Advanced after posting, so the first step posts what is due at 0 and the second what is
        // due by _walkStep. This clock does not follow dt.
        _walkTime += _walkStep;
    }
    rt->Frame(dt);
    ++frames;
}

// `frame` is a total, not an amount to add: after 30 frames, RunTo(45) runs 15 more and RunTo(20)
// runs none.
void PackageRenderFixture::RunTo(int frame, double dt) {
    while (frames < frame && !HasFatalFailure()) Step(dt);
}

void PackageRenderFixture::ExpectMoments(const std::vector<Moment>& moments, const std::string& referenceDir,
                                         const std::function<void(const Moment&)>& atEach) {
    // Moments have to be listed by rising frame. The run cannot go back, so an earlier one would
    // be compared with a later picture.
    for (const Moment& m : moments) {
        RunTo(m.frame);
        EXPECT_TRUE(MatchesSceneReference(ReadOutput(), m.name, referenceDir)) << m.name;
        if (atEach) atEach(m);
    }
}

::testing::AssertionResult PackageRenderFixture::MatchesSceneReference(const Image& image,
                                                                       const std::string& name,
                                                                       const std::string& referenceDir) {
    return MatchesReference(image, name, 8, 0.004, referenceDir);
}

void PackageRenderFixture::TearDown() {
    // Undoes Open in reverse: the scene manager was built on the package manager, and that on the
    // runtime. After a skipped Open the pointers are null and the resets do nothing.
    scenes.reset();
    packages.reset();
    package.reset();
    rt.reset();
    Log::SetStderrEnabled(_stderr);
}

}  // namespace ambient::test
