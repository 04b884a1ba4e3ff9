#version 300 es
// Flowers, stems and leaves: a texture with soft alpha edges. _Soft widens the sampling footprint
// for things out of the focal plane, so the middle ground and the blades by the lens look defocused.
// They write depth, so the butterflies drawn after them are hidden wherever a plant is in front.
#pragma blend alpha
#pragma queue transparent
#pragma zwrite on
#pragma default _Color 1 1 1 1
#pragma default _Soft 0
precision highp float;
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Soft;
out vec4 fragColor;
void main() {
    vec4 c = texture(_MainTex, v_uv);
    if (_Soft > 0.0) {
        vec2 d = _Soft * 0.012 * vec2(1.0, 1.0);
        c = c * 0.36 + (texture(_MainTex, v_uv + vec2(d.x, 0.0)) + texture(_MainTex, v_uv - vec2(d.x, 0.0)) +
                        texture(_MainTex, v_uv + vec2(0.0, d.y)) + texture(_MainTex, v_uv - vec2(0.0, d.y))) * 0.16;
    }
    if (c.a < 0.01) discard;
    fragColor = vec4(c.rgb * _Color.rgb, c.a * _Color.a);
}
