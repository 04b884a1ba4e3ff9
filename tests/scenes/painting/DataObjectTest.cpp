#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/data/JsonError.h"
#include "engine/data/JsonMapper.h"
#include "engine/scene/LocalClock.h"
#include "engine/scene/Runtime.h"
#include "scenes/painting/DataObject.h"
#include "scenes/painting/PaintingTypes.h"
#include "scenes/painting/ShapingCurves.h"
#include "tests/support/LogCapture.h"

using namespace ambient;

namespace {

struct EnvironmentRig {
    EnvironmentRig() { RegisterPaintingTypes(); }
    Runtime rt;
    LogCapture log;

    DataObject* Make(std::string name = "DataObject") {
        return rt.CreateObject(std::move(name))->AddComponent<DataObject>();
    }
    void Send(std::string_view json) { rt.DeliverMessage("DataObject", "UpdateData", json); }
};

}  // namespace

TEST(DataObjectTest, FirstInstanceOwnsTheSlotAndSurvivesLoadsASecondRemovesItself) {
    EnvironmentRig rig;
    DataObject* first = rig.Make();
    EXPECT_EQ(DataObject::dataObject.Get(), first);
    EXPECT_TRUE(rig.log.Contains("Setting DataObject"));

    Scene* startup = rig.rt.ActiveScene();
    SceneObject* second = rig.rt.CreateObject("Second");
    second->AddComponent<DataObject>();
    rig.rt.Frame(0.02);
    EXPECT_TRUE(rig.log.Contains("Dupe DataObject"));
    EXPECT_EQ(rig.rt.Find("Second"), nullptr);
    EXPECT_EQ(DataObject::dataObject.Get(), first);

    // A scene change keeps the owner.
    rig.rt.SetActiveScene(rig.rt.CreateScene("Next", "Next"));
    rig.rt.UnloadScene(*startup);
    rig.rt.Frame(0.02);
    EXPECT_EQ(DataObject::dataObject.Get(), first);
    EXPECT_NE(rig.rt.Find("DataObject"), nullptr);
}

TEST(DataObjectTest, UpdateDataOverwritesNamedFieldsAndLogsTheInputs) {
    EnvironmentRig rig;
    DataObject* d = rig.Make();
    rig.Send(R"({"presence": true, "temperatureUnit": "C", "temperatureValue": 21, "weatherIcon": "DAY_RAIN",
                 "widgetsState": "MAXIMIZED", "lux": 12.5,
                 "weatherRaw": {"weatherReport": {"wind": {"windSpeedDegrees": 270, "windSpeedValue": 4.5}}}})");
    EXPECT_TRUE(d->presence);
    EXPECT_EQ(d->temperatureValue, 21);
    EXPECT_EQ(d->weatherRaw.weatherReport.wind.windSpeedDegrees, 270.0f);
    EXPECT_TRUE(
        rig.log.Contains("UpdateData(): lux:12.5 temperatureUnit:C temperatureValue:21 presence:True "
                         "weatherIcon:DAY_RAIN widgetsState:MAXIMIZED"));

    // Absent keys keep their values, nested ones included.
    rig.Send(R"({"lux": 3, "weatherRaw": {"weatherReport": {"wind": {"windSpeedValue": 1}}}})");
    EXPECT_EQ(d->temperatureUnit, "C");
    EXPECT_EQ(d->weatherRaw.weatherReport.wind.windSpeedDegrees, 270.0f);
    EXPECT_EQ(d->weatherRaw.weatherReport.wind.windSpeedValue, 1.0f);

    // Malformed text changes nothing and logs no UpdateData line.
    rig.log.Clear();
    rig.Send(R"({"lux": 99, "presence": )");
    EXPECT_EQ(d->lux, 3.0f);
    EXPECT_FALSE(rig.log.Contains("UpdateData():"));
}

// Messages may carry the outputs too, so a retune or reset cannot break the owner's shape.
TEST(DataObjectTest, MessagesKeepTheIconTableLengthAndTheNestedRecords) {
    EnvironmentRig rig;
    DataObject* d = rig.Make();
    rig.Send(R"({"weatherRaw": {"weatherReport": {"wind": {"windSpeedDegrees": 90, "windSpeedValue": 2}}}})");

    // A null report leaves the records, and the rest of the message applies.
    for (const char* json :
         {R"({"weatherRaw": null, "lux": 1})", R"({"weatherRaw": {"weatherReport": null}, "lux": 2})",
          R"({"weatherRaw": {"weatherReport": {"wind": null}}, "lux": 3})"}) {
        rig.Send(json);
        EXPECT_EQ(d->weatherRaw.weatherReport.wind.windSpeedDegrees, 90.0f) << json;
        EXPECT_EQ(d->weatherRaw.weatherReport.wind.windSpeedValue, 2.0f) << json;
    }
    EXPECT_EQ(d->lux, 3.0f);

    // A table of another length is refused as a whole message, naming the field.
    rig.log.Clear();
    rig.Send(R"({"smoothWeatherIcons": [1, 0, 0], "lux": 7})");
    EXPECT_EQ(d->smoothWeatherIcons.size(), 41u);
    EXPECT_EQ(d->lux, 3.0f);
    EXPECT_TRUE(rig.log.Contains("smoothWeatherIcons")) << "the error names the field";
    EXPECT_THROW(FromJsonOverwrite(R"({"smoothWeatherIcons": []})", *d), JsonTypeError);

    // A full-length table is taken, and the frame after it smooths every entry.
    std::string ones = "[1";
    for (int i = 1; i < 41; ++i) ones += ",1";
    rig.Send(R"({"smoothWeatherIcons": )" + ones + "]}");
    EXPECT_EQ(d->smoothWeatherIcons[40], 1.0f);
    rig.rt.Frame(0.02);
    EXPECT_LT(d->smoothWeatherIcons[40], 1.0f);
    EXPECT_EQ(d->smoothWeatherIcons[0], 1.0f);  // "0" is not a key: UNKNOWN is the present one
}

// With the continuous factor at 1 the time-of-day outputs show each frame's target directly.
TEST(DataObjectTest, TimeOfDaySignalsAtNoonMidnightAndAQuarterDay) {
    struct Case {
        const char* time;
        float progress, nooniness, nightiness;
    };
    const Case cases[] = {
        {"12:00", 0.5f, 1.0f, 0.0f},
        {"00:00", 0.0f, 0.0f, 1.0f},
        {"06:00", 0.25f, 0.1875f, 0.5f},
        {"18:00", 0.75f, 0.1875f, 0.5f},
    };
    for (const Case& c : cases) {
        EnvironmentRig rig;
        DataObject* d = rig.Make();
        d->continuousSmoothingAlpha = 1.0f;
        LocalClock::Of(rig.rt).Set(LocalClock::ParseTimeOfDay(c.time));
        rig.rt.Frame(0.02);
        EXPECT_FLOAT_EQ(d->smoothDayProgress, c.progress) << c.time;
        EXPECT_FLOAT_EQ(d->smoothNooniness, c.nooniness) << c.time;
        EXPECT_FLOAT_EQ(d->smoothNightiness, c.nightiness) << c.time;
    }

    // The override replaces the clock; p = 1 is midnight too.
    EnvironmentRig rig;
    DataObject* d = rig.Make();
    LocalClock::Of(rig.rt).Set(LocalClock::ParseTimeOfDay("12:00"));
    rig.Send(R"({"useTimeOverride": true, "timeOverride": 1, "continuousSmoothingAlpha": 1})");
    rig.rt.Frame(0.02);
    EXPECT_FLOAT_EQ(d->smoothDayProgress, 1.0f);
    EXPECT_FLOAT_EQ(d->smoothNooniness, 0.0f);
    EXPECT_FLOAT_EQ(d->smoothNightiness, 1.0f);
}

TEST(DataObjectTest, GoldenHourPeaksAtItsOffsetsAndRestsBetween) {
    const float low = (std::tanh(-2.0f) + 1.0f) / 2.0f;  // ≈ 0.018
    const float high = (std::tanh(2.0f) + 1.0f) / 2.0f;  // ≈ 0.982
    struct Case {
        float p, bump, golden;
    };
    const Case cases[] = {{0.3f, 1.0f, high}, {0.7f, 1.0f, high}, {0.1f, 0.0f, low},   {0.5f, 0.0f, low},
                          {0.46f, 0.0f, low}, {0.9f, 0.0f, low},  {0.225f, 0.5f, 0.5f}};
    EnvironmentRig rig;
    DataObject* d = rig.Make();
    d->continuousSmoothingAlpha = 1.0f;
    d->useTimeOverride = true;
    for (const Case& c : cases) {
        EXPECT_NEAR(ShapingCurves::doubleBumpMap(c.p, 0.3f, 0.15f), c.bump, 1e-5f) << c.p;
        d->timeOverride = c.p;
        rig.rt.Frame(0.02);
        EXPECT_NEAR(d->smoothGoldenhourness, c.golden, 1e-5f) << c.p;
    }
    EXPECT_NEAR(low, 0.018f, 5e-4f);
    // A zero width has no bumps (rather than a NaN that the smoothing would keep for good).
    EXPECT_EQ(ShapingCurves::doubleBumpMap(0.3f, 0.3f, 0.0f), 0.0f);
    d->goldenhourBumpWidth = 0.0f;
    rig.rt.Frame(0.02);
    EXPECT_NEAR(d->smoothGoldenhourness, low, 1e-6f);
}

TEST(ShapingCurvesTest, SCurveRisesFromZeroToOneWithSeverityAtLeastOne) {
    struct Case {
        float x, severity, value;
    };
    const Case cases[] = {{0.0f, 3.0f, 0.0f},      {1.0f, 3.0f, 1.0f},    {0.5f, 3.0f, 0.5f},
                          {0.25f, 3.0f, 0.15625f}, {0.5f, 5.0f, 0.1875f}, {0.5f, 0.2f, 1.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ShapingCurves::sCurve(c.x, c.severity), c.value) << c.x << " " << c.severity;
    EXPECT_FLOAT_EQ(ShapingCurves::sClamp(0.5f, 7.0f), 0.5f);
    EXPECT_GT(ShapingCurves::sClamp(0.6f, 40.0f), 0.98f);
}

TEST(DataObjectTest, ModularLerpGoesTheShortWayAndTiesGoDirect) {
    struct Case {
        float value, target, result;
    };
    const Case cases[] = {
        {350, 10, 360},                                // wraps forward; the upper end itself stays
        {360, 10, 5},                                  // past the upper end, wrapped
        {10, 350, 0},                                  // wraps backward to the lower end
        {100, 280, 190},                               // half way round: the direct way
        {280, 100, 190}, {20, 40, 30}, {-30, 20, 10},  // clamped into the cycle first
        {400, 0, 360},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(DataObject::modularLerp(c.value, c.target, 0.5f, 0, 360), c.result)
            << c.value << "→" << c.target;
    EXPECT_FLOAT_EQ(DataObject::modularLerp(350, 10, 7.0f, 0, 360), 10.0f);  // alpha clamped to 1
}

TEST(DataObjectTest, WeatherSwitchFadesByTheDiscreteFactorPerFrame) {
    EnvironmentRig rig;
    DataObject* d = rig.Make();
    rig.Send(R"({"weatherIcon": "DAY_SUNNY"})");
    rig.rt.Frame(0.02);
    EXPECT_EQ(d->smoothDrippiness, 0.0f);
    rig.Send(R"({"weatherIcon": "DAY_RAIN"})");
    const int frames = 5000;
    for (int i = 0; i < frames; ++i) rig.rt.Frame(1.0 / 60);
    EXPECT_NEAR(d->smoothDrippiness, 1.0 - std::pow(1.0 - 2e-5, frames), 1e-5);
    EXPECT_NEAR(d->smoothWeatherIcons[16], 1.0 - std::pow(1.0 - 2e-5, frames), 1e-5);
    EXPECT_NEAR(d->smoothClearness, std::pow(1.0 - 2e-5, frames), 1e-5);  // sunny was clear too
    EXPECT_EQ(DataObject::WeatherOrdinal("DAY_RAIN"), 16);
    EXPECT_EQ(DataObject::WeatherOrdinal("day_rain"), 0);  // keys are exact
    EXPECT_EQ(DataObject::WeatherRow(41).key, "UNKNOWN");
    EXPECT_EQ(DataObject::WeatherRow(21).clearness, 0.22f);
    EXPECT_EQ(DataObject::WeatherRow(40).key, "NIGHT_MOSTLY_CLOUDY_WITH_SNOW");
}

// Host values at opposite ends of the float range: the step between them overflowed to inf, and the
// smoothed signal went NaN for good. It moves between them as any other value does.
TEST(DataObjectTest, SmoothingAcrossTheWholeFloatRangeStaysFinite) {
    EnvironmentRig rig;
    DataObject* d = rig.Make();
    rig.Send(R"({"lux": 3e38, "temperatureValue": 2147483647, "continuousSmoothingAlpha": 1,
                 "discreteSmoothingAlpha": 1})");
    rig.rt.Frame(0.02);
    EXPECT_EQ(d->smoothLux, 3e38f);
    rig.Send(R"({"lux": -3e38, "temperatureValue": -2147483648, "continuousSmoothingAlpha": 0.5,
                 "discreteSmoothingAlpha": 0.5})");
    rig.rt.Frame(0.02);
    EXPECT_EQ(d->smoothLux, 0.0f);
    EXPECT_TRUE(std::isfinite(d->smoothTemperatureValue));
    rig.rt.Frame(0.02);
    EXPECT_FLOAT_EQ(d->smoothLux, -1.5e38f);
}
