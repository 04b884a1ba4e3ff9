#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/package/Package.h"
#include "engine/package/PackageManager.h"
#include "engine/package/SceneManager.h"
#include "engine/render/RenderOutput.h"
#include "engine/scene/Runtime.h"
#include "radar/RawRadarData.h"
#include "radar/sim/RadarFeed.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/LogCapture.h"

namespace ambient::test {

// One pass of the simulator's walk (in, stand, out, gone), recorded once, so a change to the
// simulator does not change the pictures of the runs it drives.
RawRadarData RecordedWalk();

// A built package's first scene in a runtime that draws offscreen, for a scene's reference frames:
// frames of exact durations, optionally the recorded walk posted to the radar as its frames fall due,
// and the output compared with reference PNGs. The test registers the package's types first; tests
// link ambient_test_package_render.
class PackageRenderFixture : public ::testing::Test {
protected:
    static constexpr float DT = 1.0f / 30.0f;

    // A moment of the run: the frame count since the load and the reference image's name.
    struct Moment {
        int frame;
        const char* name;
    };

    // Loads build/packages/NAME.ambpkg at width × height; `beforeLoad` sets the runtime up first (an
    // injected wall clock). Skips the test where the package was not built or no graphics context
    // can be made. The load's frames move no time. The log goes to `log` alone until TearDown.
    void Open(const std::string& name, int width = WIDTH, int height = HEIGHT,
              const std::function<void(Runtime&)>& beforeLoad = {});
    // From the next frame on, the recorded walk is posted to the radar as its frames fall due on a
    // clock that moves `step` a frame.
    void StartWalk(double step = 1.0 / 30);
    // One frame of `dt`, the walk's due frames posted first.
    void Step(double dt = DT);
    // Frames of `dt` until `frame` frames have run since the load.
    void RunTo(int frame, double dt = DT);
    // Runs to each moment in turn and compares the output with <referenceDir>/<name>.png; `atEach`
    // runs after each comparison.
    void ExpectMoments(const std::vector<Moment>& moments, const std::string& referenceDir,
                       const std::function<void(const Moment&)>& atEach = {});
    // The output's last frame, read back.
    Image ReadOutput() const { return Read(output->Target()); }
    // `image` against <referenceDir>/<name>.png within the scenes' tolerance: 8 levels a channel,
    // on all but 0.4 % of the pixels.
    static ::testing::AssertionResult MatchesSceneReference(const Image& image, const std::string& name,
                                                            const std::string& referenceDir);
    void TearDown() override;

    LogCapture log;
    std::unique_ptr<RenderOutput> output;
    std::unique_ptr<Runtime> rt;
    std::unique_ptr<PackageManager> packages;
    std::unique_ptr<SceneManager> scenes;
    std::shared_ptr<Package> package;
    // Frames run since the load.
    int frames = 0;

private:
    std::optional<RadarFeed> _walk;
    double _walkStep = 0;
    double _walkTime = 0;
    bool _stderr = Log::StderrEnabled();
};

}  // namespace ambient::test
