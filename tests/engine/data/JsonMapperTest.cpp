/*
 * Tests mapping between JSON text and registered records, mostly with the Sample type.
 * FromJsonOverwrite lays a document over an existing record: fields named in the text are replaced
 * and the rest keep their values. If anything in the text is wrong, the record must stay as it
 * was, which the parameterised failure table checks by comparing ToJson output from before and
 * after. The remaining tests cover plain parsing, type-erased filling, writing and reading back,
 * and strict handling of unknown fields.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestTypes.h"
#include "engine/data/JsonMapper.h"
#include "engine/data/TypeRegistry.h"

namespace ambient::testdata {
namespace {

TEST(JsonMapper, MissingKeysKeepValuesUnknownKeysIgnoredNestedFilledByField) {
    Sample s;
    // Differs from the default of 0, so the later check can tell a kept value from a nested object
    // that was rebuilt with defaults.
    s.weatherRaw.wind.windSpeedValue = 4.0f;
    FromJsonOverwrite(R"({"lux": 250, "unknown": {"deep": [1, {"x": null}]}, "presence": true,
                          "weatherRaw": {"wind": {"windSpeedDegrees": 90.5}, "extra": 1}})",
                      s);
    EXPECT_EQ(s.lux, 250.0f);
    EXPECT_TRUE(s.presence);
    EXPECT_EQ(s.weatherRaw.wind.windSpeedDegrees, 90.5f);
    EXPECT_EQ(s.weatherRaw.wind.windSpeedValue, 4.0f);  // absent in the nested object
    EXPECT_EQ(s.weatherRaw.wind.label, "still");
    EXPECT_EQ(s.temperatureValue, 20);
    EXPECT_EQ(s.weatherIcon, "sun");
    EXPECT_EQ(s.depth, (std::vector<float>{1.0f, 2.0f}));
    EXPECT_EQ(s.Hidden(), 3.0f);
}

TEST(JsonMapper, EveryFieldKindIsFilled) {
    Sample s;
    FromJsonOverwrite(R"({"precise": 0.1, "temperatureValue": -40, "sceneId": 9007199254740993,
                          "level": 255, "count": 4000000000, "weatherIcon": "rain \"heavy\" \u00e9",
                          "mode": "Away", "flags": [true, false, true], "names": ["a", ""],
                          "_hidden": 7.25, "lux": 1e-3})",
                      s);
    EXPECT_EQ(s.precise, 0.1);
    EXPECT_EQ(s.temperatureValue, -40);
    EXPECT_EQ(s.sceneId, 9007199254740993LL);  // beyond a double's exact integers
    EXPECT_EQ(s.level, 255);
    EXPECT_EQ(s.count, 4000000000u);
    EXPECT_EQ(s.weatherIcon, "rain \"heavy\" \xc3\xa9");
    EXPECT_EQ(s.mode, Mode::Away);
    EXPECT_EQ(s.flags, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(s.names, (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(s.Hidden(), 7.25f);
    EXPECT_EQ(s.lux, 1e-3f);

    // An enum also accepts its number, and 5.0 counts as an integer because it has no fraction;
    // 2.5 is refused in the failure table.
    FromJsonOverwrite(R"({"mode": 1, "temperatureValue": 5.0})", s);
    EXPECT_EQ(s.mode, Mode::Busy);
    EXPECT_EQ(s.temperatureValue, 5);
}

TEST(JsonMapper, ListsAreReplacedAndElementsStartFresh) {
    Sample s;
    // Starts much longer than the new list, so leftover elements past the third would show up.
    s.depth.assign(144, 9.0f);
    FromJsonOverwrite(R"({"depth": [3, 4, 5]})", s);
    EXPECT_EQ(s.depth, (std::vector<float>{3, 4, 5}));
    FromJsonOverwrite(R"({"depth": []})", s);
    EXPECT_TRUE(s.depth.empty());

    FromJsonOverwrite(
        R"({"gusts": [{"windSpeedValue": 1, "label": "a"}, {"windSpeedValue": 2, "label": "b"}]})", s);
    // The earlier list had two elements with other fields set. The new one must have a single
    // element built from defaults, not the old first element with one field changed.
    FromJsonOverwrite(R"({"gusts": [{"windSpeedDegrees": 8}]})", s);
    ASSERT_EQ(s.gusts.size(), 1u);
    EXPECT_EQ(s.gusts[0].windSpeedDegrees, 8.0f);
    EXPECT_EQ(s.gusts[0].windSpeedValue, 0.0f);  // not the 1 of the list it replaced
    EXPECT_EQ(s.gusts[0].label, "still");
}

// The repeated key is not an error; the later value replaces the earlier one.
TEST(JsonMapper, DuplicateKeysLastOneWins) {
    Sample s;
    FromJsonOverwrite(R"({"lux": 1, "lux": 2})", s);
    EXPECT_EQ(s.lux, 2.0f);
}

// Every failure must leave the record exactly as it was, also the fields before the bad one.
struct FailureCase {
    const char* json;
    // An empty path is different from nullptr: it is a type error at the root of the document.
    const char* path;  // nullptr: a parse failure
    // A part of the expected message; not looked at for parse failures.
    const char* what;
};

class JsonMapperFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(JsonMapperFailure, RaisesAndChangesNothing) {
    const FailureCase& c = GetParam();
    Sample s;
    s.gusts.resize(2);
    // The written text covers the registered fields, so one string comparison detects a change in
    // any of them.
    std::string before = ToJson(s);
    if (c.path == nullptr) {
        EXPECT_THROW(FromJsonOverwrite(c.json, s), JsonParseError);
    } else {
        try {
            FromJsonOverwrite(c.json, s);
            // Reached only when the call returns normally, since otherwise control has already
            // gone to the handler.
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const JsonTypeError& e) {
            EXPECT_EQ(e.FieldPath(), c.path);
            EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(ToJson(s), before);
}

// Many numbers sit just past a limit. 1e400 exceeds a double and already fails in parsing, while
// 1e39 is a valid double but too large for a float. 2147483648 is one above the int32 maximum, 256
// one above uint8, and 9223372036854775808 is 2^63, one above int64. Several rows put a good "lux"
// or list element first, so a mapper that writes as it goes would be caught.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonMapperFailure,
    ::testing::Values(
        // malformed
        FailureCase{"", nullptr, ""}, FailureCase{R"({"lux": 5,})", nullptr, ""},
        FailureCase{R"({"lux": 5, "depth": [1, 2)", nullptr, ""}, FailureCase{R"({"lux": NaN})", nullptr, ""},
        FailureCase{R"({"lux": 5} trailing)", nullptr, ""},
        FailureCase{"{\"weatherIcon\": \"\xff\"}", nullptr, ""},
        FailureCase{R"({"lux": 1e400})", nullptr, ""},
        // mismatched
        FailureCase{R"([1, 2])", "", "expected object"},
        FailureCase{R"({"lux": 5, "depth": [1, 2, "x"]})", "depth[2]", "field 'depth[2]': expected number"},
        FailureCase{R"({"lux": "bright"})", "lux", "expected number"},
        FailureCase{R"({"lux": null})", "lux", "expected number"},
        FailureCase{R"({"lux": 1e39})", "lux", "out of range"},
        FailureCase{R"({"depth": [1, -1e39]})", "depth[1]", "out of range"},
        FailureCase{R"({"temperatureValue": 2.5})", "temperatureValue", "expected integer"},
        FailureCase{R"({"temperatureValue": 2147483648})", "temperatureValue", "out of range"},
        FailureCase{R"({"level": 256})", "level", "out of range"},
        FailureCase{R"({"count": -1})", "count", "out of range"},
        FailureCase{R"({"sceneId": 9223372036854775808})", "sceneId", "expected integer"},
        FailureCase{R"({"presence": 1})", "presence", "expected true or false"},
        FailureCase{R"({"weatherIcon": 3})", "weatherIcon", "expected string"},
        FailureCase{R"({"mode": "Asleep"})", "mode", "'Asleep' is not a value of Mode"},
        FailureCase{R"({"mode": 300})", "mode", "out of range"},
        FailureCase{R"({"depth": {"0": 1}})", "depth", "expected array"},
        FailureCase{R"({"weatherRaw": {"wind": {"windSpeedValue": true}}})", "weatherRaw.wind.windSpeedValue",
                    "expected number"},
        FailureCase{R"({"weatherRaw": []})", "weatherRaw", "expected object"},
        FailureCase{R"({"gusts": [{}, {"label": 1}]})", "gusts[1].label", "expected string"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) {
        // Test names must be unique within the suite, so the index is added: the first row becomes
        // Malformed0 and the first type error Mismatch7.
        return std::string(info.param.path ? "Mismatch" : "Malformed") + std::to_string(info.index);
    });

TEST(JsonMapper, ParseOfAnyTextAndTypeErasedFill) {
    JsonMapper mapper;
    JsonValue v = mapper.Parse(R"([1, "two", {"three": 3}])");
    ASSERT_TRUE(v.IsArray());
    EXPECT_EQ(v.Size(), 3u);
    std::vector<JsonKind> kinds;
    // Returning true lets the walk go on to the next element; the three kinds collected show that
    // it reached the end in order.
    v.ForEachElement([&](std::size_t, const JsonValue& e) {
        kinds.push_back(e.Kind());
        return true;
    });
    EXPECT_EQ(kinds, (std::vector<JsonKind>{JsonKind::Integer, JsonKind::String, JsonKind::Object}));

    const TypeInfo* info = TypeRegistry::Get().Find("Wind");
    ASSERT_NE(info, nullptr);
    Wind w;
    // The void pointer carries no type, so the TypeInfo must describe exactly the object it points
    // to.
    mapper.FromJsonOverwrite(R"({"label": "gale"})", &w, *info);
    EXPECT_EQ(w.label, "gale");
}

TEST(JsonMapper, ToJsonReadsBackToTheSameRecord) {
    Sample s;
    s.lux = 0.1f;
    s.precise = 1.0 / 3.0;
    s.sceneId = INT64_MIN;
    // The explicit length is needed because a plain C string would end at the embedded nul.
    s.weatherIcon = std::string("tab\t quote\" back\\ nul\0 end", 25);
    s.mode = static_cast<Mode>(3);  // a value without a name goes out as its number
    // Hard values for text: a negative zero, one close to the largest float, and one that rounds
    // to the smallest denormal.
    s.depth = {-0.0f, 3.4e38f, 1e-45f};
    s.flags = {true};
    s.gusts = {Wind{1, 2, "x"}};
    s.weatherRaw.code = 7;
    std::string text = ToJson(s);

    Sample t;
    // The default list is removed first, so a match below can only come from the text.
    t.depth.clear();
    FromJsonOverwrite(text, t);
    // Writing the copy again compares all registered fields at once, including those not checked
    // one by one below.
    EXPECT_EQ(ToJson(t), text);
    EXPECT_EQ(t.lux, 0.1f);
    EXPECT_EQ(t.precise, 1.0 / 3.0);
    EXPECT_EQ(t.weatherIcon, s.weatherIcon);
    EXPECT_EQ(t.mode, s.mode);
    EXPECT_EQ(t.depth, s.depth);
    EXPECT_EQ(t.gusts[0].label, "x");
}

}  // namespace
}  // namespace ambient::testdata

namespace ambient::testdata {
namespace {

TEST(JsonMapper, RejectingUnknownFieldsNamesTheFirstOne) {
    MappingOptions strict;
    // Unknown keys are ignored by default, as the first test shows; this option turns them into
    // errors.
    strict.rejectUnknownFields = true;
    Sample s;
    FromJsonOverwrite(R"({"lux": 3, "weatherRaw": {"code": 2}})", s, strict);
    EXPECT_EQ(s.weatherRaw.code, 2);
    try {
        // "lux" is valid and comes before the unknown field, so the 3 expected at the end proves
        // that nothing was written before the whole text had been accepted.
        FromJsonOverwrite(R"({"lux": 4, "weatherRaw": {"wind": {"speed": 1}}})", s, strict);
        ADD_FAILURE() << "accepted an unknown field";
    } catch (const JsonTypeError& e) {
        EXPECT_EQ(e.FieldPath(), "weatherRaw.wind.speed");
        EXPECT_STREQ(e.what(), "field 'weatherRaw.wind.speed': unknown field");
    }
    EXPECT_EQ(s.lux, 3.0f);
}

}  // namespace
}  // namespace ambient::testdata
