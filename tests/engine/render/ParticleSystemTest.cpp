#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "CameraFrameFixture.h"
#include "RenderTestSupport.h"
#include "engine/data/JsonMapper.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemForceField.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Shader.h"
#include "engine/scene/Runtime.h"
#include "tests/support/LogCapture.h"

using namespace ambient;
using test::Near;

namespace {

constexpr std::array<int, 4> BACKGROUND{0, 0, 0, 255};

class Particles : public test::CameraFrameFixture {
protected:
    Particles() : CameraFrameFixture(Color(0, 0, 0, 1)) {}

    ParticleSystem* System(Vector3 at = Vector3(0, 0, 0)) {
        SceneObject* o = runtime.CreateObject("ps");
        o->GetTransform().SetPosition(at);
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->SetMaterial(std::make_shared<Material>(Shader::Find("Unlit/Color")));
        ps->Stop();
        ps->SetStartSpeed(0);
        ps->SetStartLifetime(INFINITY);
        return ps;
    }
};

// A billion particles (a typing error in a package) would reserve tens of gigabytes; whether the
// maximum comes from the scene's field or from a script, it is cut with a warning.
TEST_F(Particles, AMaximumBeyondAnyEffectIsCutWithAWarning) {
    LogCapture log;
    ParticleSystem* set = System();
    set->SetMaxParticles(1000000000);
    EXPECT_EQ(set->MaxParticles(), ParticleSystem::MAX_PARTICLES);
    runtime.BeginAwakeBatch();
    auto* read = runtime.CreateObject("read")->AddComponent<ParticleSystem>();
    FromJsonOverwrite(R"({"_maxParticles": 2147483647})", *read);
    runtime.EndAwakeBatch();
    EXPECT_EQ(read->MaxParticles(), ParticleSystem::MAX_PARTICLES);
    EXPECT_EQ(log.Count("_maxParticles 1000000000 is more than 65536"), 1u);
    EXPECT_EQ(log.Count("_maxParticles 2147483647 is more than 65536"), 1u);
    set->SetMaxParticles(-5);
    EXPECT_EQ(set->MaxParticles(), 0);
    set->Emit(3);
    EXPECT_TRUE(set->Particles().empty());
}

// A gravity modifier of ±3e38 from a package made the acceleration infinite and the particles (and
// the bubbles' bodies that follow them) NaN; it is held to ±1e6 with a warning and stays finite.
TEST_F(Particles, AGravityModifierBeyondAMillionIsCutWithAWarning) {
    LogCapture log;
    for (float g : {3e38f, -3e38f}) {
        runtime.BeginAwakeBatch();
        auto* ps = runtime.CreateObject("fall")->AddComponent<ParticleSystem>();
        FromJsonOverwrite(
            fmt::format(R"({{"_gravityModifier": {}, "_startLifetime": 100, "_playOnAwake": false}})", g),
            *ps);
        runtime.EndAwakeBatch();
        EXPECT_EQ(ps->GravityModifier(), std::copysign(1e6f, g));
        ps->Emit(1);
        for (int k = 0; k < 300; ++k) runtime.Frame(1.0 / 30);
        ASSERT_EQ(ps->Particles().size(), 1u);
        const Vector3 p = ps->Particles()[0].position;
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << g;
    }
    EXPECT_EQ(log.Count("ParticleSystem._gravityModifier 3e+38 is outside -1e+06 to 1e+06; keeping 1e+06"),
              1u);
    EXPECT_EQ(log.Count("ParticleSystem._gravityModifier -3e+38 is outside -1e+06 to 1e+06; keeping -1e+06"),
              1u);
}

// Whether a system has particles and every one, and every corner of its quads, is finite.
::testing::AssertionResult StaysFinite(ParticleSystem& ps, const Camera& camera) {
    auto finite = [](const Vector3& v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    };
    if (ps.Particles().empty()) return ::testing::AssertionFailure() << "no particles";
    for (const Particle& p : ps.Particles())
        if (!finite(p.position) || !finite(p.velocity) || !finite(p.rotation3D) ||
            !std::isfinite(p.rotation) || !std::isfinite(p.startSize))
            return ::testing::AssertionFailure() << "a particle at " << p.position.x << ", " << p.position.y
                                                 << " moving " << p.velocity.x << ", " << p.velocity.y;
    DrawList list;
    ps.Collect(list, camera);
    if (list.Vertices().empty()) return ::testing::AssertionFailure() << "no quads";
    for (const RenderVertex& r : list.Vertices())
        if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.z))
            return ::testing::AssertionFailure() << "a quad corner at " << r.x << ", " << r.y << ", " << r.z;
    return ::testing::AssertionSuccess();
}

// A package's number at the float limit in any of these fields overflowed the simulation in a few
// frames: a velocity, position or angle to inf, or a quad corner to inf (then NaN in the frame and in
// the bodies that follow particles). Each is held to a million with a warning naming it, and the
// particles and their quads stay finite over ten seconds. A drag in range also overshot once it took
// more than the whole velocity in a step.
TEST_F(Particles, FieldsThatOverflowTheSimulationAreHeld) {
    struct Case {
        const char* system;  // the system's fields; {v} is the value
        const char* field;   // a force field's fields, if any
        const char* warning;
        size_t warnings;  // per value
    };
    const Case cases[] = {
        {R"("_startSpeed": {v})", nullptr, "ParticleSystem._startSpeed", 1},
        {R"("_forceEnabled": true, "_force": {{"x": {v}, "y": {v}, "z": {v}}})", nullptr,
         "ParticleSystem._force.", 3},
        {R"("_startAngularSpeed": {{"x": {v}, "y": {v}, "z": {v}}})", nullptr,
         "ParticleSystem._startAngularSpeed.", 3},
        {R"("_startRotation3DEnabled": true, "_startRotation3D": {{"x": {v}, "y": {v}, "z": {v}}},
            "_startRotation3DRandom": {{"x": {v}, "y": {v}, "z": {v}}})",
         nullptr, "ParticleSystem._startRotation3D", 6},
        // A legitimate pivot or object scale takes the size, pivot or radius past the float range.
        {R"("_startSize": {v}, "_pivot": {{"x": 1, "y": 1, "z": 0}})", nullptr, "ParticleSystem._startSize",
         1},
        {R"("_startSize": 2, "_pivot": {{"x": {v}, "y": {v}, "z": 0}})", nullptr, "ParticleSystem._pivot.",
         2},
        {R"("_shapeRadius": {v}, "_shape": "Sphere")", nullptr, "ParticleSystem._shapeRadius", 1},
        {"", R"("_gravity": {v})", "ParticleSystemForceField._gravity", 1},
        {"", R"("_drag": {v})", "ParticleSystemForceField._drag", 1},
        {"", R"("_drag": 100)", nullptr, 0},
    };
    for (const Case& c : cases)
        for (float v : {3e38f, -3e38f}) {
            SCOPED_TRACE(::testing::Message() << c.system << (c.field ? c.field : "") << " = " << v);
            LogCapture log;
            runtime.BeginAwakeBatch();
            SceneObject* o = runtime.CreateObject("sparks");
            o->GetTransform().SetLocalScale(Vector3(2, 2, 2));
            auto* ps = o->AddComponent<ParticleSystem>();
            ps->SetMaterial(std::make_shared<Material>(Shader::Find("Unlit/Color")));
            const std::string own = *c.system ? fmt::format(fmt::runtime(c.system), fmt::arg("v", v)) : "";
            FromJsonOverwrite(fmt::format(R"({{"_startLifetime": 100, "_emissionRate": 10{}{}}})",
                                          own.empty() ? "" : ", ", own),
                              *ps);
            SceneObject* f = nullptr;
            if (c.field) {
                f = runtime.CreateObject("pull");
                FromJsonOverwrite(fmt::format(R"({{"_endRange": 1e30, {}}})",
                                              fmt::format(fmt::runtime(c.field), fmt::arg("v", v))),
                                  *f->AddComponent<ParticleSystemForceField>());
            }
            runtime.EndAwakeBatch();
            for (int k = 0; k < 300; ++k) runtime.Frame(1.0 / 30);
            EXPECT_TRUE(StaysFinite(*ps, *camera));
            if (c.warning) {
                EXPECT_EQ(log.Count(c.warning), c.warnings);
            }
            EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings);
            runtime.DestroyImmediate(o);
            if (f) runtime.DestroyImmediate(f);
        }
}

// A rate of 1e38 a second is more than any count holds: the system fills up to its maximum.
TEST_F(Particles, ARateBeyondAnyCountFillsTheSystem) {
    ParticleSystem* ps = System();
    ps->SetMaxParticles(4);
    ps->SetEmissionRate(3e38f);
    ps->Play();
    runtime.Frame(1.0 / 30);
    EXPECT_EQ(ps->Particles().size(), 4u);
    runtime.Frame(1.0 / 30);
    EXPECT_EQ(ps->Particles().size(), 4u);
}

// Each emission overrides only what it names; the rest comes from the system's start values.
TEST_F(Particles, EmissionOverridesOnlyTheNamedStartValues) {
    ParticleSystem* ps = System();
    ps->SetStartSize(0.5f);
    ps->SetStartRotation(10);
    ps->SetMaxParticles(5);
    ParticleEmitParams sized;
    sized.applyStartSize = true;
    sized.startSize = 2.5f;
    ParticleEmitParams turned;
    turned.applyRotation = true;
    turned.rotation = 200;
    ParticleEmitParams placed;
    placed.applyPosition = placed.applyRotation3D = true;
    placed.position = Vector3(1, 2, 3);
    placed.rotation3D = Vector3(30, 40, 50);
    ps->Emit(sized, 2);
    ps->Emit(turned, 1);
    ps->Emit(placed, 4);  // only two fit under the maximum
    const std::vector<Particle>& p = ps->Particles();
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p[0].startSize, 2.5f);
    EXPECT_EQ(p[0].rotation, 10);
    EXPECT_EQ(p[2].startSize, 0.5f);
    EXPECT_EQ(p[2].rotation, 200);
    EXPECT_EQ(p[2].rotation3D.z, 200);
    EXPECT_EQ(p[4].position, Vector3(1, 2, 3));
    EXPECT_EQ(p[4].rotation3D, Vector3(30, 40, 50));
    EXPECT_EQ(p[4].rotation, 50);
    EXPECT_EQ(p[4].startSize, 0.5f);
}

// A quad tipped 60° about the camera's right axis is drawn half as tall; without 3-D start rotation
// the same particle is drawn square, and its spin turns all three angles.
TEST_F(Particles, ThreeDimensionalRotationForeshortensTheQuad) {
    ParticleSystem* ps = System();
    ps->SetStartSize(4);  // 72 px
    ps->SetStartRotation3D(Vector3(60, 0, 0));
    ps->SetStartColor(Color(1, 1, 1, 1));
    ps->Emit(1);
    test::Image img = Draw();
    EXPECT_TRUE(Near(At(img, {0, 0, 0}), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(At(img, {1.8f, 0, 0}), {255, 255, 255, 255}));  // full width
    EXPECT_TRUE(Near(At(img, {0, 0.8f, 0}), {255, 255, 255, 255}));  // inside half the height
    EXPECT_TRUE(Near(At(img, {0, 1.4f, 0}), BACKGROUND));            // beyond it
    ps->SetStartRotation3DEnabled(false);
    img = Draw();
    EXPECT_TRUE(Near(At(img, {0, 1.4f, 0}), {255, 255, 255, 255}));

    ps->Clear();
    ps->SetStartRotation3D(Vector3(0, 0, 0));
    ps->SetStartAngularSpeed(Vector3(90, 90, 90));
    ps->Emit(1);
    const Vector3 spin = ps->Particles()[0].angularVelocity3D;
    ps->Simulate(0.5f);
    const Particle& p = ps->Particles()[0];
    EXPECT_FLOAT_EQ(p.rotation3D.x, spin.x * 0.5f);
    EXPECT_FLOAT_EQ(p.rotation3D.y, spin.y * 0.5f);
    EXPECT_FLOAT_EQ(p.rotation, spin.z * 0.5f);
    EXPECT_LE(std::fabs(spin.x), 90.0f);
}

// A field pulls particles within its range toward its centre at its gravity (a component may change
// it at any time), slows them by its drag, and leaves particles outside the range alone.
TEST_F(Particles, ForceFieldPullsWithinItsRangeOnly) {
    SceneObject* f = runtime.CreateObject("field");
    f->GetTransform().SetPosition(Vector3(0, 0, 0));
    auto* field = f->AddComponent<ParticleSystemForceField>();
    field->SetEndRange(3);
    field->SetGravity(2);
    // A local system moved to x = 2: its particle at local 0 sits 2 units right of the field.
    ParticleSystem* near = System(Vector3(2, 0, 0));
    ParticleSystem* far = System(Vector3(5, 0, 0));
    near->Emit(1);
    far->Emit(1);
    near->Simulate(0.5f);
    far->Simulate(0.5f);
    EXPECT_NEAR(near->Particles()[0].velocity.x, -1.0f, 1e-6f);
    EXPECT_EQ(far->Particles()[0].velocity, Vector3(0, 0, 0));

    field->SetGravity(-4);
    field->SetDrag(1);
    near->Simulate(0.25f);  // v = -1 + (+4 + 1 × 1) × 0.25
    EXPECT_NEAR(near->Particles()[0].velocity.x, 0.25f, 1e-5f);

    near->SetExternalForcesEnabled(false);
    near->Simulate(0.25f);
    EXPECT_NEAR(near->Particles()[0].velocity.x, 0.25f, 1e-5f);
    near->SetExternalForcesEnabled(true);
    f->SetActive(false);
    near->Simulate(0.25f);
    EXPECT_NEAR(near->Particles()[0].velocity.x, 0.25f, 1e-5f);
}

}  // namespace

namespace {

// A particle fades in over its first and out over its last FadeSeconds; one that lives for ever
// only ever shows its own colour.
TEST_F(Particles, FadeInAndOutOverLifetime) {
    ParticleSystem* ps = System();
    ps->SetMaterial(std::make_shared<Material>(Shader::Find("Particles/Alpha")));
    ps->SetStartSize(2);
    ps->SetStartLifetime(2);
    ps->SetFadeSeconds(0.5f);
    ps->Emit(1);
    struct Case {
        float advance;
        int grey;
    };
    for (const Case& c :
         {Case{0.0f, 0}, Case{0.25f, 128}, Case{0.5f, 255}, Case{1.0f, 128}, Case{0.125f, 64}}) {
        ps->Simulate(c.advance);
        EXPECT_TRUE(Near(At(Draw(), {0, 0, 0}), {c.grey, c.grey, c.grey, 255}, 4)) << "age +" << c.advance;
    }
    ps->Clear();
    ps->SetStartLifetime(INFINITY);
    ps->Emit(1);
    EXPECT_TRUE(Near(At(Draw(), {0, 0, 0}), {255, 255, 255, 255}));
}

}  // namespace
