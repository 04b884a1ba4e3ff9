#version 300 es
// A butterfly wing: its pattern texture, a faint sheen that moves with the wing's angle to the
// camera, and slightly translucent edges.
#pragma blend alpha
#pragma queue transparent
#pragma zwrite off
precision highp float;
in vec2 v_uv;
in vec3 v_world;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() {
    vec4 c = texture(_MainTex, v_uv);
    if (c.a < 0.02) discard;
    vec3 dx = dFdx(v_world), dy = dFdy(v_world);
    vec3 n = normalize(cross(dx, dy));
    float facing = abs(n.y) * 0.5 + abs(n.z) * 0.5;
    vec3 lit = c.rgb * (0.82 + 0.28 * facing);
    fragColor = vec4(lit, c.a);
}
