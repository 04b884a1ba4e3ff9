#version 300 es
// The pond floor: deep teal to blue-black with slow caustics, tinted by the theme's base colour.
#pragma blend off
#pragma queue opaque
#pragma default _FadeColor 0.02 0.08 0.1 1
#pragma default _TrailStrength 0
#pragma default _TrailFade 0.25
// Every motion below repeats after ten minutes, so the clock can be handed over wrapped to that.
#pragma time_period 600
precision highp float;
in vec2 v_uv;
in vec4 v_color;
in vec2 v_world;
uniform vec4 _Time;
uniform vec4 _FadeColor;
// The floor as last captured, fish included; it is this floor's own earlier image, so whatever does
// not move keeps its colour and only what moved leaves a trail. The trail only ever lightens: a
// fish's dark markings must not smear the floor behind it.
uniform sampler2D _MainTex;
uniform float _TrailStrength;
uniform float _TrailFade;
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
// Triangular noise of one 8-bit step from two interleaved-gradient patterns: no visible texture.
vec3 dither(vec2 pixel) {
    float a = fract(52.9829189 * fract(dot(pixel, vec2(0.06711056, 0.00583715))));
    float b = fract(52.9829189 * fract(dot(pixel + vec2(17.0, 61.0), vec2(0.06711056, 0.00583715))));
    return vec3((a + b - 1.0) / 255.0);
}
// One turn per ten minutes: time enters only as whole multiples of it.
const float TURN = 6.28318530718 / 600.0;
float caustic(vec2 p, float t) {
    vec2 q = p;
    float c = 0.0;
    for (int i = 0; i < 3; ++i) {
        q += vec2(sin(q.y * 1.7 + t * 20.0 * TURN), cos(q.x * 1.5 - t * 17.0 * TURN)) * 0.45;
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
    // The caustics' brightness drifts round a wide slow circle of the noise, once per period.
    vec2 drift = 4.0 * vec2(cos(t * TURN), sin(t * TURN));
    float c = caustic(w * 0.9, t) * (0.6 + 0.4 * fbm(w * 0.4 + drift));
    col += vec3(0.10, 0.23, 0.22) * pow(c, 2.2) * (0.45 + 0.55 * depth);
    col += vec3(0.02, 0.03, 0.02) * (fbm(w * 1.6 + 4.0) - 0.5);
    vec3 trail = mix(texture(_MainTex, v_uv).rgb, _FadeColor.rgb, _TrailFade);
    col += max(trail - col, 0.0) * _TrailStrength;
    // The dark gradients would band in 8 bits: a pixel's worth of noise before the output rounds.
    fragColor = vec4(col + dither(gl_FragCoord.xy), 1.0);
}
