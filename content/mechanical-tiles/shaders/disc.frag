#version 300 es
// One flip disc, both faces: slate in front (the disc at rest), amber behind, a two-tone amber by
// cell so neighbours read apart. A seam across the disc shows how far it has turned. The disc is lit
// by its tilt (the face's normal from the world position's derivatives, since sprites come batched in
// world space) and casts a soft shadow down and to the right on the screen.
#pragma blend premultiplied
#pragma default _Radius 0.81
#pragma default _Off 0.19 0.25 0.33 1
#pragma default _On 0.96 0.64 0.27 1
#pragma default _OnAlt 0.93 0.50 0.29 1
#pragma default _ShadowColor 0.02 0.03 0.05 0.5
#pragma default _Cell 192 108 0 0
precision highp float;
in vec2 v_uv;
in vec4 v_color;
in vec3 v_world;
uniform float _Radius;
uniform vec4 _Off;
uniform vec4 _On;
uniform vec4 _OnAlt;
uniform vec4 _ShadowColor;
uniform vec4 _Cell;
out vec4 fragColor;
void main() {
    vec2 q = v_uv * 2.0 - 1.0;
    float r = length(q);
    float aa = max(fwidth(r), 1e-4);
    float disc = 1.0 - smoothstep(_Radius - aa, _Radius + aa, r);

    // The shadow's offset is a screen offset (5 px right, 7 px down) carried back into the quad, kept
    // short for a disc seen nearly edge on.
    vec2 off = 5.0 * dFdx(q) - 7.0 * dFdy(q);
    off *= min(1.0, 0.12 / max(length(off), 1e-5));
    float rs = length(q - off);
    float shadow = _ShadowColor.a * (1.0 - smoothstep(_Radius - 0.06, _Radius + 0.16, rs));

    vec3 n = normalize(cross(dFdx(v_world), dFdy(v_world)));
    if (n.z > 0.0) n = -n;  // toward the camera
    float light = 0.6 + 0.48 * max(dot(n, normalize(vec3(-0.35, 0.55, -1.0))), 0.0);

    vec2 cell = floor(v_world.xy / _Cell.xy);
    bool alt = mod(cell.x + cell.y, 2.0) > 0.5;
    vec3 face = gl_FrontFacing ? _Off.rgb : (alt ? _OnAlt.rgb : _On.rgb);
    // The seam: one half a little lighter, split by a fine dark line.
    float sa = max(fwidth(q.y), 1e-4);
    float upper = smoothstep(-sa, sa, q.y);
    face *= mix(0.9, 1.05, upper);
    face *= 1.0 - 0.35 * (1.0 - smoothstep(0.0, 2.0 * sa, abs(q.y) - 0.012));
    // A gentle dome and a darker rim, so each disc reads as a pressed part.
    face *= 1.04 - 0.1 * r * r;
    face *= 1.0 - 0.18 * smoothstep(_Radius - 0.09, _Radius - 0.02, r);
    vec3 colour = face * light;

    float a = disc + (1.0 - disc) * shadow;
    vec3 premultiplied = colour * disc + _ShadowColor.rgb * (1.0 - disc) * shadow;
    fragColor = vec4(premultiplied, a) * v_color.a;
}
