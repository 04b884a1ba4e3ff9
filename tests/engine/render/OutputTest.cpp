#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include <stb_image.h>

#include "RenderTestSupport.h"
#include "engine/render/FrameSequenceSink.h"
#include "engine/render/FrameSink.h"
#include "engine/render/PngFrameSink.h"
#include "engine/render/VideoFrameSink.h"

using namespace ambient;
namespace fs = std::filesystem;

namespace {

fs::path Scratch(const std::string& name) {
    fs::path p = fs::path(AMBIENT_BINARY_DIR) / "render-output-test" / name;
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

std::vector<std::uint8_t> Frame(int w, int h, std::uint8_t value) {
    std::vector<std::uint8_t> px(static_cast<size_t>(w) * h * 4, value);
    px[0] = 255;  // top-left red channel marks the orientation
    return px;
}

bool HasFfmpeg() {
    return std::system("ffmpeg -version > /dev/null 2>&1") == 0;
}

TEST(FrameSinks, PathsChooseTheSink) {
    const fs::path dir = Scratch("choose");
    struct Case {
        std::string path;
        bool video, png, sequence;
    };
    const Case cases[] = {{(dir / "a.mp4").string(), true, false, false},
                          {(dir / "a.MP4").string(), true, false, false},
                          {(dir / "a.png").string(), false, true, false},
                          {(dir / "frames/").string(), false, false, true},
                          {dir.string(), false, false, true}};
    for (const Case& c : cases) {
        auto sink = FrameSink::ForPath(c.path, 30);
        EXPECT_EQ(dynamic_cast<VideoFrameSink*>(sink.get()) != nullptr, c.video) << c.path;
        EXPECT_EQ(dynamic_cast<PngFrameSink*>(sink.get()) != nullptr, c.png) << c.path;
        EXPECT_EQ(dynamic_cast<FrameSequenceSink*>(sink.get()) != nullptr, c.sequence) << c.path;
        if (auto* png = dynamic_cast<PngFrameSink*>(sink.get())) {
            png->Write(Frame(2, 2, 0), 2, 2);  // so that closing it has something to write
        }
    }
    EXPECT_THROW(FrameSink::ForPath((dir / "a.gif").string(), 30), std::invalid_argument);
    EXPECT_THROW(FrameSink::ForPath("", 30), std::invalid_argument);
}

TEST(FrameSinks, PngKeepsTheLastFrameAndSequenceNumbersThem) {
    const fs::path dir = Scratch("png");
    {
        PngFrameSink png((dir / "last.png").string());
        png.Write(Frame(4, 3, 10), 4, 3);
        png.Write(Frame(4, 3, 200), 4, 3);
        png.Finish();
    }
    int w = 0, h = 0, n = 0;
    stbi_uc* data = stbi_load((dir / "last.png").string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(data[0], 255);
    EXPECT_EQ(data[1], 200);
    stbi_image_free(data);

    PngFrameSink empty((dir / "none.png").string());
    EXPECT_THROW(empty.Finish(), std::runtime_error);  // nothing was rendered: not a success

    FrameSequenceSink seq((dir / "seq").string());
    for (int i = 0; i < 3; ++i) seq.Write(Frame(2, 2, static_cast<std::uint8_t>(i)), 2, 2);
    EXPECT_TRUE(fs::exists(dir / "seq" / "frame_000000.png"));
    EXPECT_TRUE(fs::exists(dir / "seq" / "frame_000002.png"));
    EXPECT_EQ(seq.FramesWritten(), 3);
}

TEST(FrameSinks, VideoGoesThroughFfmpegAsRawFrames) {
    if (!HasFfmpeg()) GTEST_SKIP() << "no ffmpeg command";
    const fs::path dir = Scratch("video");
    // A name that a shell would act on reaches ffmpeg as one plain argument.
    const fs::path out = dir / "a b;touch injected.mp4";
    {
        VideoFrameSink video(out.string(), 30);
        for (int i = 0; i < 10; ++i) video.Write(Frame(64, 36, static_cast<std::uint8_t>(i * 20)), 64, 36);
        EXPECT_THROW(video.Write(Frame(32, 32, 0), 32, 32), std::invalid_argument);
        video.Finish();
    }
    EXPECT_GT(fs::file_size(out), 200u);
    EXPECT_FALSE(fs::exists("injected.mp4"));

    // ffmpeg refusing the output is reported, not swallowed.
    VideoFrameSink bad((dir / "missing-dir" / "x.mp4").string(), 30);
    bool failed = false;
    try {
        for (int i = 0; i < 50; ++i) bad.Write(Frame(64, 36, 0), 64, 36);
        bad.Finish();
    } catch (const std::runtime_error&) {
        failed = true;
    }
    EXPECT_TRUE(failed);
}

}  // namespace
