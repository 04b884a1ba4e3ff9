#version 300 es
// Three flow layers bend the paper's coordinates, three colour layers are blended by their mixes,
// each at its own blur (a mip level), hue, saturation and levels; the paper grain and the final
// grading go on top. A layer whose mix is 0 is not sampled.
#pragma blend off
#pragma default _Distort_Mix_1 1
#pragma default _Distort_Mix_2 1
#pragma default _Color_Mix_1 1
#pragma default _Color_Mix_2 1
#pragma default _Color_Saturation_1 1
#pragma default _Color_Saturation_2 1
#pragma default _Color_Saturation_3 1
#pragma default _Color_Remap_1 0 1 0 1
#pragma default _Color_Remap_2 0 1 0 1
#pragma default _Color_Remap_3 0 1 0 1
#pragma default _Distort_X_Amp 0.3
#pragma default _Distort_Y_Amp 0.3
#pragma default _Final_Saturation 1
precision highp float;
in vec2 v_uv;
out vec4 fragColor;
uniform vec4 _Time;
uniform vec4 _ScreenParams;
uniform sampler2D _Distort_1, _Distort_2, _Distort_3;
uniform sampler2D _Color_1, _Color_2, _Color_3;
uniform sampler2D _Paper;
uniform float _Distort_Mix_1, _Distort_Mix_2, _Distort_Mix_3;
uniform float _Distort_LOD_Blur_1, _Distort_LOD_Blur_2, _Distort_LOD_Blur_3;
uniform float _Color_Mix_1, _Color_Mix_2, _Color_Mix_3;
uniform float _Color_LOD_Blur_1, _Color_LOD_Blur_2, _Color_LOD_Blur_3;
uniform float _Color_Hue_Shift_1, _Color_Hue_Shift_2, _Color_Hue_Shift_3;
uniform float _Color_Saturation_1, _Color_Saturation_2, _Color_Saturation_3;
uniform vec4 _Color_Remap_1, _Color_Remap_2, _Color_Remap_3;
uniform float _Distort_X_Amp, _Distort_Y_Amp;
uniform float _Final_Saturation, _Final_White_Balance, _Final_Tint;

const float ASPECT = 16.0 / 9.0;

vec3 hueShift(vec3 c, float degrees) {
    // Rotation about the grey axis.
    float a = radians(degrees);
    vec3 k = vec3(0.57735);
    float ca = cos(a);
    return c * ca + cross(k, c) * sin(a) + k * dot(k, c) * (1.0 - ca);
}

vec3 saturate3(vec3 c, float s) {
    float l = dot(c, vec3(0.299, 0.587, 0.114));
    return mix(vec3(l), c, s);
}

// levels: (in low, in high, out low, out high).
vec3 levels(vec3 c, vec4 r) {
    vec3 t = clamp((c - r.x) / max(r.y - r.x, 1e-3), 0.0, 1.0);
    return mix(vec3(r.z), vec3(r.w), t);
}

vec2 flowAt(sampler2D t, float lod, vec2 uv, vec2 drift) {
    return textureLod(t, uv + drift, lod).rg - 0.5;
}

// Colour in rgb; the weight in a: the layer's mix times its pigment cover, sharpened, so a stroke of
// one layer shows over the bare wash of another instead of both averaging to grey.
vec4 layer(sampler2D t, float lod, vec2 uv, float mixValue, float hue, float sat, vec4 remap) {
    vec4 c = textureLod(t, uv, lod);
    float w = mixValue * (0.05 + c.a * c.a);
    return vec4(levels(saturate3(hueShift(c.rgb, hue), sat), remap) * w, w);
}

void main() {
    vec2 paper = vec2(v_uv.x * ASPECT, v_uv.y);
    float t = _Time.y;
    // The flows drift slowly, each its own way, so the canvas breathes rather than scrolls.
    vec2 flow = vec2(0.0);
    float flowWeight = 0.0;
    if (_Distort_Mix_1 > 0.0) {
        flow += _Distort_Mix_1 * flowAt(_Distort_1, _Distort_LOD_Blur_1, paper * 0.6, vec2(t * 0.004, t * 0.0013));
        flowWeight += _Distort_Mix_1;
    }
    if (_Distort_Mix_2 > 0.0) {
        flow += _Distort_Mix_2 * flowAt(_Distort_2, _Distort_LOD_Blur_2, paper * 0.45, vec2(-t * 0.003, t * 0.002));
        flowWeight += _Distort_Mix_2;
    }
    if (_Distort_Mix_3 > 0.0) {
        flow += _Distort_Mix_3 * flowAt(_Distort_3, _Distort_LOD_Blur_3, paper * 0.75, vec2(t * 0.002, -t * 0.0035));
        flowWeight += _Distort_Mix_3;
    }
    flow /= max(flowWeight, 1e-3);
    vec2 uv = paper * 0.55 + flow * vec2(_Distort_X_Amp, _Distort_Y_Amp) * 0.22;

    vec4 sum = vec4(0.0);
    if (_Color_Mix_1 > 0.0)
        sum += layer(_Color_1, _Color_LOD_Blur_1, uv, _Color_Mix_1, _Color_Hue_Shift_1, _Color_Saturation_1, _Color_Remap_1);
    if (_Color_Mix_2 > 0.0)
        sum += layer(_Color_2, _Color_LOD_Blur_2, uv * 1.18 + 0.31, _Color_Mix_2, _Color_Hue_Shift_2, _Color_Saturation_2, _Color_Remap_2);
    if (_Color_Mix_3 > 0.0)
        sum += layer(_Color_3, _Color_LOD_Blur_3, uv * 0.86 + 0.57, _Color_Mix_3, _Color_Hue_Shift_3, _Color_Saturation_3, _Color_Remap_3);
    vec3 colour = sum.rgb / max(sum.a, 1e-4);

    // Paper: the tooth catches less pigment, so the grain lightens the raised fibres.
    float grain = texture(_Paper, paper * (_ScreenParams.x / 256.0) / ASPECT).r;
    colour *= 0.94 + 0.1 * grain;

    // Final grading: saturation, then white balance (warm +, cool −) and tint (magenta +, green −).
    colour = saturate3(colour, _Final_Saturation);
    colour *= vec3(1.0 + 0.25 * _Final_White_Balance, 1.0, 1.0 - 0.25 * _Final_White_Balance);
    colour *= vec3(1.0 + 0.12 * _Final_Tint, 1.0 - 0.12 * _Final_Tint, 1.0 + 0.12 * _Final_Tint);
    fragColor = vec4(clamp(colour, 0.0, 1.0), 1.0);
}
