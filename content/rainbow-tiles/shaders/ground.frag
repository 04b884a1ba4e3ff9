#version 300 es
// The wall behind the tiles: two tones of ink blue in a checker of the tile grid, each cell a little
// darker toward its rim so the grid reads between the shapes, under a slow drifting light.
#pragma blend off
#pragma time_period 600
#pragma default _Even 0.11 0.16 0.28 1
#pragma default _Odd 0.14 0.2 0.33 1
#pragma default _Grid 10 6 0 0
precision highp float;
in vec2 v_uv;
in vec4 v_color;
in vec2 v_world;
uniform vec4 _Time;
uniform vec4 _Even;
uniform vec4 _Odd;
uniform vec4 _Grid;
out vec4 fragColor;
float hash(vec2 p) { return fract(sin(dot(p, vec2(41.3, 289.1))) * 15731.743); }
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), u.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), u.x), u.y);
}
void main() {
    vec2 g = v_uv * _Grid.xy;
    vec2 cell = floor(g);
    float odd = mod(cell.x + cell.y, 2.0);
    vec3 colour = mix(_Even.rgb, _Odd.rgb, odd);
    // Distance to the cell's edge in pixels, for a rim one tile-gap wide.
    vec2 f = fract(g);
    vec2 px = min(f, 1.0 - f) / max(fwidth(g), vec2(1e-4));
    float edge = min(px.x, px.y);
    float rim = smoothstep(0.0, 10.0, edge);
    float turn = 6.2831853 * _Time.y / 600.0;
    vec2 drift = 2.5 * vec2(cos(turn), sin(turn));
    float light = noise(v_world * 0.0014 + drift) * 0.65 + noise(v_world * 0.0035 - drift.yx) * 0.35;
    colour *= 0.86 + 0.14 * rim + 0.12 * (light - 0.5);
    fragColor = vec4(colour, 1.0);
}
