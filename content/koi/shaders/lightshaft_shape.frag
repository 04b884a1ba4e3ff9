#version 300 es
// The light shafts' shape, which is separable: r (across the shafts, as u) holds the shimmering
// bands times their fade at the sides, a quarter of their sum; g (along the shafts, the same u read
// as v) the fade at the ends times the slow flicker. Drawn every frame by its own camera into a
// 1024 × 1 texture, so the shafts cost two texture reads per pixel.
#pragma blend off
#pragma queue opaque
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
uniform float _Rate;
uniform float _OffsetScale;
out vec4 fragColor;
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), u.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), u.x), u.y);
}
const float TURN = 6.28318530718 / 600.0;
void main() {
    float u = v_uv.x;
    float x = u * 7.0;
    float band = 0.0;
    for (int i = 0; i < 4; ++i) {
        float fi = float(i);
        float rate = max(floor(_Rate * (0.6 + 0.25 * fi) / TURN + 0.5), 1.0) * TURN;
        float phase = _Time.y * rate + fi * 1.7 * _OffsetScale;
        band += pow(0.5 + 0.5 * sin(x * (0.9 + 0.37 * fi) + phase + 2.0 * noise(vec2(x * 0.3, fi))), 6.0);
    }
    float edges = smoothstep(0.0, 0.15, u) * smoothstep(1.0, 0.85, u);
    float along = smoothstep(0.0, 0.35, u) * smoothstep(1.0, 0.55, u);
    float flicker = 0.75 + 0.25 * noise(vec2(u * 3.0, 0.0) + 9.5 * vec2(cos(_Time.y * TURN), sin(_Time.y * TURN)));
    fragColor = vec4(band * 0.25 * edges, along * flicker, 0.0, 1.0);
}
