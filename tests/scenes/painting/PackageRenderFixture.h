#pragma once
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/package/Package.h"
#include "engine/package/PackageManager.h"
#include "engine/package/SceneManager.h"
#include "engine/render/RenderOutput.h"
#include "engine/scene/Runtime.h"
#include "tests/support/LogCapture.h"

namespace ambient::paintingtest {

// A built package's first scene in a runtime that draws offscreen, for the painterly scenes'
// reference frames. The test registers the package's types first.
class PackageRenderFixture : public ::testing::Test {
protected:
    // Loads build/packages/NAME.ambpkg at width × height, in frames of `loadFrame` seconds; skips the
    // test where the package was not built or no graphics context can be made.
    void Open(const std::string& name, int width, int height, double loadFrame);
    void TearDown() override;

    LogCapture log;
    std::unique_ptr<RenderOutput> output;
    std::unique_ptr<Runtime> rt;
    std::unique_ptr<PackageManager> packages;
    std::unique_ptr<SceneManager> scenes;
    std::shared_ptr<Package> package;
};

}  // namespace ambient::paintingtest
