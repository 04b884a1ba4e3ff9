// The watcher's settling is measured on an injected clock: an inotify event is queued by the write
// itself, so each step here is decided by the calls alone, however loaded the machine is.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/ambient-player/PackageWatcher.h"

namespace {

using namespace std::chrono_literals;

class PackageWatcherTest : public testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::path(SCRATCH_DIR) /
                 ("watched-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
                  "-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "scenes");
        watcher = std::make_unique<PackageWatcher>(folder.string(), [this] { return now; });
    }
    void TearDown() override {
        watcher.reset();
        std::filesystem::remove_all(folder);
    }
    void Write(const std::filesystem::path& file, const std::string& text) {
        std::ofstream(folder / file) << text;
    }
    // Moves the clock on by `step` and asks.
    bool ChangedAfter(std::chrono::milliseconds step) {
        now += step;
        return watcher->Changed();
    }

    std::filesystem::path folder;
    std::chrono::steady_clock::time_point now{};
    std::unique_ptr<PackageWatcher> watcher;
};

TEST_F(PackageWatcherTest, ASaveIsReportedOnceWhenTheFolderHasBeenQuiet) {
    EXPECT_FALSE(ChangedAfter(1s)) << "nothing changed";
    Write("scenes/Koi.json", "{}");
    EXPECT_FALSE(watcher->Changed()) << "seen, not yet settled";
    EXPECT_FALSE(ChangedAfter(PackageWatcher::QUIET - 1ms));
    EXPECT_TRUE(ChangedAfter(1ms));
    EXPECT_FALSE(ChangedAfter(1s)) << "one report per burst";
}

// An editor's save in steps (temporary file, rename, attributes) is one change, reported once the
// last step has settled.
TEST_F(PackageWatcherTest, ABurstOfStepsIsOneChangeCountedFromItsLastStep) {
    Write("manifest.json.tmp", "{}");
    EXPECT_FALSE(watcher->Changed());
    std::filesystem::rename(folder / "manifest.json.tmp", folder / "manifest.json");
    EXPECT_FALSE(ChangedAfter(30ms));
    EXPECT_FALSE(ChangedAfter(PackageWatcher::QUIET - 20ms)) << "quiet since the first step only";
    std::filesystem::last_write_time(folder / "manifest.json", std::filesystem::file_time_type{});
    EXPECT_FALSE(watcher->Changed());
    EXPECT_FALSE(ChangedAfter(PackageWatcher::QUIET - 1ms));
    EXPECT_TRUE(ChangedAfter(1ms));
    EXPECT_FALSE(ChangedAfter(1s));
}

// A folder made after the start is watched too, and so is one inside it.
TEST_F(PackageWatcherTest, FilesInNewFoldersCount) {
    std::filesystem::create_directories(folder / "textures" / "koi");
    EXPECT_FALSE(watcher->Changed());
    EXPECT_TRUE(ChangedAfter(PackageWatcher::QUIET));
    Write("textures/koi/skin.png", "png");
    EXPECT_FALSE(watcher->Changed());
    EXPECT_TRUE(ChangedAfter(PackageWatcher::QUIET));
    EXPECT_FALSE(ChangedAfter(1s));
}

TEST(PackageWatcherStartTest, AFolderThatCannotBeWatchedIsNamed) {
    const std::string missing = std::string(SCRATCH_DIR) + "/no-such-folder-" + std::to_string(getpid());
    try {
        PackageWatcher watcher(missing);
        FAIL() << "watched a missing folder";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
    }
}

}  // namespace
