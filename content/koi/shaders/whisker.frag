#version 300 es
// A whisker, thinner than a pixel for most of its length. Its line reaches a pixel past the whisker
// on either side at whatever size it is drawn, v_uv.y running from 0 to 1 across the whisker alone;
// each pixel is covered by the share of it the whisker would (a pixel-wide box across the strip),
// so it neither breaks into dots nor needs the frame's samples to stay smooth.
#pragma blend alpha
#pragma queue transparent
#pragma zwrite off
precision highp float;
in vec2 v_uv;
in vec4 v_color;
in vec2 v_world;
out vec4 fragColor;
void main() {
    float across = v_uv.y - 0.5;
    float pixel = max(fwidth(v_uv.y), 1e-6);
    float cover = clamp((min(across + 0.5 * pixel, 0.5) - max(across - 0.5 * pixel, -0.5)) / pixel, 0.0, 1.0);
    fragColor = vec4(v_color.rgb, v_color.a * cover);
}
