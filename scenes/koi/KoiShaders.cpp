/*
 * Holds the pond's shaders as GLSL text and turns them into compiled shaders on demand. KoiShader
 * maps a name to a fragment text, Source joins that text with the shared vertex stage and noise
 * functions, and the compiled result is cached until the graphics context changes. Uniform names
 * are the link to the components: KoiBodySkin writes _Seed, _Orange, _Black and _Hero, which FISH
 * reads, and GodRaysController writes _Color, _Rate and _OffsetScale, which LIGHT_SHAFTS reads, so
 * a rename has to be made on both sides.
 */
#include "scenes/koi/KoiShaders.h"

#include <fmt/format.h>

#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Shader.h"

namespace ambient {

namespace {

// Vertex stage for the fish, the water and the light shafts. The stages share one source text, so
// each sits behind its own macro, VERTEX or FRAGMENT, and the out variables here must match the in
// variables of the fragment texts by name and type. v_world carries the position after the model
// matrix: WATER builds its pattern from it, so the caustics stay put in the world and do not
// stretch when the floor's mesh is scaled. FISH and LIGHT_SHAFTS work from v_uv instead, so their
// patterns move with the mesh.
constexpr const char* VERTEX = R"(
#ifdef VERTEX
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_ViewProjection;
uniform mat4 u_Model;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_world;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    vec4 world = u_Model * vec4(a_position, 1.0);
    v_world = world.xy;
    gl_Position = u_ViewProjection * world;
}
#endif
)";

// Value noise: hash gives each lattice point a repeatable number from 0 up to 1, and noise blends
// the four corners around p with a smooth weight, so no creases show at the cell borders. fbm adds
// four octaves weighted 0.5, 0.25, 0.125 and 0.0625, so its result stays below 0.9375. The pattern
// thresholds in FISH depend on that range: with _Orange at 0.5 the patches begin between 0.62 -
// 0.15 = 0.47 and 0.51. Changing the octaves or weights would change how much of each koi is
// coloured.
constexpr const char* NOISE = R"(
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), u.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), u.x), u.y);
}
float fbm(vec2 p) {
    float s = 0.0, a = 0.5;
    for (int i = 0; i < 4; ++i) { s += a * noise(p); p = p * 2.03 + 7.1; a *= 0.5; }
    return s;
}
)";

// A koi seen from above: u runs head (0) to tail (1), v across the body; vertex colour red marks the
// fins. Patterns are noise thresholds seeded per fish; depth tints towards the water and desaturates.
constexpr const char* FISH = R"(
#pragma blend alpha
#pragma queue transparent
#pragma zwrite off
#pragma default _Fade 0
#pragma default _Depth 1
#pragma default _Saturation 1
#pragma default _DepthColor 0.05 0.22 0.28 1
#pragma default _DepthDesaturate 0.6
#ifdef FRAGMENT
precision highp float;
in vec2 v_uv;
in vec4 v_color;
in vec2 v_world;
uniform float _Depth;
uniform float _GradientSkew;
uniform float _Fade;
uniform float _Saturation;
uniform vec4 _DepthColor;
uniform float _DepthDesaturate;
uniform float _Seed;
uniform float _Orange;
uniform float _Black;
uniform float _Hero;
uniform vec4 _Time;
out vec4 fragColor;
%NOISE%
void main() {
    float fin = v_color.r;
    float across = abs(v_uv.y * 2.0 - 1.0);
    float edge = fin > 0.5 ? (1.0 - smoothstep(0.7, 1.0, v_color.g)) * 0.7 : 1.0 - smoothstep(0.72, 1.0, across);
    vec2 p = vec2(v_uv.x * 2.6, v_uv.y * 1.3) + vec2(_Seed * 3.7, _Seed * 1.9);
    vec3 white = vec3(0.96, 0.94, 0.89);
    vec3 orange = vec3(0.97, 0.42, 0.10);
    vec3 red = vec3(0.86, 0.20, 0.10);
    vec3 black = vec3(0.07, 0.07, 0.09);
    float n = fbm(p);
    float o = smoothstep(0.62 - 0.3 * _Orange, 0.66 - 0.3 * _Orange, n);
    vec3 col = mix(white, mix(orange, red, smoothstep(0.5, 0.8, fbm(p * 1.7 + 3.0))), o);
    float b = smoothstep(0.76 - 0.25 * _Black, 0.79 - 0.25 * _Black, fbm(p * 2.3 + 11.0));
    col = mix(col, black, b * (1.0 - 0.6 * fin));
    vec3 gold = mix(vec3(1.0, 0.80, 0.36), vec3(1.0, 0.95, 0.75), 0.5 + 0.5 * sin(v_uv.x * 9.0 - _Time.y * 1.5 + v_uv.y * 4.0));
    col = mix(col, gold * (0.85 + 0.3 * n), _Hero);
    if (fin > 0.5) col = mix(col, white, 0.45);
    col *= 0.82 + 0.22 * (1.0 - across * across);             // rounded back catches the light
    col *= 1.0 - 0.25 * smoothstep(0.08, 0.0, v_uv.x) * (1.0 - fin);  // the snout darkens a little
    float d = clamp(_Depth + _GradientSkew * (v_uv.x - 0.5) * 2.0, 0.0, 1.0);
    float luma = dot(col, vec3(0.299, 0.587, 0.114));
    col = mix(vec3(luma), col, _Saturation);
    col = mix(col, vec3(luma), _DepthDesaturate * d);
    col = mix(col, _DepthColor.rgb, d * 0.78);
    float alpha = edge * _Fade * (1.0 - 0.3 * d);
    fragColor = vec4(col, alpha);
}
#endif
)";

// The pond floor: deep teal to blue-black with slow caustics, tinted by the theme's base colour.
constexpr const char* WATER = R"(
#pragma blend off
#pragma queue opaque
#pragma default _FadeColor 0.02 0.08 0.1 1
#ifdef FRAGMENT
precision highp float;
in vec2 v_uv;
in vec4 v_color;
in vec2 v_world;
uniform vec4 _Time;
uniform vec4 _FadeColor;
out vec4 fragColor;
%NOISE%
float caustic(vec2 p, float t) {
    vec2 q = p;
    float c = 0.0;
    for (int i = 0; i < 3; ++i) {
        q += vec2(sin(q.y * 1.7 + t * 0.6), cos(q.x * 1.5 - t * 0.5)) * 0.45;
        c += 1.0 / (1.0 + 24.0 * abs(sin(q.x + q.y * 0.7) * cos(q.y - q.x * 0.4)));
    }
    return c / 3.0;
}
void main() {
    vec2 w = v_world;
    float t = _Time.y;
    vec3 deep = vec3(0.012, 0.035, 0.055);
    vec3 teal = vec3(0.03, 0.20, 0.22);
    float depth = smoothstep(0.0, 1.0, 0.55 + 0.35 * sin(w.x * 0.22 + 0.6) * cos(w.y * 0.28 - 0.3) + 0.25 * (fbm(w * 0.18) - 0.5));
    vec3 col = mix(deep, teal, depth);
    col = mix(col, _FadeColor.rgb, 0.35);
    float c = caustic(w * 0.9, t * 0.35) * (0.6 + 0.4 * fbm(w * 0.4 + t * 0.03));
    col += vec3(0.10, 0.23, 0.22) * pow(c, 2.2) * (0.45 + 0.55 * depth);
    col += vec3(0.02, 0.03, 0.02) * (fbm(w * 1.6 + 4.0) - 0.5);
    fragColor = vec4(col, 1.0);
}
#endif
)";

// Diagonal light shafts: soft bands that shimmer at _Rate, scattered by _OffsetScale.
constexpr const char* LIGHT_SHAFTS = R"(
#pragma blend additive
#pragma queue transparent
#pragma zwrite off
#pragma default _Color 1 0.95 0.8 0.25
#pragma default _Rate 0.2
#pragma default _OffsetScale 1
#ifdef FRAGMENT
precision highp float;
in vec2 v_uv;
in vec4 v_color;
in vec2 v_world;
uniform vec4 _Time;
uniform vec4 _Color;
uniform float _Rate;
uniform float _OffsetScale;
out vec4 fragColor;
%NOISE%
void main() {
    float x = v_uv.x * 7.0;
    float band = 0.0;
    for (int i = 0; i < 4; ++i) {
        float fi = float(i);
        float phase = _Time.y * _Rate * (0.6 + 0.25 * fi) + fi * 1.7 * _OffsetScale;
        band += pow(0.5 + 0.5 * sin(x * (0.9 + 0.37 * fi) + phase + 2.0 * noise(vec2(x * 0.3, fi))), 6.0);
    }
    float along = smoothstep(0.0, 0.35, v_uv.y) * smoothstep(1.0, 0.55, v_uv.y);
    float edges = smoothstep(0.0, 0.15, v_uv.x) * smoothstep(1.0, 0.85, v_uv.x);
    float k = band * 0.25 * along * edges * (0.75 + 0.25 * noise(vec2(v_uv.y * 3.0, _Time.y * 0.1)));
    fragColor = vec4(_Color.rgb * _Color.a * k, 1.0);
}
#endif
)";

// Expanding rings that bend the image beneath them, with a faint glint on the crest.
// Full-screen passes draw without the scene's clock, so the pond hands the time in as _RippleTime.
constexpr const char* RIPPLES = R"(
#pragma blend off
#pragma ztest off
#pragma zwrite off
#pragma default _RippleInDuration 0.35
#pragma default _RippleOutDuration 2.4
#ifdef VERTEX
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
out vec2 v_uv;
void main() { v_uv = a_uv; gl_Position = vec4(a_position.xy, 0.0, 1.0); }
#endif
#ifdef FRAGMENT
precision highp float;
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform float _RippleTime;
uniform vec4 _Ripples[16];
uniform float _RippleInDuration;
uniform float _RippleOutDuration;
uniform vec4 _Time;
uniform vec4 _ScreenParams;
out vec4 fragColor;
void main() {
    vec2 uv = v_uv;
    float aspect = _ScreenParams.x / max(_ScreenParams.y, 1.0);
    vec2 offset = vec2(0.0);
    float glint = 0.0;
    float life = _RippleInDuration + _RippleOutDuration;
    for (int i = 0; i < 16; ++i) {
        vec4 r = _Ripples[i];
        float age = _RippleTime - r.z;
        if (age < 0.0 || age > life) continue;
        vec2 d = (uv - r.xy) * vec2(aspect, 1.0);
        float dist = length(d);
        float radius = r.w * 0.16 * (0.25 + age);
        float fadeIn = clamp(age / max(_RippleInDuration, 1e-3), 0.0, 1.0);
        float fadeOut = 1.0 - clamp((age - _RippleInDuration) / max(_RippleOutDuration, 1e-3), 0.0, 1.0);
        float ring = (dist - radius) * 90.0;
        float wave = sin(ring) * exp(-ring * ring * 0.02) * fadeIn * fadeOut * fadeOut;
        vec2 dir = dist > 1e-4 ? d / dist : vec2(0.0);
        offset += dir * wave * 0.006 * r.w / vec2(aspect, 1.0);
        glint += max(wave, 0.0) * 0.06;
    }
    vec3 col = texture(_MainTex, uv + offset).rgb;
    fragColor = vec4(col + vec3(0.75, 0.9, 0.9) * glint, 1.0);
}
#endif
)";

std::string Source(const char* fragment) {
    // Compares addresses, not text, so the caller has to pass the RIPPLES constant itself. RIPPLES
    // brings its own vertex stage, which puts the full-screen quad straight into clip space
    // without a camera; with VERTEX in front as well, main would be defined twice and the shader
    // would not compile.
    std::string s = fragment == RIPPLES ? std::string(fragment) : std::string(VERTEX) + fragment;
    const std::string key = "%NOISE%";
    // Replaces the first marker only, which is enough because no text has more than one; RIPPLES
    // has none and passes unchanged. The marker stands after the precision line, so the noise
    // functions get a default float precision, which GLSL ES does not supply in fragment shaders.
    if (auto at = s.find(key); at != std::string::npos) s.replace(at, key.size(), NOISE);
    return s;
}

}  // namespace

// Every caller that asks for the same name shares one Shader. The result is null for an unknown
// name or a shader that failed to build, so callers have to check it.
std::shared_ptr<Shader> KoiShader(std::string_view name) {
    // std::less<> lets find take the string_view directly, without building a std::string for each
    // lookup.
    static std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders;
    static int generation = -1;
    // Compiled shaders belong to the graphics context they were made in. When the generation
    // number moves on, the whole cache is dropped before the lookup, or it would hand out shaders
    // of the old context.
    if (generation != GraphicsContext::CurrentGeneration()) {
        shaders.clear();
        generation = GraphicsContext::CurrentGeneration();
    }
    // A stored null counts as a hit too, so a failed shader is neither compiled nor logged again
    // until the generation changes.
    if (auto it = shaders.find(name); it != shaders.end()) return it->second;
    const char* fragment = name == "Koi/Fish"          ? FISH
                           : name == "Koi/Water"       ? WATER
                           : name == "Koi/LightShafts" ? LIGHT_SHAFTS
                           : name == "Koi/Ripples"     ? RIPPLES
                                                       : nullptr;
    std::shared_ptr<Shader> shader;
    // An unknown name skips the build and leaves the pointer null without a log entry.
    if (fragment) {
        // A shader that throws while being built costs only its own effect: the error is logged
        // with the name, and the null pointer carries on to the cache.
        try {
            shader = Shader::FromSource(std::string(name), Source(fragment));
        } catch (const std::exception& e) {
            Log::Error(fmt::format("Koi shader {} failed: {}", name, e.what()));
        }
    }
    // Stored whether or not the build worked, which is what keeps a broken shader from being
    // compiled again on every request.
    shaders.emplace(std::string(name), shader);
    return shader;
}

}  // namespace ambient
