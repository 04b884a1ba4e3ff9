/*
 * Builds a small zipped package in memory around an animator controller and checks which problems
 * the package checker reports. One known good controller serves as the base: the tests pass it
 * unchanged or replace a piece of its text, then compare the entry, object, field path and message
 * of the result. Mistakes in the controller's meaning are reported against the scene that uses it,
 * mistakes in its JSON shape against the controller's own entry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../package/PackageFixtures.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/animation/Animator.h"
#include "engine/package/PackageChecker.h"
#include "engine/scene/Runtime.h"

using namespace ambient;

namespace {

// A package with one scene: a "Bird" object with a child "Wing" and an animator whose controller
// is the package's record "Flight".
std::vector<std::uint8_t> BirdPackage(const std::string& controller) {
    // The entry paths here must match the names given to RawZip below, and the asset name "Flight"
    // is what the scene's _controller field refers to.
    const std::string manifest = R"({"name": "birds", "scenes": ["scenes/Bird.json"], "assets": [
        {"name": "Flight", "kind": "record", "type": "AnimatorController", "entry": "controllers/flight.json"}]})";
    const std::string scene = R"({"objects": [{"name": "Bird", "children": [{"name": "Wing"}],
        "components": [{"type": "Animator", "fields": {"_controller": {"asset": "Flight"}}}]}]})";
    return fixtures::RawZip(
        {{"manifest.json", manifest}, {"scenes/Bird.json", scene}, {"controllers/flight.json", controller}});
}

// The tests edit this text by searching for exact fragments, line breaks and spaces included, so
// reformatting it breaks them. The values -40 and 40 differ so that a fragment can pick out the
// first or the second pose.
constexpr const char* GOOD = R"({
  "parameters": [{"name": "wing", "type": "Float"}, {"name": "startle", "type": "Trigger"}],
  "states": [
    {"name": "Glide", "blends": [{"parameter": "wing", "poses": [
      {"threshold": -1, "clip": {"curves": [{"path": "Wing", "property": "rotation.z", "curve": [{"time": 0, "value": -40}]}]}},
      {"threshold": 1, "clip": {"curves": [{"path": "Wing", "property": "rotation.z", "curve": [{"time": 0, "value": 40}]}]}}]}]},
    {"name": "Flee"}],
  "transitions": [{"from": "Glide", "to": "Flee", "conditions": [{"parameter": "startle", "mode": "If"}]}]
})";

class AnimationPackageTest : public ::testing::Test {
protected:
    // The scene names its component by the string "Animator", so the type has to be registered
    // before a check. This runs before each test and so is called repeatedly in one process.
    void SetUp() override { RegisterAnimationTypes(); }
    std::vector<PackageError> Check(const std::string& controller) {
        // Each check gets a new runtime, so nothing carries over between cases; the returned
        // problems outlive it.
        Runtime rt;
        return PackageChecker::CheckBytes(BirdPackage(controller), "birds.ambpkg", &rt);
    }
};

TEST_F(AnimationPackageTest, AGoodControllerPasses) {
    const auto problems = Check(GOOD);
    for (const PackageError& e : problems) ADD_FAILURE() << e.what();
}

TEST_F(AnimationPackageTest, ABadControllerIsRefusedWithTheEntryAndTheField) {
    struct Case {
        std::string from, to;  // replaced in the good controller
        std::string field, message;
    };
    // Each edit introduces one mistake. The range cases rest on products as well as on single
    // values: an outTangent of 6e5 over a 2 s span rises 1.2e6, past the limit of 1e6, though 6e5
    // itself is within it. Times of -3e38 and 3e38 each fit a float, but their difference of 6e38
    // does not.
    const Case cases[] = {
        {R"("parameter": "startle", "mode")", R"("parameter": "scare", "mode")",
         "_controller.transitions[0].conditions[0].parameter", "unknown parameter 'scare'"},
        {R"("path": "Wing", "property": "rotation.z", "curve": [{"time": 0, "value": 40}])",
         R"("path": "Wings", "property": "rotation.z", "curve": [{"time": 0, "value": 40}])",
         "_controller.states[0].blends[0].poses[1].clip.curves[0].path",
         "the path 'Wings' names no child of 'Bird'"},
        {R"(,
      {"threshold": 1, "clip": {"curves": [{"path": "Wing", "property": "rotation.z", "curve": [{"time": 0, "value": 40}]}]}})",
         "", "_controller.states[0].blends[0].poses", "a blend needs at least two poses, this one has 1"},
        {R"("mode": "If")", R"("mode": "Greater")", "_controller.transitions[0].conditions[0].mode",
         "'Greater' cannot test the trigger parameter 'startle'"},
        {R"("to": "Flee")", R"("to": "Fled")", "_controller.transitions[0].to", "unknown state 'Fled'"},
        {R"("property": "rotation.z", "curve": [{"time": 0, "value": -40}])",
         R"("property": "rotation.w", "curve": [{"time": 0, "value": -40}])",
         "_controller.states[0].blends[0].poses[0].clip.curves[0].property", "unknown property 'rotation.w'"},
        {R"("parameter": "wing", "poses")", R"("parameter": "startle", "poses")",
         "_controller.states[0].blends[0].parameter", "the parameter 'startle' is a trigger, not a float"},
        // Curves on a transform keep to the range of authored transform values, tangents included:
        // beyond it the pose composes to inf - inf.
        {R"({"time": 0, "value": 40})", R"({"time": 0, "value": 3e38})",
         "_controller.states[0].blends[0].poses[1].clip.curves[0].curve[0].value",
         "3e+38 is outside -1e+06 to 1e+06"},
        {R"("property": "rotation.z", "curve": [{"time": 0, "value": -40}])",
         R"("property": "position.y", "curve": [{"time": 0, "value": 0}, {"time": 2, "value": -2e6}])",
         "_controller.states[0].blends[0].poses[0].clip.curves[0].curve[1].value",
         "-2e+06 is outside -1e+06 to 1e+06"},
        {R"("property": "rotation.z", "curve": [{"time": 0, "value": -40}])",
         R"("property": "scale.x", "curve": [{"time": 0, "value": 1, "outTangent": 6e5}, {"time": 2, "value": 1}])",
         "_controller.states[0].blends[0].poses[0].clip.curves[0].curve[0].outTangent",
         "it rises 1.2e+06 to the next key, outside -1e+06 to 1e+06"},
        {R"({"time": 0, "value": 40})",
         R"({"time": 0, "value": 40}, {"time": 1e30, "value": 0, "inTangent": 1})",
         "_controller.states[0].blends[0].poses[1].clip.curves[0].curve[1].inTangent",
         "it rises 1e+30 from the key before, outside -1e+06 to 1e+06"},
        {R"({"time": 0, "value": 40})", R"({"time": -3e38, "value": 40}, {"time": 3e38, "value": 40})",
         "_controller.states[0].blends[0].poses[1].clip.curves[0].curve[1].time",
         "6e+38 s after the key before it is beyond a float"},
    };
    for (const Case& c : cases) {
        std::string controller = GOOD;
        // The search takes the first match, so a fragment must be long enough to be unique. The
        // ASSERT stops a case whose fragment is no longer in the text, which would otherwise test
        // the wrong thing.
        const size_t at = controller.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        controller.replace(at, c.from.size(), c.to);
        const auto problems = Check(controller);
        // One mistake has to give exactly one problem, with no follow-up errors. It is an ASSERT
        // because problems[0] is read next.
        ASSERT_EQ(problems.size(), 1u) << c.field;
        const PackageError& e = problems[0];
        EXPECT_EQ(e.Entry(), "scenes/Bird.json");
        EXPECT_EQ(e.Object(), "Bird");
        EXPECT_EQ(e.Field(), c.field);
        EXPECT_EQ(e.Problem(), c.message);
    }
}

// The edges of the range pass: key values at ±1e6 and tangents rising exactly 1e6 over their span.
TEST_F(AnimationPackageTest, TransformCurvesAtTheEdgesOfTheRangePass) {
    std::string controller = GOOD;
    const std::string from = R"({"time": 0, "value": 40})";
    // The limits are inclusive. Both tangents of the first span rise -1e6 × 1 s = -1e6, and the
    // last one rises 5e5 × 2 s = 1e6, so each value or rise lands on the limit or inside it.
    controller.replace(
        controller.find(from), from.size(),
        R"({"time": 0, "value": 1e6, "outTangent": -1e6}, {"time": 1, "value": -1e6, "inTangent": -1e6}, {"time": 3, "value": 0, "inTangent": 5e5})");
    const auto problems = Check(controller);
    for (const PackageError& e : problems) ADD_FAILURE() << e.what();
}

TEST_F(AnimationPackageTest, AControllerOfTheWrongShapeNamesItsOwnEntry) {
    // A string where speed needs a number fails while the record itself is read. The field path
    // therefore starts at the controller's root, without the "_controller." prefix that the
    // scene's errors carry.
    const auto problems = Check(R"({"states": [{"name": "A", "speed": "fast"}]})");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].Entry(), "controllers/flight.json");
    EXPECT_EQ(problems[0].Field(), "states[0].speed");
}

}  // namespace
