// Invalid host input, one row each: whatever the host sends, the running scene and its last good radar
// frame stay, every load request gets the one answer it is owed, and the bridge still answers the
// next request. Runs through the app's own input queue, as the C API and the JNI bridge post.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/HostInputQueue.h"
#include "radar/RadarData.h"
#include "radar/RadarTypes.h"
#include "tests/host/HostRig.h"

namespace ambient::testing {
namespace {

std::string Values(size_t count, float value) {
    std::string s = "[";
    for (size_t i = 0; i < count; ++i) s += (i ? "," : "") + fmt::format("{}", value);
    return s + "]";
}

std::string RadarJson(size_t count, float value,
                      std::string grid = R"("azimuthBinCount": 12, "elevationBinCount": 12)") {
    const std::string v = Values(count, value);
    return fmt::format(R"({{{}, "energy": {}, "depth": {}, "velocity": {}}})", grid, v, v, v);
}

std::string Nested(size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

struct Post {
    enum Kind { Message, Radar } kind;
    std::string target, method, text;
    HostInputQueue::PostResult expected = HostInputQueue::PostResult::Ok;
};

Post LoadPost(std::string sceneData) {
    return {Post::Message, "UnityShim", "LoadScene", std::move(sceneData)};
}
Post LoadPath(const std::string& pathJson) {
    return LoadPost(R"({"sceneId": 5, "assetBundlePath": )" + pathJson + "}");
}
Post Radar(std::string frame, HostInputQueue::PostResult expected = HostInputQueue::PostResult::Ok) {
    return {Post::Radar, "", "", std::move(frame), expected};
}

struct Row {
    std::string name;
    std::vector<Post> posts;
    std::vector<std::string> calls;  // the answers, in order
    std::string logged = "";         // a line that names what was wrong
};

class HostInvalidInputTest : public HostRig {
public:
    std::string package;
    const std::string GOOD_FRAME = RadarJson(144, 0.25f);

    void SetUp() override {
        HostRig::SetUp();
        RegisterRadarTypes();
        package = Simple("radar", true);
        Load(1, package);
        ASSERT_TRUE(RunUntilCalls(2));
        ASSERT_EQ(app->PostRadarFrame(GOOD_FRAME), HostInputQueue::PostResult::Ok);
        Settle(3);
        host.calls.clear();
    }

    RadarData* Owner() {
        Runtime::CurrentScope current(app->GetRuntime());
        return RadarData::radarData.Get();
    }
    std::vector<float> Energy() {
        RadarData* owner = Owner();
        return owner ? owner->radarProcessed.energy : std::vector<float>{};
    }
    std::string Missing() const { return (dir / "missing.ambpkg").string(); }
};

TEST_F(HostInvalidInputTest, KeepsTheSceneAndTheLastGoodFrameAndAnswersEveryLoad) {
    const std::string missing = "\"" + Missing() + "\"";
    const std::string real = "\"" + package + "\"";
    const std::string tooLong(4096, 'x');
    const std::string tenMegabytes(10u << 20, ' ');
    const std::vector<Row> rows = {
        // sceneId: echoed exactly where it is an int64, the request dropped with its reason elsewhere.
        {"sceneId 2^63-1",
         {LoadPost(R"({"sceneId": 9223372036854775807, "assetBundlePath": )" + missing + "}")},
         {Failed(9223372036854775807LL)}},
        {"sceneId -2^63",
         {LoadPost(R"({"sceneId": -9223372036854775808, "assetBundlePath": )" + missing + "}")},
         {"onUnitySceneLoadingFailure(\"-9223372036854775808\")"}},
        {"sceneId 2^63",
         {LoadPost(R"({"sceneId": 9223372036854775808, "assetBundlePath": )" + missing + "}")},
         {},
         "sceneId"},
        {"sceneId -2^63-1",
         {LoadPost(R"({"sceneId": -9223372036854775809, "assetBundlePath": )" + missing + "}")},
         {},
         "sceneId"},
        // A number with an exact integer value is that integer, whatever its spelling.
        {"sceneId 1e3",
         {LoadPost(R"({"sceneId": 1e3, "assetBundlePath": )" + missing + "}")},
         {Failed(1000)}},
        {"sceneId 1.5", {LoadPost(R"({"sceneId": 1.5, "assetBundlePath": )" + missing + "}")}, {}, "sceneId"},
        {"sceneId \"5\"",
         {LoadPost(R"({"sceneId": "5", "assetBundlePath": )" + missing + "}")},
         {},
         "sceneId"},
        {"sceneId null",
         {LoadPost(R"({"sceneId": null, "assetBundlePath": )" + missing + "}")},
         {},
         "sceneId"},
        {"sceneId missing", {LoadPost(R"({"assetBundlePath": )" + missing + "}")}, {Failed(0)}},
        // assetBundlePath: anything but a package file fails at once, before the scene is touched.
        {"path empty", {LoadPath(R"("")")}, {Failed(5)}},
        {"path relative", {LoadPath(R"("radar.ambpkg")")}, {Failed(5)}},
        {"path a directory", {LoadPath("\"" + dir.string() + "\"")}, {Failed(5)}},
        {"path 4096 characters", {LoadPath("\"/" + tooLong + "\"")}, {Failed(5)}},
        {"path not UTF-8", {LoadPath("\"/tmp/\xff\xfe.ambpkg\"")}, {}, "LoadScene"},
        {"path a lone surrogate", {LoadPath("\"/tmp/\\udc00.ambpkg\"")}, {}, "LoadScene"},
        {"path with a NUL before a real package's name ends",
         {LoadPath("\"" + package + "\\u0000.old\"")},
         {Failed(5)}},
        {"path with a NUL after a real package's name",
         {LoadPath(real.substr(0, real.size() - 1) + "\\u0000\"")},
         {Failed(5)}},
        // Radar frames: a frame the owner cannot take leaves the last good one.
        {"radar arrays empty", {Radar(RadarJson(0, 9.0f))}, {}},
        {"radar arrays of 145", {Radar(RadarJson(145, 9.0f))}, {}, "145 values"},
        // One array of a million values, so the frame stays under the post limit.
        {"radar arrays of 10^6",
         {Radar(R"({"azimuthBinCount": 12, "elevationBinCount": 12, "energy": )" + Values(1000000, 0.0f) +
                "}")},
         {},
         "1000000 values"},
        {"radar NaN", {Radar(R"({"energy": [NaN]})")}, {}, "UpdateData"},
        {"radar Infinity", {Radar(R"({"energy": [Infinity, -Infinity]})")}, {}, "UpdateData"},
        {"radar 1e999", {Radar(R"({"energy": [1e999]})")}, {}, "UpdateData"},
        {"radar grid 0",
         {Radar(RadarJson(0, 9.0f, R"("azimuthBinCount": 0, "elevationBinCount": 0)"))},
         {},
         "Unsupported radar grid"},
        {"radar grid -1",
         {Radar(RadarJson(1, 9.0f, R"("azimuthBinCount": -1, "elevationBinCount": -1)"))},
         {},
         "Unsupported radar grid"},
        {"radar grid 2^31",
         {Radar(RadarJson(1, 9.0f, R"("azimuthBinCount": 2147483648, "elevationBinCount": 1)"))},
         {},
         "azimuthBinCount"},
        {"radar grid 2^31-1 wide",
         {Radar(RadarJson(1, 9.0f, R"("azimuthBinCount": 2147483647, "elevationBinCount": 2147483647)"))},
         {},
         "Unsupported radar grid"},
        // Size and depth of the text itself.
        {"LoadScene of 10 MB",
         {{Post::Message, "UnityShim", "LoadScene", tenMegabytes, HostInputQueue::PostResult::TooLarge}},
         {}},
        {"radar frame of 10 MB", {Radar(tenMegabytes, HostInputQueue::PostResult::TooLarge)}, {}},
        {"LoadScene nested 100,000 deep", {LoadPost(Nested(100000))}, {}, "LoadScene"},
        {"LoadScene with a field nested 100,000 deep",
         {LoadPost(R"({"sceneId": 5, "assetBundlePath": )" + missing + R"(, "extra": )" + Nested(100000) +
                   "}")},
         {},
         "LoadScene"},
        {"radar frame nested 100,000 deep", {Radar(Nested(100000))}, {}, "UpdateData"},
        {"unknown target and method",
         {{Post::Message, "Nobody", "LoadScene", "{}"}, {Post::Message, "UnityShim", "NoSuchMethod", "{}"}},
         {}},
    };

    RadarData* const owner = Owner();
    ASSERT_NE(owner, nullptr);
    const std::vector<float> goodEnergy = Energy();
    ASSERT_EQ(goodEnergy.size(), 144u);
    ASSERT_EQ(goodEnergy[0], 0.25f);
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.name);
        host.calls.clear();
        log.Clear();
        for (const Post& p : row.posts) {
            const auto r = p.kind == Post::Radar ? app->PostRadarFrame(p.text)
                                                 : app->PostMessage(p.target, p.method, p.text);
            EXPECT_EQ(r, p.expected);
        }
        // And one good request after it: the bridge still answers, in order.
        const long long probe = 1000 + static_cast<long long>(i);
        Load(probe, Missing());
        Settle(5);
        std::vector<std::string> expected = row.calls;
        expected.push_back(Failed(probe));
        EXPECT_EQ(host.calls, expected);
        EXPECT_EQ(Owner(), owner) << "the running scene was replaced";
        EXPECT_EQ(Energy(), goodEnergy) << "the last good radar frame was lost";
        if (!row.logged.empty()) {
            EXPECT_GE(Count(row.logged), 1u) << row.logged;
        }
    }
}

// A shorter frame than its grid is taken as far as it goes; the cells it lacks keep the last frame's.
TEST_F(HostInvalidInputTest, AShortFrameOverwritesOnlyTheCellsItHas) {
    ASSERT_EQ(app->PostRadarFrame(RadarJson(143, 0.5f)), HostInputQueue::PostResult::Ok);
    Settle(2);
    const std::vector<float> energy = Energy();
    ASSERT_EQ(energy.size(), 144u);
    // Rows are mirrored on arrival: the frame's last cell lands in row 0.
    EXPECT_EQ(std::count(energy.begin(), energy.end(), 0.5f), 143);
    EXPECT_EQ(std::count(energy.begin(), energy.end(), 0.25f), 1);
}

// A thousand loads between two frames: only the newest runs and is answered; the ones it superseded
// are dropped without an answer, each with its line.
TEST_F(HostInvalidInputTest, AThousandLoadsInOneFrameRunOnlyTheNewest) {
    for (int id = 1; id <= 1000; ++id) Load(id, package);
    ASSERT_TRUE(RunUntilCalls(3));
    Settle(10);
    ASSERT_EQ(host.calls.size(), 3u);
    EXPECT_EQ(host.calls[0], RADAR_DESTROYED);
    EXPECT_THAT(std::vector<std::string>(host.calls.begin() + 1, host.calls.end()),
                ::testing::UnorderedElementsAre(Loaded(1000), RADAR_STARTED));
    EXPECT_EQ(Count("is already requested"), 999u);
}

}  // namespace
}  // namespace ambient::testing
