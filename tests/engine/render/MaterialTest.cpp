/*
 * Checks how materials, shaders and textures behave against a live graphics context, and how an
 * output size is parsed from text. Most tests build a small shader from source or a texture from
 * raw bytes, push it through a material, a blit or the render device, and then read back what the
 * GPU holds: a uniform or the pixels of a small target. Shader and texture registries and the
 * texture memory count are reached through static calls, so byte counts are compared with a value
 * taken earlier in the same test. Tests that touch the GPU need test::Context() to run first, from
 * the fixture or in their own first line.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/core/MipChain.h"
#include "engine/render/GlInclude.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderOutput.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureMemory.h"
#include "engine/render/VisualEffect.h"

using namespace ambient;

namespace {

class MaterialTest : public ::testing::Test {
protected:
    void SetUp() override { test::Context(); }
};

TEST_F(MaterialTest, NamedParametersKeepTheirValuesAndCopiesAreIndependent) {
    Material shared(Shader::Find("Sprites/Default"));
    EXPECT_EQ(shared.GetColor(), Color(1, 1, 1, 1));   // the shader's default
    EXPECT_FLOAT_EQ(shared.GetFloat("_Depth"), 0.0f);  // never set, not declared
    EXPECT_TRUE(shared.HasProperty("_MainTex"));
    EXPECT_FALSE(shared.HasProperty("_Depth"));

    shared.SetFloat("_Depth", 0.75f);
    shared.SetFloat("_Fade", 1);
    shared.SetVector("_min", Vector4(1, 2, 3, 4));
    shared.SetColor("_BaseColor", Color(0.1f, 0.2f, 0.3f, 0.4f));
    auto tex = Texture::Solid(Color(1, 0, 0, 1));
    shared.SetTexture("_Distort_1", tex);
    shared.SetMainTextureOffset(Vector2(0.25f, 0));
    // The second element differs from the first in each component, so reading it back through the
    // copy shows that the array is kept whole and in order.
    const Vector4 ripples[] = {{0, 0, -10, 1}, {0.5f, 0.5f, 3, 2}};
    shared.SetVectorArray("_Ripples", ripples);

    Material copy(shared);
    // Both changes come after the copy was made, so the checks below can tell copied values from
    // shared ones: "_Depth" must differ between the two, while "_Fade", set only on the original,
    // must be found in the copy.
    copy.SetFloat("_Depth", 0.1f);
    copy.SetMainTextureScale(Vector2(2, 2));

    EXPECT_FLOAT_EQ(shared.GetFloat("_Depth"), 0.75f);
    EXPECT_FLOAT_EQ(copy.GetFloat("_Depth"), 0.1f);
    EXPECT_FLOAT_EQ(copy.GetFloat("_Fade"), 1.0f);
    EXPECT_EQ(copy.GetVector("_min"), Vector4(1, 2, 3, 4));
    EXPECT_EQ(copy.GetColor("_BaseColor"), Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(copy.GetTexture("_Distort_1"), tex);
    EXPECT_EQ(shared.MainTextureOffset(), Vector2(0.25f, 0));
    EXPECT_EQ(shared.MainTextureScale(), Vector2(1, 1));
    EXPECT_EQ(copy.MainTextureScale(), Vector2(2, 2));
    std::vector<Vector4> read;
    copy.GetVectorArray("_Ripples", read);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1], Vector4(0.5f, 0.5f, 3, 2));
    EXPECT_TRUE(copy.GetFloatArray("_Ripples").empty());  // vectors, not floats
}

TEST_F(MaterialTest, ShaderErrorsNameTheShader) {
    try {
        // Only the vertex stage is broken, by the undeclared name nope; the fragment stage is
        // valid, so the error has to come from compiling the vertex stage.
        Shader::FromSource("Broken/One",
                           "#ifdef VERTEX\nvoid main() { gl_Position = nope; }\n#endif\n"
                           "#ifdef FRAGMENT\nout vec4 c; void main() { c = vec4(1); }\n#endif\n");
        FAIL() << "compiled";
    } catch (const ShaderError& e) {
        EXPECT_NE(std::string(e.what()).find("Broken/One"), std::string::npos);
    }
    EXPECT_THROW(Material(nullptr), std::invalid_argument);
}

TEST_F(MaterialTest, PragmasSetRenderStateAndAVersionLineIsTolerated) {
    auto s = Shader::FromSource("Test/State", R"(#version 300 es
#pragma blend additive
#pragma zwrite on
#pragma queue opaque
#ifdef VERTEX
void main() { gl_Position = vec4(0.0); }
#endif
#ifdef FRAGMENT
out vec4 c; void main() { c = vec4(1.0); }
#endif
)");
    EXPECT_EQ(s->Blend(), BlendMode::Additive);
    EXPECT_TRUE(s->ZWrite());
    EXPECT_EQ(s->Queue(), RenderQueue::Opaque);
    EXPECT_EQ(Shader::Find("Hidden/Blit")->Blend(), BlendMode::Off);
    EXPECT_EQ(Shader::Find("No/Such"), nullptr);
    Shader::Register(s);
    EXPECT_EQ(Shader::Find("Test/State"), s);
}

// A TV is left on for weeks. After 30 days a float of seconds steps by 0.25 s; a shader that declares
// its period is handed "_Time" wrapped into it, and one frame later the uniform the GPU holds has
// moved on by one frame's duration within 0.1 ms. A period that is not a positive number is refused.
TEST_F(MaterialTest, ShaderTimeStaysFrameAccurateAfterThirtyDaysWithinTheShadersPeriod) {
    // The fragment stage writes _Time to its output to keep the uniform active. A linker may drop
    // an unused uniform, and its location would then be -1, with nothing to read back.
    const char* body = R"(
#ifdef VERTEX
void main() { gl_Position = vec4(0.0); }
#endif
#ifdef FRAGMENT
precision highp float;
uniform vec4 _Time;
out vec4 c; void main() { c = _Time; }
#endif
)";
    auto wrapped = Shader::FromSource("Test/Wrapped", std::string("#pragma time_period 600\n") + body);
    auto plain = Shader::FromSource("Test/Plain", body);
    EXPECT_DOUBLE_EQ(wrapped->TimePeriod(), 600.0);
    EXPECT_DOUBLE_EQ(plain->TimePeriod(), 0.0);
    // Returns the four floats of "_Time" as the program holds them for a given clock. The pass
    // carries the time as a double and UseMaterial uploads it, so SetPass must come first; the
    // value is then read from the GL program itself, after any wrapping and narrowing to float.
    auto uniformAt = [](const std::shared_ptr<Shader>& shader, double seconds) {
        Material m(shader);
        RenderDevice& device = RenderDevice::Get();
        device.SetPass({nullptr, seconds, 1, 1});
        device.UseMaterial(m, nullptr, nullptr, false);
        float t[4] = {};
        glGetUniformfv(shader->ProgramId(), shader->TimeLocation(), t);
        return std::array<float, 4>{t[0], t[1], t[2], t[3]};
    };
    // 30 days are 2,592,000 s, exactly 4320 periods of 600 s, so the wrapped times are 0.25 s and
    // about 0.283 s. The two samples thus fall in the same period and their difference is not
    // broken by a wrap. Unwrapped, floats of this size lie 0.25 s apart, so adding 0.033 s is
    // rounded away.
    constexpr double DAYS_30 = 30.0 * 86400.0 + 0.25, FRAME = 1.0 / 30.0;
    const auto a = uniformAt(wrapped, DAYS_30), b = uniformAt(wrapped, DAYS_30 + FRAME);
    EXPECT_NEAR(b[1] - a[1], FRAME, 1e-4);
    // The fourth component runs at three times the speed, so both the expected step and its
    // tolerance are tripled.
    EXPECT_NEAR(b[3] - a[3], 3 * FRAME, 3e-4);
    EXPECT_GE(a[1], 0.0f);
    EXPECT_LT(a[1], 600.0f);
    // Without a period the step shows: the same frame moves the uniform by 0 or by 0.25 s.
    const auto c = uniformAt(plain, DAYS_30), d = uniformAt(plain, DAYS_30 + FRAME);
    EXPECT_GT(std::fabs((d[1] - c[1]) - FRAME), 1e-3);

    // "nan" reads as a number but is not positive, and "600s" starts with a valid number, so the
    // whole value has to be checked and not just its leading digits.
    for (const char* bad : {"0", "-5", "soon", "nan", "600s"})
        EXPECT_THROW(
            Shader::FromSource("Test/BadPeriod", std::string("#pragma time_period ") + bad + "\n" + body),
            ShaderError)
            << bad;
}

TEST_F(MaterialTest, TexturesCheckTheirPixelData) {
    // 23 bytes, one short of the 24 that 3 x 2 pixels of four bytes need.
    const std::vector<std::uint8_t> tooFew(3 * 2 * 4 - 1);
    EXPECT_THROW(Texture::FromPixels(3, 2, tooFew), std::invalid_argument);
    // No bytes is the right amount for a width of 0, so the size itself must be refused, not only
    // a mismatch with the data.
    EXPECT_THROW(Texture::FromPixels(0, 2, {}), std::invalid_argument);
    const std::vector<std::uint8_t> ok(3 * 2 * 4, 7);
    auto t = Texture::FromPixels(3, 2, ok, "tex");
    EXPECT_EQ(t->Width(), 3);
    EXPECT_EQ(t->Name(), "tex");
    EXPECT_THROW(t->SetPixels(tooFew), std::invalid_argument);
}

}  // namespace

namespace {

TEST(RenderOutputSize, ParsesWidthByHeight) {
    struct Case {
        const char* text;
        bool ok;
        int w, h;
    };
    const Case cases[] = {{"1920x1080", true, 1920, 1080},
                          {"320X180", true, 320, 180},
                          {"0x10", false, 0, 0},
                          {"10x", false, 0, 0},
                          {"x10", false, 0, 0},
                          {"10x10x", false, 0, 0},
                          {"-5x10", false, 0, 0},
                          {"99999x10", false, 0, 0},
                          {"1920", false, 0, 0}};
    for (const Case& c : cases) {
        // The outputs are compared only after a successful parse; what a failed one leaves in them
        // is not part of the contract tested here.
        int w = -1, h = -1;
        EXPECT_EQ(RenderOutput::ParseSize(c.text, w, h), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(w, c.w);
            EXPECT_EQ(h, c.h);
        }
    }
}

}  // namespace

namespace {

TEST(TextureReadback, ReadableTexturesKeepTheirPixelsAndUploadInImageOrder) {
    test::Context();
    const std::vector<std::uint8_t> first = {10, 0, 0, 255, 20, 0, 0, 255, 30, 0, 0, 255, 40, 0, 0, 255};
    auto tex = Texture::FromPixels(2, 2, first);
    EXPECT_EQ(tex->GetPixel(0, 0), Color32(0, 0, 0, 0));  // not readable: nothing kept
    // Set before SetPixels, so that this upload is the one kept for GetPixel.
    tex->SetReadable(true);
    const std::vector<std::uint8_t> second = {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255};
    tex->SetPixels(second);
    EXPECT_EQ(tex->GetPixel(1, 0), Color32(4, 5, 6, 255));
    // x = -5 clamps to 0 and y = 9 to 1, which is pixel 1 * 2 + 0 = 2 in the data: rows are
    // counted from the top.
    EXPECT_EQ(tex->GetPixel(-5, 9), Color32(7, 8, 9, 255));  // clamped to the lower-left pixel

    // What the GPU holds matches: drawn through a blit, the top-left pixel stays top-left.
    auto target = RenderTexture::Create(2, 2, false);
    // Source and target are both 2 x 2, so each target pixel samples the centre of one texel and
    // the bytes can be compared exactly.
    Graphics::Blit(*tex, *target);
    std::vector<std::uint8_t> read;
    target->ReadPixels(read);
    EXPECT_EQ(read, second);
}

TEST(TextureMipmaps, AnExplicitLevelIsABlurAndTheChainIsCountedInTextureMemory) {
    test::Context();
    // 8 x 8 of one-pixel black and white stripes: level 0 shows them, level 1 and beyond are grey.
    std::vector<std::uint8_t> stripes(8 * 8 * 4);
    for (int i = 0; i < 64; ++i) {
        const std::uint8_t v = (i % 8) % 2 ? 255 : 0;
        stripes[i * 4] = stripes[i * 4 + 1] = stripes[i * 4 + 2] = v;
        stripes[i * 4 + 3] = 255;
    }
    auto tex = Texture::FromPixels(8, 8, stripes);
    EXPECT_EQ(tex->MipmapCount(), 1);
    // Taken once level 0 exists, so the difference below is the added levels alone: 4 x 4, 2 x 2
    // and 1 x 1 pixels of four bytes, 64 + 16 + 4 = 84.
    const std::int64_t before = TextureMemory::TextureBytes();
    tex->GenerateMipmaps();
    EXPECT_TRUE(tex->HasMipmaps());
    EXPECT_EQ(tex->MipmapCount(), 4);
    EXPECT_EQ(TextureMemory::TextureBytes() - before, 16 * 4 + 4 * 4 + 4);
    // Each level halves the size, rounding down and stopping at 1: 1920, 960, 480, 240, 120, 60,
    // 30, 15, 7, 3, 1 makes 11 levels. In the same way 3 x 1 is followed by 1 x 1.
    EXPECT_EQ(MipChain::LevelCount(1920, 1080), 11);
    EXPECT_EQ(MipChain::RgbaBytes(3, 1, true), 3 * 4 + 1 * 4);

    auto shader = Shader::FromSource("Test/Lod", R"(
#pragma blend off
#ifdef VERTEX
layout(location = 0) in vec3 a_position; layout(location = 1) in vec2 a_uv; out vec2 uv;
void main() { uv = a_uv; gl_Position = vec4(a_position.xy, 0.0, 1.0); }
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _MainTex; uniform float _Level; in vec2 uv; out vec4 c;
void main() { c = textureLod(_MainTex, uv, _Level); }
#endif
)");
    Material m(shader);
    auto target = RenderTexture::Create(8, 8, false);
    // All draws share one target, so each picture is read back before the next blit overwrites it.
    const auto drawAt = [&](float level) {
        m.SetFloat("_Level", level);
        Graphics::Blit(*tex, *target, &m);
        return test::Read(*target);
    };
    const test::Image sharp = drawAt(0), blurred = drawAt(1), coarsest = drawAt(3);
    EXPECT_EQ(sharp.At(0, 3)[0], 0);
    EXPECT_EQ(sharp.At(1, 3)[0], 255);
    for (const test::Image* img : {&blurred, &coarsest}) {
        // Every 2 x 2 block holds one black and one white column, so its mean is 127.5; the
        // tolerance allows for rounding either way.
        EXPECT_TRUE(test::Near(img->At(0, 3), {128, 128, 128, 255}, 2));
        EXPECT_TRUE(test::Near(img->At(5, 6), {128, 128, 128, 255}, 2));
    }
    // SetPixels rebuilds the chain: all white now reads white at every level.
    tex->SetPixels(std::vector<std::uint8_t>(8 * 8 * 4, 255));
    EXPECT_TRUE(test::Near(drawAt(2).At(4, 4), {255, 255, 255, 255}, 1));
    tex.reset();
    // The count before the mipmaps included the 256 bytes of level 0, so it must end that much
    // lower, with the chain gone too. This holds only if neither the material nor the blits still
    // keep the texture alive.
    EXPECT_EQ(TextureMemory::TextureBytes(), before - 8 * 8 * 4);
}

TEST(VisualEffectAssets, AreCreatedByName) {
    // Does nothing when simulated; it exists to give the factory a concrete type to create.
    struct Still : VisualEffectAsset {
        void Simulate(VisualEffect&, std::vector<Particle>&, float) override {}
    };
    VisualEffectAsset::Register("Test/Still", [] { return std::make_shared<Still>(); });
    EXPECT_NE(VisualEffectAsset::Create("Test/Still"), nullptr);
    // An unregistered name yields null and not an exception, so callers have to check the result.
    EXPECT_EQ(VisualEffectAsset::Create("Test/Missing"), nullptr);
}

}  // namespace
