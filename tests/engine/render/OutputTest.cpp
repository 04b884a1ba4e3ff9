/*
 * Checks how rendered frames leave the engine, stage by stage: reading pixels back from GL,
 * handing them to a writer thread, and storing them as one PNG, numbered PNGs or a video. The
 * sinks take frames through Write and are closed with Finish, and the tests then decode the files
 * to compare pixels. Small helpers make frames whose bytes tell which frame or row they came from.
 * The video checks need an ffmpeg command and are left out without one, while the readback test
 * needs a GL context.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <stb_image.h>

#include "RenderTestSupport.h"
#include "engine/render/FrameSequenceSink.h"
#include "engine/render/FrameSink.h"
#include "engine/render/FrameWriter.h"
#include "engine/render/PixelReadback.h"
#include "engine/render/PngFrameSink.h"
#include "engine/render/VideoFrameSink.h"

using namespace ambient;
namespace fs = std::filesystem;

namespace {

// Empties the directory before use, so files of an earlier run can't satisfy an existence check.
// Tests need different names, as one would otherwise delete another's files.
fs::path Scratch(const std::string& name) {
    fs::path p = fs::path(AMBIENT_BINARY_DIR) / "render-output-test" / name;
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

// The value fills alpha as well as the colours. Both sizes must be above zero, because the first
// byte is set without a check.
std::vector<std::uint8_t> Frame(int w, int h, std::uint8_t value) {
    std::vector<std::uint8_t> px(static_cast<size_t>(w) * h * 4, value);
    px[0] = 255;  // top-left red channel marks the orientation
    return px;
}

// Runs the command through the shell and takes exit status 0 as present.
bool HasFfmpeg() {
    return std::system("ffmpeg -version > /dev/null 2>&1") == 0;
}

TEST(FrameSinks, PathsChooseTheSink) {
    const fs::path dir = Scratch("choose");
    struct Case {
        std::string path;
        bool video, png, sequence;
    };
    // Covers an extension in capitals, a path ending in a slash that doesn't exist yet, and an
    // existing directory without a slash.
    const Case cases[] = {{(dir / "a.mp4").string(), true, false, false},
                          {(dir / "a.MP4").string(), true, false, false},
                          {(dir / "a.png").string(), false, true, false},
                          {(dir / "frames/").string(), false, false, true},
                          {dir.string(), false, false, true}};
    for (const Case& c : cases) {
        auto sink = FrameSink::ForPath(c.path, 30);
        // A dynamic_cast to the wrong class gives null, so the three checks together show that the
        // path chose the expected sink and neither of the others.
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
    // Asking for 4 channels fixes the layout whatever the file holds. Byte 0 is the 255 marker of
    // the top-left pixel, and byte 1 is the fill value: 200 shows the second frame replaced the
    // first, which had 10.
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
    // The files are looked for before the sink is finished, so Write itself must have put them on
    // disk. Numbering starts at 0, which makes the third frame frame_000002.png.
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
        // The first frame fixed the size at 64 x 36. The refused frame must leave the sink usable,
        // since Finish still has to produce a video.
        EXPECT_THROW(video.Write(Frame(32, 32, 0), 32, 32), std::invalid_argument);
        video.Finish();
    }
    EXPECT_GT(fs::file_size(out), 200u);
    // A relative path, because a shell acting on the name would have created the file in the
    // current directory.
    EXPECT_FALSE(fs::exists("injected.mp4"));

    // ffmpeg refusing the output is reported, not swallowed.
    VideoFrameSink bad((dir / "missing-dir" / "x.mp4").string(), 30);
    // The refusal may surface in one of the writes or not until Finish, so both stand in the try
    // block and either counts.
    bool failed = false;
    try {
        for (int i = 0; i < 50; ++i) bad.Write(Frame(64, 36, 0), 64, 36);
        bad.Finish();
    } catch (const std::runtime_error&) {
        failed = true;
    }
    EXPECT_TRUE(failed);
}

// A frame whose rows are numbered: row y (from the top) has red = 10 * y.
std::vector<std::uint8_t> Rows(int w, int h, bool bottomUp) {
    std::vector<std::uint8_t> px(static_cast<size_t>(w) * h * 4, 255);
    // With bottomUp and h = 8, picture row 0 is stored as row 7 and row 7 as row 0. The red value
    // has to fit a byte, which holds up to row 25.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px[(static_cast<size_t>(bottomUp ? h - 1 - y : y) * w + x) * 4] = 10 * y;
    return px;
}

// Samples the middle column of each row, top row first. A file that can't be read gives an empty
// vector, so the caller's comparison fails instead of reading through null.
std::vector<int> RedByRow(const fs::path& png) {
    int w = 0, h = 0, n = 0;
    stbi_uc* data = stbi_load(png.string().c_str(), &w, &h, &n, 4);
    std::vector<int> red;
    for (int y = 0; data && y < h; ++y) red.push_back(data[(static_cast<size_t>(y) * w + w / 2) * 4]);
    stbi_image_free(data);
    return red;
}

TEST(FrameSinks, FramesAsGlReadsThemComeOutTheRightWayUp) {
    const fs::path dir = Scratch("order");
    const std::vector<int> expected = {0, 10, 20, 30, 40, 50, 60, 70};
    // Both passes describe the same picture with its rows stored in opposite order, so the files
    // must match the same expected list.
    for (const FrameSink::RowOrder order : {FrameSink::RowOrder::TopDown, FrameSink::RowOrder::BottomUp}) {
        const bool bottomUp = order == FrameSink::RowOrder::BottomUp;
        const std::vector<std::uint8_t> frame = Rows(16, 8, bottomUp);
        {
            PngFrameSink png((dir / "last.png").string());
            png.Write(frame, 16, 8, order);
            png.Finish();
            FrameSequenceSink seq((dir / "seq").string());
            seq.Write(frame, 16, 8, order);
        }
        EXPECT_EQ(RedByRow(dir / "last.png"), expected) << "bottom up " << bottomUp;
        EXPECT_EQ(RedByRow(dir / "seq" / "frame_000000.png"), expected) << "bottom up " << bottomUp;
        // Skips only the video part of this pass; the PNG checks above have already run.
        if (!HasFfmpeg()) continue;
        {
            VideoFrameSink video((dir / "v.mp4").string(), 30);
            for (int i = 0; i < 3; ++i) video.Write(frame, 16, 8, order);
            EXPECT_THROW(video.Write(Rows(16, 8, !bottomUp), 16, 8,
                                     bottomUp ? FrameSink::RowOrder::TopDown : FrameSink::RowOrder::BottomUp),
                         std::invalid_argument)
                << "the first frame fixes the order";
            video.Finish();
        }
        // Decodes the first frame to a PNG so that RedByRow can read it. The -y option lets the
        // second pass overwrite the first pass's picture without a question.
        const std::string decode = "ffmpeg -v error -y -i '" + (dir / "v.mp4").string() + "' -frames:v 1 '" +
                                   (dir / "v.png").string() + "'";
        ASSERT_EQ(std::system(decode.c_str()), 0);
        const std::vector<int> red = RedByRow(dir / "v.png");
        ASSERT_EQ(red.size(), expected.size());
        // Video coding may shift colours a little, hence the tolerance of 8. A flipped picture
        // still fails by far, with 70 where 0 is expected in the top row.
        for (size_t y = 0; y < red.size(); ++y)
            EXPECT_NEAR(red[y], expected[y], 8) << "video row " << y << ", bottom up " << bottomUp;
    }
}

// Keeps what it is given; fails on the frame numbered `failAt`.
class RecordingSink : public FrameSink {
public:
    // The vector belongs to the test, which can read it after the writer has taken the sink, so it
    // must outlive the sink. The default of -1 never equals a size and so never fails.
    explicit RecordingSink(std::vector<int>& firstBytes, int failAt = -1)
        : _bytes(firstBytes), _failAt(failAt) {}
    void Write(std::span<const std::uint8_t> rgba, int, int, RowOrder) override {
        // The number of frames kept so far is the number of the current frame. A failing frame
        // isn't added, so a further write would fail too.
        if (static_cast<int>(_bytes.size()) == _failAt) throw std::runtime_error("disk full");
        _bytes.push_back(rgba[0]);
    }
    // No byte converts to -1, so the mark of Finish can't be mistaken for a frame.
    void Finish() override { _bytes.push_back(-1); }

private:
    std::vector<int>& _bytes;
    int _failAt;
};

TEST(FrameWriter, WritesEveryFrameInOrderAndPassesFailuresOn) {
    std::vector<int> written;
    {
        FrameWriter writer(std::make_unique<RecordingSink>(written), 2);
        for (int i = 0; i < 50; ++i) {
            // The frame's buffer is the caller's again as soon as Submit returns.
            std::vector<std::uint8_t> frame(16, static_cast<std::uint8_t>(i));
            writer.Submit(frame, 2, 2, FrameSink::RowOrder::TopDown);
            // Spoils the buffer after it was handed over: had the writer kept a view instead of
            // its own copy, 255 could appear among the recorded values.
            frame.assign(16, 255);
        }
        writer.Finish();
    }
    // 50 frames and the -1 from Finish.
    ASSERT_EQ(written.size(), 51u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(written[i], i);
    EXPECT_EQ(written.back(), -1) << "the sink was finished after the last frame";

    std::vector<int> partial;
    FrameWriter failing(std::make_unique<RecordingSink>(partial, 3), 2);
    const std::vector<std::uint8_t> frame(16, 1);
    bool thrown = false;
    // The fourth write fails on another thread, so the caller may see the exception in a later
    // Submit or in Finish.
    try {
        for (int i = 0; i < 20; ++i) failing.Submit(frame, 2, 2, FrameSink::RowOrder::TopDown);
        failing.Finish();
    } catch (const std::runtime_error& e) {
        thrown = std::string(e.what()) == "disk full";
    }
    EXPECT_TRUE(thrown) << "a write failing on the writer's thread reaches the caller";
}

TEST(PixelReadback, HandsEachFrameOverOneFrameLateAndTheLastOnCollect) {
    test::Context();
    auto target = RenderTexture::Create(8, 4, false, 4);
    PixelReadback readback;
    std::vector<int> seen;
    // An empty span means that no frame is ready yet. ASSERT_EQ leaves only this lambda, and needs
    // it to return void.
    auto keep = [&](std::span<const std::uint8_t> rgba) {
        if (rgba.empty()) return;
        ASSERT_EQ(rgba.size(), 8u * 4u * 4u);
        seen.push_back(rgba[0]);
    };
    for (int i = 1; i <= 4; ++i) {
        target->Clear(true, true, Color(i * 40 / 255.0f, 0, 0, 1));
        // Returns the frame of the previous call: nothing for i = 1, then 40, 80 and 120. The
        // fourth frame, 160, is left for Collect. The span is used before Release gives it back.
        keep(readback.Swap(*target));
        readback.Release();
    }
    keep(readback.Collect());
    readback.Release();
    // Nothing is pending any more, so this must add no fifth value.
    keep(readback.Collect());
    EXPECT_EQ(seen, (std::vector<int>{40, 80, 120, 160})) << "every frame once, in order";
    // The readback has been used at 8 x 4, and a target of another size is refused.
    auto other = RenderTexture::Create(4, 4, false, 1);
    EXPECT_THROW(readback.Swap(*other), std::invalid_argument);
}

}  // namespace
