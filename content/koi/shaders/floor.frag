#version 300 es
// The pond floor: deep teal to blue-black with slow caustics, tinted by the theme's base colour.
// Drawn every frame by its own camera at a quarter of the frame's pixels (the caustics' lines are
// ten pixels wide at 1080p, so they survive the stretch); the water quad shows it at full size.
// What never moves comes from _BedTex and _NoiseTex (drawn once at load).
#pragma blend off
#pragma queue opaque
#pragma default _FadeColor 0.02 0.08 0.1 1
#pragma default _TrailStrength 0
#pragma default _TrailFade 0.25
#pragma default _FloorSize 17.7778 10 0 0
// Every motion below repeats after ten minutes, so the clock can be handed over wrapped to that.
#pragma time_period 600
precision highp float;
in vec2 v_uv;
in vec4 v_color;
in vec2 v_world;
uniform vec4 _Time;
uniform vec4 _FadeColor;
uniform vec4 _FloorSize;
uniform sampler2D _BedTex;
// Noise over _NoiseDomain (x, y from, width, height), drawn once at load.
uniform sampler2D _NoiseTex;
uniform vec4 _NoiseDomain;
// The floor as last captured, fish included; it is this floor's own earlier image, so whatever does
// not move keeps its colour and only what moved leaves a trail. The trail only ever lightens: a
// fish's dark markings must not smear the floor behind it.
uniform sampler2D _MainTex;
uniform float _TrailStrength;
uniform float _TrailFade;
out vec4 fragColor;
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
    // The floor's own coordinates: this quad lies away from the pond, where only its camera sees it.
    vec2 w = v_uv * _FloorSize.xy;
    float t = _Time.y;
    vec2 bed = texture(_BedTex, v_uv).rg;  // depth, grain
    float depth = bed.r;
    vec3 deep = vec3(0.012, 0.035, 0.055);
    vec3 teal = vec3(0.03, 0.20, 0.22);
    vec3 col = mix(deep, teal, depth);
    col = mix(col, _FadeColor.rgb, 0.35);
    // The caustics' brightness drifts round a wide slow circle of the noise, once per period.
    vec2 drift = 4.0 * vec2(cos(t * TURN), sin(t * TURN));
    float n = texture(_NoiseTex, (w * 0.4 + drift - _NoiseDomain.xy) / _NoiseDomain.zw).r;
    float c = caustic(w * 0.9, t) * (0.6 + 0.4 * n);
    col += vec3(0.10, 0.23, 0.22) * pow(c, 2.2) * (0.45 + 0.55 * depth);
    col += vec3(0.02, 0.03, 0.02) * (bed.g - 0.5);
    vec3 trail = mix(texture(_MainTex, v_uv).rgb, _FadeColor.rgb, _TrailFade);
    col += max(trail - col, 0.0) * _TrailStrength;
    fragColor = vec4(col, 1.0);
}
