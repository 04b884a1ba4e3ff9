/*
 * Checks how engine value types travel between JSON and C++ fields. Look registers one field per
 * value type, and each test overlays JSON on a Look and inspects what changed and what was kept.
 * Good input is also written out and read back, while bad input has to throw with the path of the
 * faulty component and leave the object as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/data/JsonMapper.h"
#include "engine/data/TypeRegistry.h"

namespace ambient {
namespace {

// Many defaults differ from zero so that a kept component can be told from a cleared one: after
// {"y": 5}, offset.x must still read 1.
struct Look {
    Vector2 offset{1, 2};
    Vector3 position{1, 2, 3};
    Vector4 tint{0, 0, 0, 1};
    Vector2Int waveDirection{1, 0};
    Quaternion rotation;
    Color color{1, 1, 1, 1};
    Color32 color32{10, 20, 30, 255};
    Rect area{0, 0, 1, 1};
    Curve speedCurve;
    Gradient sky;
    std::vector<Vector3> path;
};
AMBIENT_DECLARE_TYPE(Look);

AMBIENT_REGISTER_TYPE(Look, [](TypeBuilder<Look>& t) {
    t.Field("offset", &Look::offset)
        .Field("position", &Look::position)
        .Field("tint", &Look::tint)
        .Field("waveDirection", &Look::waveDirection)
        .Field("rotation", &Look::rotation)
        .Field("color", &Look::color)
        .Field("color32", &Look::color32)
        .Field("area", &Look::area)
        .Field("speedCurve", &Look::speedCurve)
        .Field("sky", &Look::sky)
        .Field("path", &Look::path);
});

TEST(ValueCodecs, ObjectsFillNamedComponentsArraysGiveAll) {
    Look l;
    // The object form is partial and ignores unknown names such as "q" in tint, while the array
    // form gives the components in order.
    FromJsonOverwrite(R"({"offset": {"y": 5}, "position": [7, 8, 9], "tint": {"w": 0.5, "q": 1},
                          "waveDirection": [-1, 2], "rotation": [0, 0.7071, 0, 0.7071],
                          "color": {"r": 0.25, "a": 0}, "color32": {"g": 200}, "area": {"width": 3, "height": 4},
                          "path": [[1, 0, 0], {"z": 2}]})",
                      l);
    EXPECT_EQ(l.offset.x, 1.0f);
    EXPECT_EQ(l.offset.y, 5.0f);
    EXPECT_EQ(l.position.z, 9.0f);
    EXPECT_EQ(l.tint.w, 0.5f);
    EXPECT_EQ(l.waveDirection.x, -1);
    EXPECT_EQ(l.waveDirection.y, 2);
    EXPECT_EQ(l.rotation.y, 0.7071f);
    EXPECT_EQ(l.color.r, 0.25f);
    EXPECT_EQ(l.color.g, 1.0f);
    EXPECT_EQ(l.color.a, 0.0f);
    EXPECT_EQ(l.color32.g, 200);
    EXPECT_EQ(l.color32.r, 10);
    EXPECT_EQ(l.area.width, 3.0f);
    ASSERT_EQ(l.path.size(), 2u);
    EXPECT_EQ(l.path[0].x, 1.0f);
    EXPECT_EQ(l.path[1].x, 0.0f);  // a fresh element, only z given
    EXPECT_EQ(l.path[1].z, 2.0f);
}

TEST(ValueCodecs, CurvesAndGradients) {
    Look l;
    // The keys arrive as time 1, then time 0, and in both forms: an object with names and an array
    // whose first two numbers are time and value.
    FromJsonOverwrite(R"({"speedCurve": {"keys": [{"time": 1, "value": 3}, [0, 1, 0, 0]]},
                          "sky": {"colorKeys": [{"color": [1, 0, 0, 1], "time": 0}, {"color": {"b": 1, "a": 1}, "time": 1}],
                                  "mode": "Fixed"}})",
                      l);
    ASSERT_EQ(l.speedCurve.Length(), 2);
    EXPECT_EQ(l.speedCurve.Keys()[0].time, 0.0f);  // kept in time order
    EXPECT_EQ(l.speedCurve.Evaluate(1.0f), 3.0f);
    EXPECT_EQ(l.sky.Mode(), GradientMode::Fixed);
    ASSERT_EQ(l.sky.ColorKeys().size(), 2u);
    EXPECT_EQ(l.sky.ColorKeys()[1].color.b, 1.0f);
    EXPECT_EQ(l.sky.AlphaKeys().size(), 2u);  // absent: kept

    // A curve may also be a bare array of keys. It replaces the two keys loaded above instead of
    // adding to them, and a single key holds its value at any time, so 5.0 gives 2.
    FromJsonOverwrite(R"({"speedCurve": [{"time": 0, "value": 2}]})", l);
    EXPECT_EQ(l.speedCurve.Length(), 1);
    EXPECT_EQ(l.speedCurve.Evaluate(5.0f), 2.0f);

    // Comparing text and then values catches a loss on either side of the round trip.
    Look back;
    FromJsonOverwrite(ToJson(l), back);
    EXPECT_EQ(ToJson(back), ToJson(l));
    EXPECT_EQ(back.sky, l.sky);
    EXPECT_EQ(back.speedCurve, l.speedCurve);
}

TEST(ValueCodecs, MismatchesNameTheComponent) {
    struct Case {
        const char* json;
        const char* path;
    };
    for (const Case& c :
         {Case{R"({"position": [1, 2]})", "position"}, Case{R"({"position": {"x": "1"}})", "position.x"},
          Case{R"({"color32": {"r": 256}})", "color32.r"},
          Case{R"({"waveDirection": [0.5, 1]})", "waveDirection[0]"},
          Case{R"({"path": [[1, 2, 3], 4]})", "path[1]"}, Case{R"({"offset": 1})", "offset"},
          Case{R"({"speedCurve": {"keys": [{"time": null}]}})", "speedCurve.keys[0].time"},
          Case{R"({"sky": {"mode": "Smooth"}})", "sky.mode"},
          Case{R"({"sky": {"colorKeys": [{"color": [1, 1]}]}})", "sky.colorKeys[0].color"}}) {
        SCOPED_TRACE(c.json);
        Look l;
        // The snapshot shows that a failed load changes nothing, even when part of the input was
        // good: in [[1, 2, 3], 4] the first element is valid, yet path must stay empty.
        std::string before = ToJson(l);
        try {
            FromJsonOverwrite(c.json, l);
            ADD_FAILURE() << "accepted";
        } catch (const JsonTypeError& e) {
            EXPECT_EQ(e.FieldPath(), c.path) << e.what();
        }
        EXPECT_EQ(ToJson(l), before);
    }
}

}  // namespace
}  // namespace ambient
