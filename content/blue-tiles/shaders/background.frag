#version 300 es
// The wall behind the tiles: one colour per sprite, the odd sprite drawing only the odd cells of the
// 11 × 6 grid (edges filtered, so they stay clean while the wall zooms), lit by a slow drifting light.
#pragma blend premultiplied
#pragma time_period 600
#pragma default _Checker 0
#pragma default _Grid 11 6 0 0
precision highp float;
in vec2 v_uv;
in vec4 v_color;
in vec2 v_world;
uniform vec4 _Time;
uniform float _Checker;
uniform vec4 _Grid;
out vec4 fragColor;
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), u.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), u.x), u.y);
}
void main() {
    vec2 g = v_uv * _Grid.xy;
    vec2 w = max(fwidth(g), vec2(1e-4));
    // Box-filtered checker: 1 on odd cells, 0 on even ones, blended over one pixel at the edges.
    vec2 i = 2.0 * (abs(fract((g - 0.5 * w) * 0.5) - 0.5) - abs(fract((g + 0.5 * w) * 0.5) - 0.5)) / w;
    float odd = 0.5 - 0.5 * i.x * i.y;
    float coverage = _Checker > 0.5 ? odd : 1.0;
    // Each cell darkens a little toward its rim, so the grid reads as tiles even between the discs.
    vec2 f = fract(g);
    float rim = smoothstep(0.0, 0.12, min(min(f.x, 1.0 - f.x), min(f.y, 1.0 - f.y)));
    // The light drifts round circles in noise space, whole turns every ten minutes, so the wrapped
    // time never shows a seam.
    float turn = 6.2831853 * _Time.y / 600.0;
    vec2 drift = 3.0 * vec2(cos(turn), sin(turn));
    vec2 drift2 = 2.0 * vec2(cos(1.0 - 2.0 * turn), sin(1.0 - 2.0 * turn));
    float light = noise(v_world * 0.0016 + drift) * 0.7 + noise(v_world * 0.004 + drift2) * 0.3;
    vec3 colour = v_color.rgb * (0.9 + 0.08 * rim + 0.1 * (light - 0.5));
    float a = coverage * v_color.a;
    fragColor = vec4(colour * a, a);
}
