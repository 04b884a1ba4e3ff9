#version 300 es
// The pond floor as its own camera drew it this frame (see floor.frag), at the frame's size.
#pragma blend off
#pragma queue opaque
precision highp float;
in vec2 v_uv;
in vec4 v_color;
in vec2 v_world;
uniform sampler2D _MainTex;
out vec4 fragColor;
// Triangular noise of one 8-bit step from two interleaved-gradient patterns: no visible texture.
vec3 dither(vec2 pixel) {
    float a = fract(52.9829189 * fract(dot(pixel, vec2(0.06711056, 0.00583715))));
    float b = fract(52.9829189 * fract(dot(pixel + vec2(17.0, 61.0), vec2(0.06711056, 0.00583715))));
    return vec3((a + b - 1.0) / 255.0);
}
void main() {
    // The dark gradients would band in 8 bits: a pixel's worth of noise before the output rounds.
    fragColor = vec4(texture(_MainTex, v_uv).rgb + dither(gl_FragCoord.xy), 1.0);
}
