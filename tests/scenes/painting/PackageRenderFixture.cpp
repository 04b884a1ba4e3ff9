/*
 * Brings a built package's first scene up in an offscreen runtime and takes it down again. A skip
 * or a failed ASSERT returns only from Open; when SetUp called it, gtest then leaves out the test
 * body.
 */
#include "PackageRenderFixture.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/render/RenderTypes.h"

namespace ambient::paintingtest {

void PackageRenderFixture::Open(const std::string& name, int width, int height, double loadFrame) {
    const std::string path = std::string(AMBIENT_BINARY_DIR) + "/packages/" + name + ".ambpkg";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << name << " package not built";
    try {
        output = std::make_unique<RenderOutput>(RenderOutput::Options{width, height, "", false, 30, 4});
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no graphics: " << e.what();
    }
    RegisterRenderTypes();
    rt = std::make_unique<Runtime>();
    output->Attach(*rt);
    packages = std::make_unique<PackageManager>(*rt);
    scenes = std::make_unique<SceneManager>(*packages);
    package = packages->LoadFromFile(path);
    ASSERT_TRUE(package);
    auto op = scenes->LoadSceneAsync(package->GetAllScenePaths().at(0));
    // The package is read on the loader's thread, which a loaded machine starves.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The limit is wall-clock time, however far loadFrame advances the runtime per pass, and the
    // short sleep gives the loader's thread room.
    while (!op->IsDone() && std::chrono::steady_clock::now() < deadline) {
        rt->Frame(loadFrame);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(op->IsDone());
}

void PackageRenderFixture::TearDown() {
    // Users go before what they refer to: scenes holds packages, and packages holds the runtime.
    // After a skip the pointers may be null, and reset accepts that.
    scenes.reset();
    packages.reset();
    package.reset();
    rt.reset();
}

}  // namespace ambient::paintingtest
