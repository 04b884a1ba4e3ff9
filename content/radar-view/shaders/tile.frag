#version 300 es
// A soft rounded square with a lighter rim: the lattice that shrinks and turns where people stand.
#pragma blend alpha
precision mediump float;
uniform vec4 _Color;
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;
void main() {
    vec2 q = abs(v_uv - vec2(0.5)) * 2.0;
    float d = length(max(q - vec2(0.55), 0.0)) + min(max(q.x, q.y) - 0.55, 0.0) - 0.35;
    float body = 1.0 - smoothstep(-0.04, 0.02, d);
    float rim = smoothstep(-0.22, -0.06, d) * body;
    fragColor = vec4(mix(_Color.rgb, _Color.rgb * 1.6 + 0.08, rim), _Color.a * body);
}
