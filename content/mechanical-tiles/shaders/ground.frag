#version 300 es
// The board behind the discs: a deep navy panel with a recessed round socket in every cell (dark
// floor, a lit lower lip), fine seams between the cells, and a slow drifting light so an empty room
// still shows a living board.
#pragma blend off
#pragma time_period 600
#pragma default _Ground 0.085 0.11 0.155 1
#pragma default _Cell 192 108 0 0
#pragma default _SocketRadius 56
precision highp float;
in vec2 v_uv;
in vec4 v_color;
in vec3 v_world;
uniform vec4 _Time;
uniform vec4 _Ground;
uniform vec4 _Cell;
uniform float _SocketRadius;
out vec4 fragColor;
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), u.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), u.x), u.y);
}
void main() {
    vec2 p = v_world.xy;
    vec2 local = mod(p, _Cell.xy) - 0.5 * _Cell.xy;
    float d = length(local) - _SocketRadius;
    float aa = max(fwidth(d), 1e-3);
    float inside = 1.0 - smoothstep(-aa, aa, d);
    // The socket floor is darker toward its upper edge, where the rim shades it.
    float floorShade = 0.62 + 0.18 * smoothstep(_SocketRadius, -_SocketRadius, local.y);
    float lip = (1.0 - smoothstep(0.0, 3.0, abs(d + 1.5))) * smoothstep(10.0, -40.0, local.y);
    vec2 edge = 0.5 * _Cell.xy - abs(local);
    float seam = 1.0 - smoothstep(0.0, 1.5, min(edge.x, edge.y));
    float turn = 6.2831853 * _Time.y / 600.0;
    vec2 drift = 3.0 * vec2(cos(turn), sin(turn));
    float light = noise(p * 0.0014 + drift) * 0.7 + noise(p * 0.0035 - drift.yx) * 0.3;
    // A soft vignette keeps the eye on the middle of the board.
    vec2 c = v_uv - 0.5;
    float vignette = 1.0 - 0.35 * dot(c, c);
    vec3 colour = _Ground.rgb * (0.92 + 0.16 * (light - 0.5)) * vignette;
    colour = mix(colour, colour * floorShade, inside);
    colour += vec3(0.05, 0.06, 0.08) * lip;
    colour *= 1.0 - 0.25 * seam;
    fragColor = vec4(colour, 1.0);
}
