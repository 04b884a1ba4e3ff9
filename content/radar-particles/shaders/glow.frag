#version 300 es
// A soft round dot with a bright core and a wide halo, added onto the dark ground.
#pragma blend additive
#pragma default _Intensity 1
#pragma default TrailLength 0.8
precision mediump float;
uniform float _Intensity;
uniform float TrailLength;
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;
void main() {
    float r = length(v_uv - vec2(0.5)) * 2.0;
    float core = exp(-r * r * 14.0);
    float halo = exp(-r * r * 3.0) * 0.35;
    float a = (core + halo) * (1.0 - smoothstep(0.85, 1.0, r));
    // Longer trails spread the same light over more copies: keep the sum about even.
    float k = _Intensity * mix(1.0, 0.55, clamp((TrailLength - 0.8) / 0.18, 0.0, 1.0));
    fragColor = vec4(v_color.rgb * a * v_color.a * k, 1.0);
}
