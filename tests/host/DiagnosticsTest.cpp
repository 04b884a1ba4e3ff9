// The small diagnostic components and the device report.
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/data/JsonMapper.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SystemInfo.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureMemory.h"
#include "engine/scene/Application.h"
#include "engine/scene/Runtime.h"
#include "host/DeviceInfoUtils.h"
#include "host/FPSDisplay.h"
#include "host/FpsView.h"
#include "host/FrameRateLimiter.h"
#include "host/HostTypes.h"
#include "host/Indestructable.h"
#include "host/MainTVStart.h"
#include "host/MemoryProfiler.h"
#include "host/VulkanCheck.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/LogCapture.h"

namespace ambient {
namespace {

// Each test gets its own fixture object, so it starts with a new runtime, clock and captured log,
// and no component is carried over from another test.
class Diagnostics : public ::testing::Test {
protected:
    // Runs before any Add, which looks host types up by TypeOf and fills their fields from JSON.
    void SetUp() override { RegisterHostTypes(); }

    // T with its fields from JSON, filled before it wakes, as a scene file makes it.
    template <class T>
    T* Add(std::string_view json = "{}") {
        // Between the two batch calls the component exists but has not woken, so its wake-up code
        // reads the JSON values instead of the defaults.
        runtime.BeginAwakeBatch();
        // The object is named after its component type, which lets a test look it up with Find.
        T* c = runtime.CreateObject(std::string(TypeOf<T>().Name()))->AddComponent<T>();
        FromJsonOverwrite(json, *c);
        runtime.EndAwakeBatch();
        return c;
    }
    // Steps simulated time without waiting: 96 frames of 1/32 s count as 3 seconds however fast
    // they run.
    void Frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) runtime.Frame(dt);
    }

    Runtime runtime;
    LogCapture log;
};

TEST_F(Diagnostics, FrameRateLimiterSetsTheTargetAtCreationAndOnEdits) {
    EXPECT_EQ(Application::TargetFrameRate(), Application::UNLIMITED);
    struct Case {
        const char* json;
        int target;
    };
    // Zero and -5 both end at 1, the lowest limit. In the last row the switch wins over the
    // number: 30 is given, but nothing is limited.
    const Case cases[] = {
        {"{}", 60},
        {R"({"_maxFrameRate": 30})", 30},
        {R"({"_maxFrameRate": 0})", 1},  // guarded at creation, not only on edits
        {R"({"_maxFrameRate": -5})", 1},
        {R"({"_limitFrameRate": false, "_maxFrameRate": 30})", Application::UNLIMITED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // The target outlives the limiter that set it, so it is reset here; otherwise a row could
        // pass on the value left by the row before it.
        Application::SetTargetFrameRate(Application::UNLIMITED);
        Add<FrameRateLimiter>(c.json);
        EXPECT_EQ(Application::TargetFrameRate(), c.target);
    }
    FrameRateLimiter* limiter = Add<FrameRateLimiter>();
    // Writing the field alone does not apply it. OnValidate is called by hand, as after an edit,
    // and takes the default target of 60 down to 1.
    FromJsonOverwrite(R"({"_maxFrameRate": 0})", *limiter);
    limiter->OnValidate();
    EXPECT_EQ(Application::TargetFrameRate(), 1);

    // The target is the runtime's own.
    Runtime other;
    // The static getter answers for the newly made runtime. The fixture's runtime was just left at
    // 1, so an unlimited value here cannot be its own.
    EXPECT_EQ(Application::TargetFrameRate(), Application::UNLIMITED);
}

TEST_F(Diagnostics, FpsCountersReadZeroBeforeTheFirstFrameAndTheRateAfter) {
    // The argument is a frame's length in seconds. Zero and negative lengths give 0 instead of a
    // division by zero or a negative rate; 0.04 s gives 1 / 0.04 = 25.
    EXPECT_EQ(FPSDisplay::FramesPerSecond(0.0f), 0.0f);
    EXPECT_EQ(FPSDisplay::FramesPerSecond(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(FPSDisplay::FramesPerSecond(0.04f), 25.0f);

    auto* pfps = Add<FPSDisplay>();
    auto* view = Add<FpsView>(R"({"_refreshTime": 1.0})");
    EXPECT_EQ(pfps->count, 0.0f);
    // 96 frames make 3 seconds, which takes the view past its one-second refresh time, so its text
    // shows a measured rate.
    Frames(96, 1.0 / 32);  // exact in binary, so the counts are too
    EXPECT_NEAR(pfps->count, 32.0f, 0.01f);
    EXPECT_EQ(view->FpsText(), "FPS: 32");
}

TEST_F(Diagnostics, VulkanCheckNamesTheInterfaceInUse) {
    Add<VulkanCheck>();
    Frames(1);
    EXPECT_TRUE(log.Contains("Current Graphics API: Null"));  // this runtime draws nothing
    // Getting the context between the two checks changes the reported interface, so the order of
    // these steps matters. The first line stays in the log, and the second check therefore looks
    // for a different text.
    test::Context();
    Add<VulkanCheck>();
    Frames(1);
    EXPECT_TRUE(log.Contains("Current Graphics API: OpenGLES3"));
}

TEST_F(Diagnostics, SecondIndestructableDestroysItsOwnObjectAndTheFirstSurvivesSceneChanges) {
    // Handles are used because they can still be asked after their object is destroyed and then
    // give null, where a raw pointer would dangle.
    Handle<Indestructable> first = Add<Indestructable>();
    Handle<Indestructable> second = Add<Indestructable>();
    Frames(1);
    EXPECT_EQ(second.Get(), nullptr);
    // Both objects were created under the same name, so this also shows that the one left is the
    // first.
    EXPECT_EQ(runtime.Find("Indestructable"), &first->GetSceneObject());
    EXPECT_EQ(Indestructable::instance.Get(), first.Get());
    Scene& next = runtime.CreateScene("next", "next");
    // The old scene is fetched before the switch, because afterwards ActiveScene would return the
    // new one. The new scene is made active before the old one is unloaded.
    Scene* old = runtime.ActiveScene();
    runtime.SetActiveScene(next);
    runtime.UnloadScene(*old);
    Frames(1);
    EXPECT_NE(first.Get(), nullptr);
}

TEST_F(Diagnostics, MainTVStartWaitsHalfASecondThenFadesOverAQuarter) {
    SpriteRenderer* cover = runtime.CreateObject("Cover")->AddComponent<SpriteRenderer>();
    auto* start = runtime.CreateObject("Start")->AddComponent<MainTVStart>();
    // Set before the first frame, since the fade changes this image's colour while frames run.
    start->startFadeImage = cover;
    // Steps 10 ms frames until the clock reaches the given time. Time only moves forward, so calls
    // must use rising times. The 1e-9 margin absorbs rounding in the summed steps, which could
    // otherwise cost one more frame.
    auto alphaAt = [&](double seconds) {
        while (runtime.GetClock().FrameTime() < seconds - 1e-9) runtime.Frame(1.0 / 100);
        return cover->GetColor().a;
    };
    EXPECT_EQ(alphaAt(0.49), 1.0f);
    // 0.625 s is the 0.5 s wait plus half of the 0.25 s fade, so alpha is near 0.5. One 10 ms
    // frame changes alpha by 0.04, which the tolerance covers.
    EXPECT_NEAR(alphaAt(0.625), 0.5f, 0.05f);
    EXPECT_EQ(alphaAt(0.8), 0.0f);
}

TEST_F(Diagnostics, MemoryProfilerShowsProcessAndTextureMemory) {
    test::Context();
    auto* profiler = Add<MemoryProfiler>();
    Frames(1);
    // Taken before the inner block creates anything; the total must return to exactly this value
    // once the block's textures are gone.
    const std::int64_t before = TextureMemory::TotalBytes();
    int reserved = -1, textures = -1;
    // A result of 2 means both numbers were parsed. The assertion stops the test otherwise,
    // because the texture figure is compared again below.
    ASSERT_EQ(std::sscanf(profiler->StatsText().c_str(),
                          "Total Reserved Memory: %d MB\nTexture Used Memory: %d MB", &reserved, &textures),
              2)
        << profiler->StatsText();
    EXPECT_GT(reserved, 0);

    {
        // 1024 x 1024 RGBA is 4 MB; a 512 x 512 render target with 4 samples and depth holds its
        // texture, and once something draws into its samples the multisampled colour and depth.
        std::vector<std::uint8_t> pixels(1024 * 1024 * 4, 0);
        // Sizes are checked as differences, so textures that already exist do not matter.
        const std::int64_t texturesBefore = TextureMemory::TextureBytes();
        auto big = Texture::FromPixels(1024, 1024, pixels);
        EXPECT_EQ(TextureMemory::TextureBytes() - texturesBefore, 4 << 20);
        const std::int64_t rtBefore = TextureMemory::RenderTextureBytes();
        auto target = RenderTexture::Create(512, 512, true, 4);
        const std::int64_t px = 512 * 512;
        // The device may grant no multisampling although 4 samples were asked for, so the expected
        // sizes depend on what the target really got.
        const bool samples = target->Samples() > 1;
        // px * 4 is 1 MB. With samples only the texture exists so far; without them the depth
        // buffer is already counted, making 2 MB.
        EXPECT_EQ(TextureMemory::RenderTextureBytes() - rtBefore, px * 4 + (samples ? 0 : px * 4));
        target->Clear(true, true, Color(0, 0, 0, 1));
        // The clear is the first draw into the samples. With 4 samples this gives 1 MB for the
        // texture plus 1 x 4 x 2 for colour and depth, 9 MB in all.
        EXPECT_EQ(TextureMemory::RenderTextureBytes() - rtBefore,
                  px * 4 + (samples ? px * 4 * target->Samples() * 2 : px * 4));
        // A target drawn only past its samples never makes them: its texture and a plain depth.
        auto plain = RenderTexture::Create(512, 512, true, 4);
        // Read after creation, so the target's own texture is already included and only the depth
        // buffer can add to it.
        const std::int64_t plainBefore = TextureMemory::RenderTextureBytes();
        plain->SetSingleSampleDrawing(true);
        plain->Clear(true, true, Color(0, 0, 0, 1));
        EXPECT_EQ(TextureMemory::RenderTextureBytes() - plainBefore, samples ? px * 4 : 0);
        Frames(1);
        int withBig = -1;
        std::sscanf(profiler->StatsText().c_str(),
                    "Total Reserved Memory: %*d MB\nTexture Used Memory: %d MB", &withBig);
        // At least 4, not exactly 4, because the two render targets add to the same figure.
        EXPECT_GE(withBig, textures + 4);
    }
    EXPECT_EQ(TextureMemory::TotalBytes(), before);  // both returned when they go

    // Switching the component off and on again must leave it producing its text.
    profiler->SetEnabled(false);
    profiler->SetEnabled(true);
    Frames(1);
    EXPECT_THAT(profiler->StatsText(), ::testing::StartsWith("Total Reserved Memory: "));
}

TEST_F(Diagnostics, DeviceReportReadsTheDevice) {
    test::Context();
    DeviceInfoUtils::PrintGraphicsDeviceInfo();
    std::vector<std::string> lines;
    bool in = false;
    // Keeps the lines from the opening to the closing marker, both included, and skips whatever
    // was logged earlier. The 14 lines are two markers and twelve entries, and the count is
    // asserted before they are indexed.
    for (auto& l : log.lines) {
        if (l.text == "~~~ Device Info ~~~") in = true;
        if (in) lines.push_back(l.text);
        if (l.text == "~~~ END Device Info ~~~") break;
    }
    ASSERT_EQ(lines.size(), 14u);
    const SystemInfo::Processor cpu = SystemInfo::ProcessorInfo();
    EXPECT_THAT(lines[1], ::testing::StartsWith("Engine version ambient-runtime "));
    EXPECT_EQ(lines[2], "Graphics device type OpenGLES3");
    EXPECT_EQ(lines[3], "Graphics device vendor " + SystemInfo::GraphicsDeviceVendor());
    // Without this, an empty vendor would pass the comparison above, since both sides come from
    // the same call.
    EXPECT_GT(SystemInfo::GraphicsDeviceVendor().size(), 0u);
    EXPECT_THAT(lines[4], ::testing::StartsWith("Graphics device name "));
    EXPECT_GT(SystemInfo::GraphicsDeviceName().size(), 0u);
    EXPECT_THAT(lines[5], ::testing::StartsWith("Graphics device version OpenGL ES 3"));
    EXPECT_EQ(lines[6], "CPU type " + cpu.model);
    EXPECT_EQ(lines[7], fmt::format("CPU config {} x {}", cpu.count, cpu.frequencyMHz));
    EXPECT_GT(cpu.count, 0);
    // The pattern wants a first digit from 1 to 9, so a size of 0 fails.
    EXPECT_THAT(lines[8], ::testing::MatchesRegex("System memory size [1-9][0-9]*"));
    EXPECT_EQ(lines[9], "Graphical memory size 0");
    EXPECT_EQ(lines[10], "Screen resolution 1920 x 1080");
    EXPECT_EQ(lines[11], "Rendering at 1920 x 1080");
    EXPECT_THAT(lines[12], ::testing::StartsWith("Operating system Linux "));
}

TEST(SystemInfoParsing, ReadsCpuInfoOfBothKindsOfKernelMeminfoAndOsRelease) {
    struct Case {
        const char* name;
        const char* text;
        const char* model;
        int count, mhz;
    };
    // In the x86 row 2400 fits 2399.6 rounded, not the mean of both cores, 2099.8. The arm row has
    // no model name, so Hardware supplies the model, and BogoMIPS is not taken for a frequency.
    const Case cases[] = {
        {"x86",
         "processor\t: 0\nmodel name\t: Example CPU @ 2.40GHz\ncpu MHz\t\t: 2399.6\n\n"
         "processor\t: 1\nmodel name\t: Example CPU @ 2.40GHz\ncpu MHz\t\t: 1800.0\n",
         "Example CPU @ 2.40GHz", 2, 2400},
        {"arm",
         "processor\t: 0\nBogoMIPS\t: 48.00\n\nprocessor\t: 1\nBogoMIPS\t: 48.00\n\n"
         "processor\t: 2\n\nprocessor\t: 3\nHardware\t: Example SoC\n",
         "Example SoC", 4, 0},
        {"empty", "", "unknown", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SystemInfo::Processor p = SystemInfo::ParseCpuInfo(c.text);
        EXPECT_EQ(p.model, c.model);
        EXPECT_EQ(p.count, c.count);
        EXPECT_EQ(p.frequencyMHz, c.mhz);
    }
    // 16318412 kB / 1024 is 15935.9, and the fraction is dropped. Text without the entry gives 0.
    EXPECT_EQ(SystemInfo::ParseMemInfoMB("MemTotal:       16318412 kB\nMemFree:  1 kB\n"), 15935);
    EXPECT_EQ(SystemInfo::ParseMemInfoMB("nothing here"), 0);
    // PRETTY_NAME wins although NAME comes first, and the quotes are removed. NAME serves when it
    // is the only one, quoted or not.
    EXPECT_EQ(SystemInfo::ParseOsReleaseName(
                  "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"),
              "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(SystemInfo::ParseOsReleaseName("NAME=Example\n"), "Example");
}

}  // namespace
}  // namespace ambient
