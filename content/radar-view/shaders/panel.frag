#version 300 es
// A map panel: its cells as drawn (point filtered), inside a thin frame.
#pragma blend alpha
#pragma default _Frame 0.55 0.62 0.72 1
precision mediump float;
uniform sampler2D _MainTex;
uniform vec4 _Frame;
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;
void main() {
    vec2 e = min(v_uv, 1.0 - v_uv);
    float frame = 1.0 - smoothstep(0.004, 0.009, min(e.x, e.y));
    vec3 c = texture(_MainTex, v_uv).rgb * 0.92 + vec3(0.02, 0.025, 0.05);
    fragColor = vec4(mix(c, _Frame.rgb, frame), 1.0);
}
