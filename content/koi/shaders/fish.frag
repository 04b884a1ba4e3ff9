#version 300 es
// A koi seen from above: u runs head (0) to tail (1), v across the body; vertex colour red marks the
// fins. Patterns are noise thresholds seeded per fish; depth tints towards the water and desaturates.
#pragma blend alpha
#pragma queue transparent
#pragma zwrite off
#pragma default _Fade 0
#pragma default _Depth 1
#pragma default _Saturation 1
#pragma default _DepthColor 0.05 0.22 0.28 1
#pragma default _DepthDesaturate 0.6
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
