#version 300 es
// Diagonal light shafts: soft bands that shimmer at _Rate, scattered by _OffsetScale.
#pragma blend additive
#pragma queue transparent
#pragma zwrite off
#pragma default _Color 1 0.95 0.8 0.25
#pragma default _Rate 0.2
#pragma default _OffsetScale 1
// The shimmer repeats after ten minutes (its rates are rounded to whole turns of that), so the
// clock can be handed over wrapped to it.
#pragma time_period 600
precision highp float;
in vec2 v_uv;
in vec4 v_color;
in vec2 v_world;
uniform vec4 _Time;
uniform vec4 _Color;
uniform float _Rate;
uniform float _OffsetScale;
out vec4 fragColor;
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), u.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), u.x), u.y);
}
// Triangular noise of one 8-bit step: the faint bands would otherwise step where they blend.
float dither(vec2 pixel) {
    float a = fract(52.9829189 * fract(dot(pixel, vec2(0.06711056, 0.00583715))));
    float b = fract(52.9829189 * fract(dot(pixel + vec2(17.0, 61.0), vec2(0.06711056, 0.00583715))));
    return (a + b - 1.0) / 255.0;
}
float fbm(vec2 p) {
    float s = 0.0, a = 0.5;
    for (int i = 0; i < 4; ++i) { s += a * noise(p); p = p * 2.03 + 7.1; a *= 0.5; }
    return s;
}
const float TURN = 6.28318530718 / 600.0;
void main() {
    float x = v_uv.x * 7.0;
    float band = 0.0;
    for (int i = 0; i < 4; ++i) {
        float fi = float(i);
        float rate = max(floor(_Rate * (0.6 + 0.25 * fi) / TURN + 0.5), 1.0) * TURN;
        float phase = _Time.y * rate + fi * 1.7 * _OffsetScale;
        band += pow(0.5 + 0.5 * sin(x * (0.9 + 0.37 * fi) + phase + 2.0 * noise(vec2(x * 0.3, fi))), 6.0);
    }
    float along = smoothstep(0.0, 0.35, v_uv.y) * smoothstep(1.0, 0.55, v_uv.y);
    float edges = smoothstep(0.0, 0.15, v_uv.x) * smoothstep(1.0, 0.85, v_uv.x);
    float k = band * 0.25 * along * edges * (0.75 + 0.25 * noise(vec2(v_uv.y * 3.0, 0.0) + 9.5 * vec2(cos(_Time.y * TURN), sin(_Time.y * TURN))));
    fragColor = vec4(max(_Color.rgb * _Color.a * k + dither(gl_FragCoord.xy), 0.0), 1.0);
}
