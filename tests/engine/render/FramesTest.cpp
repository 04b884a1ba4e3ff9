#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "CameraFrameFixture.h"
#include "RenderTestSupport.h"
#include "engine/core/Gradient.h"
#include "engine/render/Camera.h"
#include "engine/render/FullScreenPass.h"
#include "engine/render/Graphics.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Overlay.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Shader.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureBake.h"
#include "engine/scene/Runtime.h"

using namespace ambient;
using test::Near;

namespace {

const Color BACKGROUND(0.1f, 0.12f, 0.2f, 1);

class Frames : public test::CameraFrameFixture {
protected:
    Frames() : CameraFrameFixture(BACKGROUND) {}

    SpriteRenderer* AddSprite(const char* name, Vector3 position, std::shared_ptr<Sprite> sprite, Color color,
                              int order = 0) {
        SceneObject* o = runtime.CreateObject(name);
        o->GetTransform().SetPosition(position);
        auto* r = o->AddComponent<SpriteRenderer>();
        r->SetSprite(std::move(sprite));
        r->SetColor(color);
        r->SetSortingOrder(order);
        return r;
    }

    // A white line a unit wide across the frame: edges that samples smooth.
    void AddWideLine() {
        auto* line = runtime.CreateObject("line")->AddComponent<LineRenderer>();
        const Vector3 points[] = {{-6, -4, 0}, {6, 3, 0}};
        line->SetPositions(points);
        line->SetStartWidth(1);
        line->SetEndWidth(1);
    }
};

TEST_F(Frames, EmptySceneShowsTheBackground) {
    const test::Image img = Draw();
    EXPECT_TRUE(Near(img.At(0, 0), {26, 31, 51, 255}));
    EXPECT_TRUE(Near(img.At(319, 179), {26, 31, 51, 255}));
    EXPECT_EQ(world.Stats().drawCalls, 0);
}

TEST_F(Frames, SpriteColourAndSorting) {
    // 64 px at 32 px per unit: 2 units square.
    auto white = Sprite::Create(Texture::Solid(Color(1, 1, 1, 1), 64), 32);
    // Created on top first, but a lower order: sorting, not creation, decides.
    AddSprite("green", Vector3(0.5f, 0, 0), white, Color(0, 1, 0, 0.5f), 1);
    AddSprite("red", Vector3(-0.5f, 0, 0), white, Color(1, 0, 0, 1), 0);
    // A later layer wins over any order.
    SortingLayer::Define({"Background", "Default", "Front"});
    SpriteRenderer* front = AddSprite("blue", Vector3(2.5f, 1.5f, 0), white, Color(0, 0, 1, 1), -100);
    front->SetSortingLayerName("Front");
    AddSprite("behind", Vector3(2.5f, 1.5f, 0), white, Color(1, 1, 0, 1), 100)
        ->SetSortingLayerName("Background");

    const test::Image img = Draw();
    EXPECT_TRUE(Near(At(img, {-1.2f, 0, 0}), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(At(img, {0, 0, 0}), {128, 128, 0, 255}, 4));     // half green over red
    EXPECT_TRUE(Near(At(img, {1.2f, 0, 0}), {13, 144, 26, 255}, 4));  // half green over the background
    EXPECT_TRUE(Near(At(img, {2.5f, 1.5f, 0}), {0, 0, 255, 255}));
    EXPECT_TRUE(test::MatchesReference(img, "sprite_colour_sorting"));
}

TEST_F(Frames, SpriteSwapAndRegionAndPivot) {
    // A 2x2 checker texture: the sprite shows only its top-right cell.
    const std::uint8_t px[] = {255, 0, 0,   255, 0,   255, 0, 255,   // top row: red, green
                               0,   0, 255, 255, 255, 255, 0, 255};  // bottom row: blue, yellow
    auto tex = Texture::FromPixels(2, 2, px);
    tex->SetFilter(FilterMode::Point);
    auto topRight = Sprite::Create(tex, Rect(1, 1, 1, 1), Vector2(0, 0), 0.5f);  // 2 units, pivot lower-left
    SpriteRenderer* r = AddSprite("s", Vector3(0, 0, 0), topRight, Color(1, 1, 1, 1));
    test::Image img = Draw();
    EXPECT_TRUE(Near(At(img, {1, 1, 0}), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(At(img, {-1, -1, 0}), {26, 31, 51, 255}));

    r->SetSprite(
        Sprite::Create(tex, Rect(0, 0, 1, 1), Vector2(1, 1), 0.5f));  // bottom-left cell, pivot top-right
    img = Draw();
    EXPECT_TRUE(Near(At(img, {-1, -1, 0}), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(At(img, {1, 1, 0}), {26, 31, 51, 255}));
}

TEST_F(Frames, LineWithColourRamp) {
    auto* line = runtime.CreateObject("line")->AddComponent<LineRenderer>();
    const Vector3 points[] = {{-7, -3, 0}, {0, 3, 0}, {7, -3, 0}};
    line->SetPositions(points);
    line->SetStartWidth(0.6f);
    line->SetEndWidth(0.6f);
    line->SetStartColor(Color(0, 0, 1, 1));
    line->SetEndColor(Color(1, 1, 0, 1));
    const test::Image img = Draw();
    EXPECT_TRUE(Near(At(img, {-6.8f, -2.83f, 0}), {0, 0, 255, 255}, 20));
    EXPECT_TRUE(Near(At(img, {0, 2.9f, 0}), {128, 128, 128, 255}, 8));  // halfway along the length
    EXPECT_TRUE(Near(At(img, {6.8f, -2.83f, 0}), {255, 255, 0, 255}, 20));
    EXPECT_TRUE(Near(At(img, {0, -2, 0}), {26, 31, 51, 255}));
    EXPECT_TRUE(test::MatchesReference(img, "line_colour_ramp"));
}

// A line thinner than a pixel, drawn by a shader that covers each pixel by the line's share of it:
// with a pixel's padding every column it crosses holds its width in coverage, at any size; without,
// it falls apart into the few pixels whose centres it happens to cross.
TEST_F(Frames, APaddedHairLineCoversEveryColumnByItsWidthAtAnySize) {
    // The line's vertices are in world space already.
    constexpr const char* COVER = R"(#pragma blend alpha
precision highp float;
#ifdef VERTEX
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
uniform mat4 u_ViewProjection;
out vec2 v_uv;
void main() { v_uv = a_uv; gl_Position = u_ViewProjection * vec4(a_position, 1.0); }
#else
in vec2 v_uv;
out vec4 fragColor;
void main() {
    float across = v_uv.y - 0.5;
    float pixel = max(fwidth(v_uv.y), 1e-6);
    float cover = (min(across + 0.5 * pixel, 0.5) - max(across - 0.5 * pixel, -0.5)) / pixel;
    fragColor = vec4(1.0, 1.0, 1.0, clamp(cover, 0.0, 1.0));
}
#endif)";
    camera->SetBackgroundColor(Color(0, 0, 0, 1));
    auto* line = runtime.CreateObject("hair")->AddComponent<LineRenderer>();
    const Vector3 points[] = {{-6, -1, 0}, {6, 1, 0}};
    line->SetPositions(points);
    const float width = 0.03f, slope = 1.0f / 6.0f;
    line->SetStartWidth(width);
    line->SetEndWidth(width);
    line->SetMaterial(std::make_shared<Material>(Shader::FromSource("Test/Cover", COVER)));
    // Per column, the summed coverage against the width the column cuts, in pixels.
    auto columns = [&](int height) {
        auto frame = RenderTexture::Create(height * 16 / 9, height);
        world.Render(runtime, *frame);
        const test::Image img = test::Read(*frame);
        const float pixelsPerUnit = static_cast<float>(height) / 10.0f;
        const float expected = width * pixelsPerUnit * std::sqrt(1.0f + slope * slope);
        float least = 1e9f, most = 0.0f;
        for (int x = img.width / 4; x < img.width * 3 / 4; ++x) {  // inside the line's ends
            float sum = 0.0f;
            for (int y = 0; y < img.height; ++y) sum += static_cast<float>(img.At(x, y)[0]) / 255.0f;
            least = std::min(least, sum / expected);
            most = std::max(most, sum / expected);
        }
        return std::pair(least, most);
    };
    for (int height : {180, 720, 2160}) {
        SCOPED_TRACE(height);
        line->SetPixelPadding(1.0f);
        const auto [least, most] = columns(height);
        EXPECT_GT(least, 0.75f);
        EXPECT_LT(most, 1.25f);
    }
    line->SetPixelPadding(0.0f);
    EXPECT_LT(columns(180).first, 0.1f) << "unpadded, a column misses the line altogether";
}

TEST_F(Frames, ParticlesEmittedAndWrittenBack) {
    SceneObject* o = runtime.CreateObject("ps");
    o->GetTransform().SetPosition(Vector3(0, 0, 0));
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->SetMaterial(std::make_shared<Material>(Shader::Find("Particles/Alpha")));
    ps->Stop();
    ps->SetMaxParticles(12);
    ps->SetStartSize(1);
    ps->SetStartLifetime(INFINITY);
    ps->Emit(20);
    ASSERT_EQ(ps->ParticleCount(), 12);  // capped at the maximum

    std::vector<Particle> particles(12);
    ASSERT_EQ(ps->GetParticles(particles), 12);
    for (int i = 0; i < 12; ++i) {
        particles[i].position = Vector3(-5.5f + (i % 6) * 2.2f, i < 6 ? 1.5f : -1.5f, 0);
        particles[i].velocity = Vector3(0, 0, 0);
        particles[i].startColor = i % 2 ? Color32(255, 128, 0, 255) : Color32(0, 200, 255, 255);
    }
    ps->SetParticles(particles);
    ps->Simulate(0.5f);  // no velocity: they stay put and, with infinite lifetime, alive
    ASSERT_EQ(ps->ParticleCount(), 12);

    const test::Image img = Draw();
    EXPECT_TRUE(Near(At(img, particles[0].position), {0, 200, 255, 255}));
    EXPECT_TRUE(Near(At(img, particles[7].position), {255, 128, 0, 255}));
    EXPECT_TRUE(Near(At(img, {0, 0, 0}), {26, 31, 51, 255}));
    EXPECT_EQ(world.Stats().drawCalls, 1);  // one system, one call
    EXPECT_TRUE(test::MatchesReference(img, "particles_written_back"));
}

TEST_F(Frames, ParticlesMoveWithForceAndDie) {
    auto* ps = runtime.CreateObject("ps")->AddComponent<ParticleSystem>();
    ps->Stop();
    ps->SetStartSpeed(0);
    ps->SetStartLifetime(1);
    ps->SetForceOverLifetime(Vector3(2, 0, 0));
    ps->Emit(3);
    ps->Simulate(0.5f);
    std::vector<Particle> p(3);
    ASSERT_EQ(ps->GetParticles(p), 3);
    EXPECT_NEAR(p[0].velocity.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p[0].position.x, 0.5f, 1e-5f);
    EXPECT_NEAR(p[0].remainingLifetime, 0.5f, 1e-5f);
    ps->Simulate(0.6f);
    EXPECT_EQ(ps->ParticleCount(), 0);

    // Emission while playing follows the rate, fractions carried over.
    ps->SetEmissionRate(10);
    ps->SetStartLifetime(100);
    ps->Play();
    for (int i = 0; i < 7; ++i) ps->Simulate(0.05f);
    EXPECT_EQ(ps->ParticleCount(), 3);
}

TEST_F(Frames, ParticlesDrawTheirStartColourFromAGradientEach) {
    auto* ps = runtime.CreateObject("ps")->AddComponent<ParticleSystem>();
    ps->Stop();
    ps->SetStartColor(Gradient({{Color(1, 0, 0, 1), 0.0f}, {Color(0, 0, 1, 1), 1.0f}}, {{1.0f, 0.0f}}));
    ps->Emit(64);
    int reddish = 0, bluish = 0;
    for (const Particle& p : ps->Particles()) {
        EXPECT_EQ(p.startColor.g, 0);
        EXPECT_NEAR(p.startColor.r + p.startColor.b, 255, 1);  // on the gradient
        (p.startColor.r > p.startColor.b ? reddish : bluish) += 1;
    }
    EXPECT_GT(reddish, 10);
    EXPECT_GT(bluish, 10);
    ps->Clear();
    ps->SetStartColor(Color(0, 1, 0, 1));  // one colour again
    ps->Emit(8);
    for (const Particle& p : ps->Particles()) EXPECT_EQ(p.startColor, Color32(0, 255, 0, 255));
}

TEST_F(Frames, ParticleSpaceAndRendererPivot) {
    struct Case {
        ParticleSystemSimulationSpace space;
        Vector3 pivot;
        float expectedX;  // the system starts at x = 1, emits there, then moves to x = 4
    };
    const Case cases[] = {{ParticleSystemSimulationSpace::World, {0, 0, 0}, 1.0f},
                          {ParticleSystemSimulationSpace::Local, {0, 0, 0}, 4.0f},
                          {ParticleSystemSimulationSpace::Local, {2, 0, 0}, 4.0f + 2 * 0.8f}};
    for (const Case& c : cases) {
        SceneObject* o = runtime.CreateObject("ps");
        o->GetTransform().SetPosition(Vector3(1, 0, 0));
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->Stop();
        ps->SetStartSpeed(0);
        ps->SetSimulationSpace(c.space);
        ps->SetRendererPivot(c.pivot);
        ps->SetStartSize(0.8f);
        ps->Emit(1);
        o->GetTransform().SetPosition(Vector3(4, 0, 0));
        const test::Image img = Draw();
        EXPECT_GT(At(img, {c.expectedX, 0, 0})[0], 200) << c.expectedX;  // the soft spot's bright centre
        EXPECT_LT(At(img, {c.expectedX + 1.2f, 0, 0})[0], 40) << c.expectedX;
        runtime.DestroyImmediate(o);
    }
}

TEST_F(Frames, TextureOffsetAndScaleMoveTheSampling) {
    const std::uint8_t px[] = {255, 0, 0, 255, 0, 255, 0, 255,   // top: red, green
                               255, 0, 0, 255, 0, 255, 0, 255};  // bottom: red, green
    auto tex = Texture::FromPixels(2, 2, px);
    tex->SetFilter(FilterMode::Point);
    tex->SetWrap(WrapMode::Repeat);
    SceneObject* o = runtime.CreateObject("quad");
    o->GetTransform().SetLocalScale(Vector3(8, 8, 1));
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetMesh(Mesh::Quad());
    auto material = std::make_shared<Material>(Shader::Find("Unlit/Texture"));
    material->SetMainTexture(tex);
    r->SetSharedMaterial(material);
    test::Image img = Draw();
    EXPECT_TRUE(Near(At(img, {-2, 0, 0}), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(At(img, {2, 0, 0}), {0, 255, 0, 255}));

    material->SetMainTextureOffset(Vector2(0.5f, 0));  // half a repeat: the halves swap
    img = Draw();
    EXPECT_TRUE(Near(At(img, {-2, 0, 0}), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(At(img, {2, 0, 0}), {255, 0, 0, 255}));

    material->SetMainTextureOffset(Vector2(0, 0));
    material->SetMainTextureScale(Vector2(2, 1));  // two repeats across the quad
    img = Draw();
    EXPECT_TRUE(Near(At(img, {-3, 0, 0}), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(At(img, {-1, 0, 0}), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(At(img, {1, 0, 0}), {255, 0, 0, 255}));
}

TEST_F(Frames, MaterialParameterChangeAndOwnCopy) {
    auto shader = Shader::FromSource("Test/Tint", R"(
#pragma default _Tint 1 1 1 1
uniform mat4 u_ViewProjection;
uniform mat4 u_Model;
uniform vec4 _Tint;
uniform float _Levels[3];
#ifdef VERTEX
layout(location = 0) in vec3 a_position;
void main() { gl_Position = u_ViewProjection * u_Model * vec4(a_position, 1.0); }
#endif
#ifdef FRAGMENT
out vec4 fragColor;
void main() { fragColor = vec4(_Tint.rgb * (_Levels[0] + _Levels[1] + _Levels[2]), 1.0); }
#endif
)");
    auto shared = std::make_shared<Material>(shader);
    const float levels[] = {0.25f, 0.25f, 0.5f};
    shared->SetFloatArray("_Levels", levels);
    auto quad = Mesh::Quad();
    auto add = [&](const char* name, float x) {
        SceneObject* o = runtime.CreateObject(name);
        o->GetTransform().SetPosition(Vector3(x, 0, 0));
        o->GetTransform().SetLocalScale(Vector3(3, 3, 1));
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetMesh(quad);
        r->SetSharedMaterial(shared);
        return r;
    };
    MeshRenderer* left = add("left", -3);
    MeshRenderer* right = add("right", 3);

    test::Image img = Draw();
    EXPECT_TRUE(Near(At(img, {-3, 0, 0}), {255, 255, 255, 255}));  // the pragma default

    shared->SetColor("_Tint", Color(1, 0, 0, 1));  // the shared material: both change
    img = Draw();
    EXPECT_TRUE(Near(At(img, {-3, 0, 0}), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(At(img, {3, 0, 0}), {255, 0, 0, 255}));

    right->GetMaterial()->SetColor("_Tint", Color(0, 0, 1, 1));  // its own copy: only the right one
    const float dim[] = {0.25f, 0.25f, 0};
    right->GetMaterial()->SetFloatArray("_Levels", dim);
    img = Draw();
    EXPECT_TRUE(Near(At(img, {-3, 0, 0}), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(At(img, {3, 0, 0}), {0, 0, 128, 255}));
    EXPECT_EQ(shared->GetColor("_Tint"), Color(1, 0, 0, 1));
    EXPECT_TRUE(right->HasOwnMaterial());
    EXPECT_FALSE(left->HasOwnMaterial());
    EXPECT_TRUE(test::MatchesReference(img, "material_parameters"));
}

// The per-camera hook: inverts the finished image through a material.
class InvertEffect : public Component, public ImageEffect {
public:
    std::shared_ptr<Material> material;
    int calls = 0;
    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override {
        ++calls;
        Graphics::Blit(source, destination, material.get());
    }
};

constexpr const char* INVERT_SOURCE = R"(
#pragma blend off
#pragma ztest off
uniform sampler2D _MainTex;
uniform float _Amount;
#ifdef VERTEX
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
out vec2 v_uv;
void main() { v_uv = a_uv; gl_Position = vec4(a_position.xy, 0.0, 1.0); }
#endif
#ifdef FRAGMENT
in vec2 v_uv;
out vec4 fragColor;
void main() {
    vec4 c = texture(_MainTex, v_uv);
    fragColor = vec4(mix(c.rgb, 1.0 - c.rgb, _Amount), 1.0);
}
#endif
)";

TEST_F(Frames, FullScreenPassesOverTheCameraImage) {
    auto invert = std::make_shared<Material>(Shader::FromSource("Test/Invert", INVERT_SOURCE));
    invert->SetFloat("_Amount", 1);
    auto white = Sprite::Create(Texture::Solid(Color(1, 1, 1, 1), 64), 32);
    AddSprite("left", Vector3(-4, 0, 0), white, Color(1, 0.5f, 0, 1));

    auto* effect = camera->GetSceneObject().AddComponent<InvertEffect>();
    effect->material = invert;
    test::Image img = Draw();
    EXPECT_EQ(effect->calls, 1);
    EXPECT_TRUE(Near(At(img, {-4, 0, 0}), {0, 127, 255, 255}, 2));
    EXPECT_TRUE(Near(img.At(300, 10), {229, 224, 204, 255}, 2));

    // A pass that every camera runs after its effects: inverting again restores the picture.
    auto* pass = runtime.CreateObject("pass")->AddComponent<FullScreenPass>();
    pass->SetMaterial(invert);
    img = Draw();
    EXPECT_TRUE(Near(At(img, {-4, 0, 0}), {255, 128, 0, 255}, 2));
    EXPECT_TRUE(Near(img.At(300, 10), {26, 31, 51, 255}, 2));

    effect->SetEnabled(false);
    invert->SetFloat("_Amount", 0.5f);  // a grey mix: the pass alone reads the camera's target
    img = Draw();
    EXPECT_TRUE(Near(At(img, {-4, 0, 0}), {128, 128, 128, 255}, 2));
    EXPECT_TRUE(test::MatchesReference(img, "fullscreen_pass"));

    // A pass given a camera stays out of every other camera, such as one drawing into a texture.
    auto captured = RenderTexture::Create(test::WIDTH, test::HEIGHT);
    auto* second = runtime.CreateObject("second")->AddComponent<Camera>();
    second->GetTransform().SetPosition(camera->GetTransform().Position());
    second->SetBackgroundColor(Color(0, 0, 0, 1));
    second->SetTargetTexture(captured);
    for (Camera* only : {static_cast<Camera*>(nullptr), camera}) {
        SCOPED_TRACE(only ? "main camera only" : "every camera");
        pass->SetCamera(only);
        img = Draw();
        EXPECT_TRUE(Near(img.At(300, 10), {128, 128, 128, 255}, 2));
        const std::array<int, 4> expected = only ? std::array{0, 0, 0, 255} : std::array{128, 128, 128, 255};
        EXPECT_TRUE(Near(test::Read(*captured).At(300, 10), expected, 2));
    }
}

TEST_F(Frames, RenderTexturesClearedCopiedAndDrawnInto) {
    auto capture = RenderTexture::Create(test::WIDTH, test::HEIGHT, false);
    auto background = RenderTexture::Create(test::WIDTH, test::HEIGHT, true);
    capture->Clear(true, true, Color(1, 1, 1, 1));
    background->Clear(true, true, Color(0.2f, 0.4f, 0.6f, 1));
    test::Image img = test::Read(*background);
    EXPECT_TRUE(Near(img.At(5, 5), {51, 102, 153, 255}));
    Graphics::CopyTexture(*capture, *background);
    img = test::Read(*background);
    EXPECT_TRUE(Near(img.At(5, 5), {255, 255, 255, 255}));
    EXPECT_THROW(Graphics::CopyTexture(*RenderTexture::Create(8, 8), *background), std::invalid_argument);

    // A camera with its own target draws there and leaves the frame's target alone.
    auto red = Sprite::Create(Texture::Solid(Color(1, 0, 0, 1), 64), 32);
    AddSprite("s", Vector3(0, 0, 0), red, Color(1, 1, 1, 1));
    camera->SetTargetTexture(capture);
    target->Clear(true, true, Color(0, 0, 0, 1));
    Draw();
    img = test::Read(*capture);
    EXPECT_TRUE(Near(img.At(160, 90), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(test::Read(*target).At(160, 90), {0, 0, 0, 255}));

    // Temporary targets come back from the pool once released.
    auto t1 = RenderTexture::GetTemporary(64, 64);
    RenderTexture::ReleaseTemporary(t1);
    EXPECT_EQ(RenderTexture::GetTemporary(64, 64), t1);
    EXPECT_NE(RenderTexture::GetTemporary(64, 64), t1);
}

TEST_F(Frames, MultisampledTargetsSmoothEdgesAndStillCopyAndRead) {
    AddWideLine();
    auto countGreys = [](const test::Image& img) {
        int partial = 0;  // pixels between the background and white: only edges that were averaged
        for (size_t p = 0; p < img.rgba.size(); p += 4)
            if (img.rgba[p] > 60 && img.rgba[p] < 230) ++partial;
        return partial;
    };
    const int aliased = countGreys(Draw());
    auto smooth = RenderTexture::Create(test::WIDTH, test::HEIGHT, true, 4);
    world.Render(runtime, *smooth);
    const test::Image img = test::Read(*smooth);
    EXPECT_GT(countGreys(img), aliased + 100);
    EXPECT_TRUE(Near(At(img, {0, -0.5f, 0}), {255, 255, 255, 255}));

    // Copies both ways between single- and multisampled targets keep the picture.
    auto plain = RenderTexture::Create(test::WIDTH, test::HEIGHT, false);
    Graphics::CopyTexture(*smooth, *plain);
    EXPECT_EQ(test::Read(*plain).rgba, img.rgba);
    auto again = RenderTexture::Create(test::WIDTH, test::HEIGHT, true, 4);
    again->Clear(true, true, Color(1, 0, 0, 1));
    Graphics::CopyTexture(*plain, *again);
    EXPECT_TRUE(Near(test::Read(*again).At(0, 0), {26, 31, 51, 255}));
    EXPECT_TRUE(test::MatchesReference(img, "multisampled_line"));
}

// Drawing past the samples of a multisampled target: a camera that allows no smoothing draws the
// single-sampled picture; a pass kept to a region writes into the resolved image, and whatever is
// drawn into the samples after it (another camera, no clear) still shows the pass's work.
TEST_F(Frames, MultisampledTargetsDrawnPastTheirSamples) {
    AddWideLine();
    const test::Image aliased = Draw();
    auto smooth = RenderTexture::Create(test::WIDTH, test::HEIGHT, true, 4);
    camera->SetAllowMSAA(false);
    world.Render(runtime, *smooth);
    EXPECT_EQ(test::Read(*smooth).rgba, aliased.rgba);
    camera->SetAllowMSAA(true);
    world.Render(runtime, *smooth);
    const test::Image multisampled = test::Read(*smooth);
    EXPECT_NE(multisampled.rgba, aliased.rgba);

    // The left half inverted by a pass kept to it; the right half as the samples averaged it.
    auto invert = std::make_shared<Material>(Shader::FromSource("Test/Invert", INVERT_SOURCE));
    invert->SetFloat("_Amount", 1);
    auto* pass = runtime.CreateObject("pass")->AddComponent<FullScreenPass>();
    pass->SetMaterial(invert);
    pass->LimitTo({Rect::MinMaxRect(0, 0, 0.5f, 1)});
    world.Render(runtime, *smooth);
    test::Image img = test::Read(*smooth);
    for (const auto& [x, y] : {std::pair{10, 10}, std::pair{100, 120}, std::pair{150, 90}})
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(img.At(x, y)[c], 255 - multisampled.At(x, y)[c]) << x << "," << y;
    for (const auto& [x, y] : {std::pair{300, 10}, std::pair{230, 60}, std::pair{170, 90}})
        EXPECT_EQ(img.At(x, y), multisampled.At(x, y)) << x << "," << y;

    // A second camera over the same target without a clear: its sprite lands in the samples, and
    // the inverted half is carried there first instead of being lost to the next resolve.
    pass->SetCamera(camera);
    auto* second = runtime.CreateObject("second")->AddComponent<Camera>();
    second->GetTransform().SetPosition(camera->GetTransform().Position());
    second->SetClearFlags(CameraClearFlags::Nothing);
    second->SetDepth(1);
    AddSprite("dot", Vector3(5, -3, 5), Sprite::Create(Texture::Solid(Color(0, 1, 0, 1), 16), 16),
              Color(1, 1, 1, 1));
    world.Render(runtime, *smooth);
    img = test::Read(*smooth);
    EXPECT_TRUE(Near(At(img, {5, -3, 0}), {0, 255, 0, 255}));
    for (int c = 0; c < 3; ++c) EXPECT_EQ(img.At(10, 10)[c], 255 - multisampled.At(10, 10)[c]);
}

// A bake draws its material into its texture when it starts, once: the texture keeps that picture
// through later frames and changes of the material until it is baked again.
TEST_F(Frames, TextureBakeDrawsItsMaterialOnceWhenItStarts) {
    auto material = std::make_shared<Material>(Shader::FromSource("Test/Invert", INVERT_SOURCE));
    material->SetFloat("_Amount", 0.25f);  // white, a quarter of the way to black
    auto baked = RenderTexture::Create(16, 8, false);
    baked->Clear(false, true, Color(1, 0, 0, 1));
    auto* bake = runtime.CreateObject("bake")->AddComponent<TextureBake>();
    bake->SetBake(material, baked);
    runtime.Frame(1.0f / 30);
    EXPECT_TRUE(Near(test::Read(*baked).At(3, 5), {191, 191, 191, 255}, 1));
    material->SetFloat("_Amount", 1);
    runtime.Frame(1.0f / 30);
    EXPECT_TRUE(Near(test::Read(*baked).At(3, 5), {191, 191, 191, 255}, 1));
    bake->Bake();
    EXPECT_TRUE(Near(test::Read(*baked).At(3, 5), {0, 0, 0, 255}, 1));
}

TEST_F(Frames, PerspectiveCubeUsesDepth) {
    camera->SetOrthographic(false);
    camera->SetFieldOfView(60);
    auto cube = Mesh::Cube();
    auto addCube = [&](Vector3 pos, Color c) {
        SceneObject* o = runtime.CreateObject("cube");
        o->GetTransform().SetPosition(pos);
        o->GetTransform().SetEulerAngles(Vector3(20, 30, 0));
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetMesh(cube);
        r->GetMaterial()->SetColor(c);
        return r;
    };
    addCube(Vector3(0, 0, 0), Color(0.9f, 0.3f, 0.2f, 1));     // near, drawn first
    addCube(Vector3(0.3f, 0, 3), Color(0.2f, 0.8f, 0.3f, 1));  // far, drawn second, hidden where they overlap
    const test::Image img = Draw();
    EXPECT_TRUE(Near(At(img, {0, 0, 0}), {230, 77, 51, 255}));
    EXPECT_TRUE(test::MatchesReference(img, "cubes_in_depth"));
}

TEST_F(Frames, SpritesSharingMaterialAndTextureBatch) {
    auto a = Sprite::Create(Texture::Solid(Color(1, 0, 0, 1), 8), 16);
    auto b = Sprite::Create(Texture::Solid(Color(0, 0, 1, 1), 8), 16);
    for (int i = 0; i < 40; ++i) AddSprite("s", Vector3(-8 + i * 0.4f, 0, 0), a, Color(1, 1, 1, 1));
    Draw();
    EXPECT_EQ(world.Stats().drawCalls, 1);
    EXPECT_EQ(world.Stats().renderers, 40);

    // Alternating textures in draw order break the runs; the order decides, so this is 40 calls.
    for (int i = 0; i < 40; ++i)
        AddSprite("t", Vector3(-8 + i * 0.4f, 2, 0), i % 2 ? a : b, Color(1, 1, 1, 1), i);
    Draw();
    EXPECT_EQ(world.Stats().drawCalls, 1 + 40);

    world.SetBatching(false);
    const test::Image unbatched = Draw();
    EXPECT_EQ(world.Stats().drawCalls, 80);
    world.SetBatching(true);
    const test::Image batched = Draw();
    EXPECT_EQ(batched.rgba, unbatched.rgba);  // batching changes the calls, not the picture
}

// Each camera draws the renderers whose object's layer is in its mask, and no other: a renderer
// turned away is neither drawn nor collected. Moving an object to another layer moves it to the
// cameras of that layer from the next frame.
TEST_F(Frames, CamerasDrawOnlyTheLayersInTheirCullingMask) {
    constexpr int PAD_LAYER = 8;
    auto white = Sprite::Create(Texture::Solid(Color(1, 1, 1, 1), 32), 16);
    SpriteRenderer* red = AddSprite("red", Vector3(-3, 0, 0), white, Color(1, 0, 0, 1));
    SpriteRenderer* green = AddSprite("green", Vector3(3, 0, 0), white, Color(0, 1, 0, 1));
    green->GetSceneObject().SetLayer(PAD_LAYER);
    camera->SetCullingMask(~(1u << PAD_LAYER));

    // A second camera over the same view, into its own texture, that draws the pad layer alone.
    auto capture = RenderTexture::Create(test::WIDTH, test::HEIGHT);
    auto* padCamera = runtime.CreateObject("pad camera")->AddComponent<Camera>();
    padCamera->GetTransform().SetPosition(camera->GetTransform().Position());
    padCamera->SetBackgroundColor(Color(0, 0, 0, 1));
    padCamera->SetTargetTexture(capture);
    padCamera->SetCullingMask(1u << PAD_LAYER);
    padCamera->SetDepth(-1);

    const std::array<int, 4> redPixel{255, 0, 0, 255}, greenPixel{0, 255, 0, 255},
        background{26, 31, 51, 255}, black{0, 0, 0, 255};
    test::Image frame = Draw();
    test::Image captured = test::Read(*capture);
    EXPECT_TRUE(Near(At(frame, {-3, 0, 0}), redPixel));
    EXPECT_TRUE(Near(At(frame, {3, 0, 0}), background));
    EXPECT_TRUE(Near(At(captured, {-3, 0, 0}), black));
    EXPECT_TRUE(Near(At(captured, {3, 0, 0}), greenPixel));
    EXPECT_EQ(world.Stats().renderers, 2) << "one renderer collected per camera";
    EXPECT_EQ(world.Stats().drawCalls, 2);

    red->GetSceneObject().SetLayer(PAD_LAYER);
    frame = Draw();
    captured = test::Read(*capture);
    EXPECT_TRUE(Near(At(frame, {-3, 0, 0}), background));
    EXPECT_TRUE(Near(At(captured, {-3, 0, 0}), redPixel));
    EXPECT_TRUE(Near(At(captured, {3, 0, 0}), greenPixel));

    // Nothing in the mask: the camera only clears; everything: it draws both, on any layer.
    padCamera->SetCullingMask(0);
    camera->SetCullingMask(0xFFFFFFFFu);
    red->GetSceneObject().SetLayer(SceneObject::MAX_LAYER);
    frame = Draw();
    EXPECT_TRUE(Near(test::Read(*capture).At(160, 90), black));
    EXPECT_TRUE(Near(At(frame, {-3, 0, 0}), redPixel));
    EXPECT_TRUE(Near(At(frame, {3, 0, 0}), greenPixel));
    EXPECT_EQ(world.Stats().renderers, 2);
}

TEST_F(Frames, OverlayDrawsOnTop) {
    auto white = Sprite::Create(Texture::Solid(Color(1, 1, 1, 1), 64), 8);
    AddSprite("big", Vector3(0, 0, 0), white, Color(1, 1, 1, 1));
    Overlay::Box(Rect(10, 10, 60, 30), Color(0, 0, 0, 0.5f));
    Overlay::Text(Vector2(12, 14), "Hello", Color(1, 1, 0, 1));
    Overlay::Image(Texture::Solid(Color(0, 1, 0, 1)), Rect(280, 140, 30, 30));
    EXPECT_GT(Overlay::TextSize("Hello").x, 20);
    EXPECT_TRUE(Overlay::HasContent());
    const test::Image img = Draw();
    EXPECT_GT(Overlay::LastDrawCalls(), 0);
    EXPECT_TRUE(Near(img.At(65, 36), {13, 16, 26, 255}, 3));  // the box over the background
    EXPECT_TRUE(Near(img.At(295, 155), {0, 255, 0, 255}));
    int yellow = 0;
    for (int y = 10; y < 40; ++y)
        for (int x = 10; x < 70; ++x)
            if (img.At(x, y)[0] > 150 && img.At(x, y)[2] < 80) ++yellow;
    EXPECT_GT(yellow, 20);  // the text's strokes
    EXPECT_FALSE(Overlay::HasContent());
    const test::Image next = Draw();  // drawn once: the next frame has none of it
    EXPECT_TRUE(Near(next.At(295, 155), {26, 31, 51, 255}));
    EXPECT_TRUE(test::MatchesReference(img, "overlay"));
}

}  // namespace
