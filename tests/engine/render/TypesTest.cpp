/*
 * Checks that render components can be looked up by name, that scene JSON reaches their fields,
 * and that properties set on a visual effect reach the asset simulating it. The first test
 * overwrites fresh components from JSON text and reads them back through their getters. The second
 * gives an effect a small asset defined here, runs one frame and works out from the resulting
 * particles which properties arrived.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/data/JsonMapper.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/VisualEffect.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"

using namespace ambient;

namespace {

TEST(RenderTypes, ComponentsAreFoundByNameAndFilledFromSceneJson) {
    test::Context();
    RegisterRenderTypes();
    RegisterRenderTypes();  // twice is harmless
    for (const char* name : {"Camera", "SpriteRenderer", "LineRenderer", "MeshRenderer", "ParticleSystem",
                             "VisualEffect", "FullScreenPass"})
        EXPECT_NE(ComponentRegistry::Instance().Find(name), nullptr) << name;

    Runtime runtime;
    auto* sprite = runtime.CreateObject("s")->AddComponent<SpriteRenderer>();
    // The keys are the underscored field names, and 0.5 and 0.25 have exact float values, so the
    // colour can be compared without a tolerance.
    FromJsonOverwrite(
        R"({"_color": {"r": 1, "g": 0.5, "b": 0, "a": 0.25}, "_sortingOrder": 3, "_flipX": true})", *sprite);
    EXPECT_EQ(sprite->GetColor(), Color(1, 0.5f, 0, 0.25f));
    EXPECT_EQ(sprite->SortingOrder(), 3);
    EXPECT_TRUE(sprite->FlipX());

    auto* ps = runtime.CreateObject("p")->AddComponent<ParticleSystem>();
    // Enum fields are given by the enumerator's name, here "World" and below "Depth", not by
    // number.
    FromJsonOverwrite(
        R"({"_simulationSpace": "World", "_maxParticles": 12, "_force": {"x": 1, "y": 2, "z": 0}})", *ps);
    EXPECT_EQ(ps->SimulationSpace(), ParticleSystemSimulationSpace::World);
    EXPECT_EQ(ps->MaxParticles(), 12);

    auto* cam = runtime.CreateObject("c")->AddComponent<Camera>();
    FromJsonOverwrite(R"({"_orthographic": false, "_fieldOfView": 40, "_clearFlags": "Depth"})", *cam);
    EXPECT_FALSE(cam->Orthographic());
    EXPECT_FLOAT_EQ(cam->FieldOfView(), 40);
    EXPECT_EQ(cam->ClearFlags(), CameraClearFlags::Depth);
}

// An effect that places one particle per pixel row of its "RadarDataMapTexture" height at
// "Coordinate", pulled by "Mavity": enough to see that properties reach the asset.
class PullEffect : public VisualEffectAsset {
public:
    // Every value is rebuilt from the properties and dt, with nothing carried over from the
    // previous call, so the result depends only on the latest step. Without a texture the particle
    // list becomes empty.
    void Simulate(VisualEffect& effect, std::vector<Particle>& particles, float dt) override {
        const auto tex = effect.GetTexture("RadarDataMapTexture");
        particles.resize(tex ? static_cast<size_t>(tex->Height()) : 0);
        const Vector2 c = effect.GetVector2("Coordinate"), g = effect.GetVector2("Mavity");
        for (size_t i = 0; i < particles.size(); ++i) {
            particles[i].position = Vector3(c.x + g.x * dt, c.y + g.y * dt + static_cast<float>(i), 0);
            particles[i].startSize = effect.GetFloat("Size");
            const Vector4 col = effect.GetVector4("CoreColor");
            // Components are expected in 0..1: 1 gives 255, and 0.5 gives 127 because the cast
            // cuts off the fraction.
            particles[i].startColor =
                Color32(static_cast<std::uint8_t>(col.x * 255), static_cast<std::uint8_t>(col.y * 255),
                        static_cast<std::uint8_t>(col.z * 255), 255);
        }
    }
};

TEST(RenderTypes, VisualEffectPropertiesReachItsAsset) {
    test::Context();
    Runtime runtime;
    auto* vfx = runtime.CreateObject("vfx")->AddComponent<VisualEffect>();
    EXPECT_FALSE(vfx->HasTexture("RadarDataMapTexture"));
    vfx->SetAsset(std::make_shared<PullEffect>());
    // The size of 3 gives the texture three rows, hence the three particles expected below.
    vfx->SetTexture("RadarDataMapTexture", Texture::Solid(Color(1, 1, 1, 1), 3));
    vfx->SetVector2("Coordinate", Vector2(1, 2));
    vfx->SetVector2("Mavity", Vector2(10, 0));
    vfx->SetVector4("CoreColor", Vector4(1, 0, 0, 1));
    vfx->SetFloat("Size", 0.5f);
    EXPECT_TRUE(vfx->HasVector2("Mavity"));
    EXPECT_FALSE(vfx->HasVector4("Mavity"));  // a name holds one kind
    runtime.Frame(0.1f);
    // An ASSERT, since the lines below index up to particle 2.
    ASSERT_EQ(vfx->Particles().size(), 3u);
    // For particle 2 with dt 0.1: x = 1 + 10 * 0.1 = 2, and y = 2 + 0 * 0.1 + 2 = 4, the last 2
    // being its index.
    EXPECT_NEAR(vfx->Particles()[2].position.x, 2.0f, 1e-5f);
    EXPECT_NEAR(vfx->Particles()[2].position.y, 4.0f, 1e-5f);
    EXPECT_EQ(vfx->Particles()[0].startColor, Color32(255, 0, 0, 255));
}

}  // namespace
