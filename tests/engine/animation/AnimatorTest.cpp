/*
 * Drives animators from controllers written as JSON and checks the state they end in and the
 * values they write to transforms, sprites and materials. A test parses a controller, puts it on a
 * new object with Make, sets parameters and then calls Evaluate with a time step, or rt.Frame
 * where the order within a frame or a parameter curve matters. Parameters are set before the step
 * because transitions and blends read them during it. Log sinks catch the reports about wrong
 * parameter names.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <fmt/format.h>

#include "engine/animation/AnimationTypes.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorParameterCurve.h"
#include "engine/core/Log.h"
#include "engine/data/JsonMapper.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Runtime.h"

using namespace ambient;

namespace {

// Each call returns a new controller with the JSON laid over its defaults, so fields left out keep
// their default values.
std::shared_ptr<AnimatorController> Parse(std::string_view json) {
    auto c = std::make_shared<AnimatorController>();
    FromJsonOverwrite(json, *c);
    return c;
}

// A clip holding property `property` at `value`.
std::string Hold(std::string_view property, float value, std::string_view path = "") {
    // Doubled braces are fmt's escape for literal ones. Two equal keys at 0 and 1 make the curve
    // constant over a clip of 1 s, and the empty default path addresses the animator's own object.
    return fmt::format(R"({{"length": 1, "curves": [{{"path": "{}", "property": "{}",
        "curve": [{{"time": 0, "value": {}}}, {{"time": 1, "value": {}}}]}}]}})",
                       path, property, value, value);
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterAnimationTypes(); }
    // The runtime owns the object and its component, so the returned pointer is valid while the
    // fixture's rt lives. A test may call this repeatedly, and the objects then share one scene.
    Animator* Make(std::shared_ptr<AnimatorController> c) {
        SceneObject* o = rt.CreateObject("Animated");
        auto* a = o->AddComponent<Animator>();
        a->SetController(std::move(c));
        return a;
    }
    Runtime rt;
};

// This is a bare JSON member without outer braces, to be spliced into a controller. Passed to fmt
// as an argument, it needs no doubled braces of its own.
constexpr std::string_view PARAMETERS = R"("parameters": [
    {"name": "f", "type": "Float"}, {"name": "i", "type": "Int"},
    {"name": "b", "type": "Bool"}, {"name": "t", "type": "Trigger"}])";

TEST_F(AnimatorTest, TransitionsTestEveryKindOfCondition) {
    struct Case {
        const char* parameter;
        const char* mode;
        float threshold;
        std::function<void(Animator&)> set;
        bool moves;
    };
    // Greater and Less are strict: 0.5 is not greater than 0.5, and 1 is not less than 1.
    // Parameters that a case leaves unset start at false, which is why IfNot moves without any
    // call.
    const Case cases[] = {
        {"f", "Greater", 0.5f, [](Animator& a) { a.SetFloat("f", 0.6f); }, true},
        {"f", "Greater", 0.5f, [](Animator& a) { a.SetFloat("f", 0.5f); }, false},
        {"f", "Less", 0.5f, [](Animator& a) { a.SetFloat("f", 0.4f); }, true},
        {"f", "Less", -1, [](Animator& a) { a.SetFloat("f", 0); }, false},
        {"i", "Equals", 3, [](Animator& a) { a.SetInteger("i", 3); }, true},
        {"i", "Equals", 3, [](Animator& a) { a.SetInteger("i", 2); }, false},
        {"i", "NotEqual", 3, [](Animator& a) { a.SetInteger("i", 2); }, true},
        {"i", "Greater", 1, [](Animator& a) { a.SetInteger("i", 2); }, true},
        {"i", "Less", 1, [](Animator& a) { a.SetInteger("i", 1); }, false},
        {"b", "If", 0, [](Animator& a) { a.SetBool("b", true); }, true},
        {"b", "If", 0, [](Animator&) {}, false},
        {"b", "IfNot", 0, [](Animator&) {}, true},
        {"b", "IfNot", 0, [](Animator& a) { a.SetBool("b", true); }, false},
        {"t", "If", 0, [](Animator& a) { a.SetTrigger("t"); }, true},
        {"t", "If", 0,
         [](Animator& a) {
             a.SetTrigger("t");
             a.ResetTrigger("t");
         },
         false},
        // The wrong type of value under the right name changes nothing.
        {"f", "Greater", 0.5f, [](Animator& a) { a.SetInteger("f", 7); }, false},
    };
    for (const Case& c : cases) {
        // A duration of 0 completes the transition within the single Evaluate below, so the
        // current state is already B when it is read.
        Animator* a = Make(Parse(fmt::format(
            R"({{{}, "states": [{{"name": "A"}}, {{"name": "B"}}],
                "transitions": [{{"from": "A", "to": "B", "duration": 0,
                  "conditions": [{{"parameter": "{}", "mode": "{}", "threshold": {}}}]}}]}})",
            PARAMETERS, c.parameter, c.mode, c.threshold)));
        c.set(*a);
        a->Evaluate(0.02f);
        EXPECT_EQ(a->CurrentStateName(), c.moves ? "B" : "A") << c.parameter << " " << c.mode;
    }
}

TEST_F(AnimatorTest, ATriggerIsUsedUpByTheTransitionThatTakesIt) {
    // Both transitions wait for the same trigger, so a trigger that survived its first use would
    // send the animator straight back to A.
    Animator* a = Make(Parse(std::string(R"({)") + std::string(PARAMETERS) + R"(,
        "states": [{"name": "A"}, {"name": "B"}],
        "transitions": [{"from": "A", "to": "B", "duration": 0, "conditions": [{"parameter": "t"}]},
                        {"from": "B", "to": "A", "duration": 0, "conditions": [{"parameter": "t"}]}]})"));
    a->SetTrigger("t");
    // GetBool also reads a trigger, which shows whether it is still pending.
    EXPECT_TRUE(a->GetBool("t"));
    a->Evaluate(0.02f);
    EXPECT_EQ(a->CurrentStateName(), "B");
    EXPECT_FALSE(a->GetBool("t"));
    // No trigger is set before this step, so the transition back must not fire.
    a->Evaluate(0.02f);
    EXPECT_EQ(a->CurrentStateName(), "B");  // not bounced back by the same trigger
    // A trigger that no transition can take now waits for one.
    a->SetTrigger("t");
    a->Evaluate(0.02f);
    EXPECT_EQ(a->CurrentStateName(), "A");
}

TEST_F(AnimatorTest, ExitTimeWaitsAndTheCrossFadeMixesBothStates) {
    // Clip A lasts 1 s, so exit time 1 means one full pass. The steps of 0.5 and 0.25 s are exact
    // in binary, so the sums hit the exit time and the fade's end without rounding.
    Animator* a = Make(Parse(R"({"states": [
        {"name": "A", "clip": )" +
                             Hold("position.x", 0) + R"(},
        {"name": "B", "clip": )" +
                             Hold("position.x", 10) + R"(}],
        "transitions": [{"from": "A", "to": "B", "hasExitTime": true, "exitTime": 1, "duration": 0.5}]})"));
    Transform& t = a->GetTransform();
    a->Evaluate(0.5f);
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_EQ(t.LocalPosition().x, 0.0f);
    a->Evaluate(0.5f);  // reaches the exit time
    EXPECT_TRUE(a->IsInTransition());
    EXPECT_EQ(a->NextStateName(), "B");
    // The fade is 0.25 / 0.5 = half done, which gives 0.5 × 0 + 0.5 × 10 = 5.
    a->Evaluate(0.25f);
    EXPECT_NEAR(t.LocalPosition().x, 5.0f, 1e-5);
    a->Evaluate(0.25f);
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_EQ(a->CurrentStateName(), "B");
    EXPECT_EQ(t.LocalPosition().x, 10.0f);
}

TEST_F(AnimatorTest, TheSpeedParameterScalesClipTime) {
    // With slope 1 at both keys the curve is a straight line, so y equals the clip time in
    // seconds. The clip gives no length and takes it from the last key, at 4 s.
    Animator* a = Make(Parse(R"({"parameters": [{"name": "spd", "type": "Float", "defaultFloat": 2}],
        "states": [{"name": "Run", "speedParameter": "spd", "clip": {"loop": false, "curves": [
            {"property": "position.y", "curve": [{"time": 0, "value": 0, "outTangent": 1},
                                                  {"time": 4, "value": 4, "inTangent": 1}]}]}}]})"));
    a->Evaluate(0.5f);  // 2 × 0.5 s of a 4 s clip
    EXPECT_NEAR(a->GetTransform().LocalPosition().y, 1.0f, 1e-5);
    a->SetFloat("spd", 0.5f);
    // A changed speed affects only time still to come: 0.5 × 2 s adds 1 s to the 1 s already
    // played, giving 2.
    a->Evaluate(2);
    EXPECT_NEAR(a->GetTransform().LocalPosition().y, 2.0f, 1e-5);
    a->SetSpeed(3);
    a->Evaluate(2);  // 3 × 0.5 × 2 s more: past the end of a clip that does not loop
    EXPECT_NEAR(a->GetTransform().LocalPosition().y, 4.0f, 1e-5);
    // Clip time has run on to 1 + 1 + 3 = 5 s, and 5 / 4 = 1.25. The pose stops at the last key,
    // but the normalised time is not clamped.
    EXPECT_NEAR(a->NormalizedTime(), 1.25f, 1e-5);
}

TEST_F(AnimatorTest, ABlendMixesTheTwoPosesAroundTheParameter) {
    // Pose "down": a Hermite curve from (0, 0) leaving with slope 2 to (1, 1) arriving flat; at
    // t = 0.5 the basis gives 0.5·0 + 0.125·2 + 0.5·1 − 0.125·0 = 0.75. Pose "up": 10 throughout.
    Animator* a = Make(Parse(R"({"parameters": [{"name": "wing", "type": "Float"}],
        "states": [{"name": "Fly", "blends": [{"parameter": "wing", "poses": [
          {"threshold": -1, "clip": {"loop": false, "curves": [
            {"path": "Wing/Left", "property": "rotation.z",
             "curve": [{"time": 0, "value": 0, "outTangent": 2}, {"time": 1, "value": 1}]},
            {"path": "Wing", "property": "color.a", "curve": [{"time": 0, "value": 0}]},
            {"path": "Wing", "property": "material._Glow", "curve": [{"time": 0, "value": 1}]},
            {"path": "Wing", "property": "material._Tint.g", "curve": [{"time": 0, "value": 0}]}]}},
          {"threshold": 1, "clip": {"loop": false, "length": 1, "curves": [
            {"path": "Wing/Left", "property": "rotation.z", "curve": [{"time": 0, "value": 10}]}]}}]}]}]})"));
    // A real context: the sprite renderer's default material has a compiled shader.
    static std::unique_ptr<GraphicsContext> gl = GraphicsContext::CreateOffscreen();
    // The context has to be current before the sprite renderer is added, since its default
    // material needs a compiled shader.
    gl->MakeCurrent();
    // The names and nesting have to match the curve paths "Wing" and "Wing/Left".
    SceneObject* wing = rt.CreateObject("Wing", &a->GetSceneObject());
    SceneObject* left = rt.CreateObject("Left", wing);
    // Only rotation.z is animated, so a y angle of 30 shows whether the other axes survive the
    // write.
    left->GetTransform().SetLocalEulerAngles({0, 30, 0});
    auto* sprite = wing->AddComponent<SpriteRenderer>();
    // This gives _Tint a rest value of 1, from which the "down" pose can pull g towards 0.
    sprite->GetMaterial()->SetColor("_Tint", Color(1, 1, 1, 1));
    // The weight comes from the thresholds: (0.3 - -1) / (1 - -1) = 0.65 for "up", which leaves
    // 0.35 for "down".
    a->SetFloat("wing", 0.3f);  // 0.65 of the way from "down" to "up"
    a->Evaluate(0.5f);
    const Vector3 e = left->GetTransform().LocalEulerAngles();
    EXPECT_NEAR(e.z, 0.35f * 0.75f + 0.65f * 10, 1e-3);
    EXPECT_NEAR(e.y, 30.0f, 1e-3);  // not animated: held
    // Properties only "down" drives move from their rest values by its weight.
    EXPECT_NEAR(sprite->GetColor().a, 1 + 0.35f * (0 - 1), 1e-5);
    // _Glow rests at 0 and gives 0 + 0.35 × (1 - 0) = 0.35; the green of _Tint rests at 1 and
    // gives 1 + 0.35 × (0 - 1) = 0.65.
    EXPECT_NEAR(sprite->GetMaterial()->GetFloat("_Glow"), 0.35f, 1e-5);
    EXPECT_NEAR(sprite->GetMaterial()->GetColor("_Tint").g, 0.65f, 1e-5);
    EXPECT_EQ(sprite->GetMaterial()->GetColor("_Tint").r, 1.0f);
    // The shared material is left alone.
    EXPECT_EQ(sprite->SharedMaterial()->GetFloat("_Glow"), 0.0f);
    // A parameter below the lowest threshold gives that pose full weight instead of extrapolating.
    // The step of 0 applies the new value without moving clip time, so "down" still reads 0.75.
    a->SetFloat("wing", -5);
    a->Evaluate(0);
    EXPECT_NEAR(left->GetTransform().LocalEulerAngles().z, 0.75f, 1e-3);
}

TEST_F(AnimatorTest, CopiesOfATemplateAnimateTheirOwnChildren) {
    auto controller = Parse(R"({"states": [{"name": "S", "clip": )" + Hold("position.x", 7, "Child") + "}]}");
    SceneObject* t = rt.CreateTemplate("Bird");
    rt.CreateObject("Child", t);
    t->AddComponent<Animator>()->SetController(controller);
    SceneObject* first = rt.Instantiate(*t);
    first->GetComponent<Animator>()->Evaluate(0.1f);
    // This copy is made from a bird that has already been animated, so it must find its own child
    // rather than keep using the first bird's.
    SceneObject* second = rt.Instantiate(*first);
    second->GetComponent<Animator>()->Evaluate(0.1f);
    EXPECT_EQ(second->FindChild("Child")->GetTransform().LocalPosition().x, 7.0f);
    EXPECT_EQ(t->FindChild("Child")->GetTransform().LocalPosition().x, 0.0f);
    // Running through the frame: the animator writes after the per-frame hooks.
    second->FindChild("Child")->GetTransform().SetLocalPosition({0, 0, 0});
    // The child was just set back to 0, so the 7 has to come from this frame.
    rt.Frame(0.02);
    EXPECT_EQ(second->FindChild("Child")->GetTransform().LocalPosition().x, 7.0f);
}

TEST_F(AnimatorTest, UnknownParametersAreReportedOnceAndChangeNothing) {
    std::vector<std::string> lines;
    // The sink takes every log level, so the count of lines below would also catch an unexpected
    // message.
    const auto sink =
        Log::AddSink([&](LogLevel, std::string_view m, std::uint64_t) { lines.emplace_back(m); });
    Animator* a = Make(Parse(R"({"parameters": [{"name": "sway", "type": "Float", "defaultFloat": 0.5}],
                                 "states": [{"name": "S"}]})"));
    EXPECT_TRUE(a->HasParameter("sway"));
    EXPECT_FALSE(a->HasParameter("peak"));
    EXPECT_EQ(a->GetFloat("sway"), 0.5f);
    // Two writes to the same unknown name may log one line between them, and the wrongly typed
    // call after them logs its own.
    a->SetFloat("swing", 1);
    a->SetFloat("swing", 2);
    a->SetTrigger("sway");  // a float, not a trigger
    // Removing the sink before the checks matters: a failing ASSERT returns early and would leave
    // a sink that refers to the destroyed lines.
    Log::RemoveSink(sink);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("float parameter 'swing' does not exist"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("parameter 'sway' is a float, not a trigger"), std::string::npos) << lines[1];
    EXPECT_EQ(a->GetFloat("sway"), 0.5f);
    EXPECT_EQ(a->GetFloat("swing"), 0.0f);
}

TEST_F(AnimatorTest, AParameterCurveRepeatsOverItsPeriod) {
    Animator* a =
        Make(Parse(R"({"parameters": [{"name": "sway", "type": "Float"}], "states": [{"name": "S"}]})"));
    // The driver sits on the animator's own object and names the parameter it writes.
    auto* driver = a->GetSceneObject().AddComponent<AnimatorParameterCurve>();
    FromJsonOverwrite(R"({"_parameter": "sway", "_period": 2,
                          "_curve": [{"time": 0, "value": 0, "outTangent": 1}, {"time": 2, "value": 2, "inTangent": 1}]})",
                      driver, TypeOf<AnimatorParameterCurve>());
    std::vector<float> seen;
    for (int i = 0; i < 6; ++i) {
        // The curve is y = t over 2 s. The fourth frame reaches t = 2, which wraps to 0, so the
        // key at 2 is not read and the sequence starts again.
        rt.Frame(0.5);
        seen.push_back(a->GetFloat("sway"));
    }
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 1, 1.5f, 0, 0.5f, 1}));
}

// A NaN parameter (a package's parameter curve with tangents of 3e38 overflows to inf − inf between
// its keys) keeps the value before it: the blend would weigh its poses by NaN.
TEST_F(AnimatorTest, ANaNParameterKeepsTheValueBeforeIt) {
    Animator* a = Make(Parse(R"({"parameters": [{"name": "sway", "type": "Float"}],
        "states": [{"name": "Sway", "blends": [{"parameter": "sway", "poses": [
          {"threshold": -1, "clip": )" +
                             Hold("rotation.z", 10) + R"(},
          {"threshold": 1, "clip": )" +
                             Hold("rotation.z", 30) + "}]}]}]}"));
    // This is the finite value that has to survive. The driver is added afterwards and tries to
    // overwrite it during the frame.
    a->SetFloat("sway", 0.5f);
    auto* driver = a->GetSceneObject().AddComponent<AnimatorParameterCurve>();
    // Each tangent is scaled by the 2 s span, and 3e38 × 2 passes the largest float. Between the
    // keys the two terms have opposite signs, so their sum is NaN.
    FromJsonOverwrite(R"({"_parameter": "sway", "_period": 2,
                          "_curve": [{"time": 0, "value": 0, "outTangent": 3e38}, {"time": 2, "value": 0, "inTangent": 3e38}]})",
                      driver, TypeOf<AnimatorParameterCurve>());
    rt.Frame(0.5);
    EXPECT_EQ(a->GetFloat("sway"), 0.5f);
    // The kept 0.5 lies (0.5 + 1) / 2 = 0.75 of the way between the thresholds, so the angle is
    // 2.5 + 22.5 = 25.
    EXPECT_NEAR(a->GetTransform().LocalEulerAngles().z, 0.25f * 10 + 0.75f * 30, 1e-3);
}

}  // namespace
