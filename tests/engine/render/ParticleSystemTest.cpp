#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "CameraFrameFixture.h"
#include "RenderTestSupport.h"
#include "engine/data/JsonMapper.h"
#include "engine/render/Camera.h"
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
