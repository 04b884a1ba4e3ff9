#version 300 es
// A whisker, thinner than a pixel for most of its length. The line is drawn wider than the whisker
// and covers each pixel by the share of it the whisker would (a pixel-wide box over the strip), so
// it neither breaks into dots nor needs the frame's samples to stay smooth.
#pragma blend alpha
#pragma queue transparent
#pragma zwrite off
// x: the whisker's width at the root, y: at the tip, z: the drawn line's width (world units).
#pragma default _Widths 0.009 0.003 0.03 0
precision highp float;
in vec2 v_uv;
in vec4 v_color;
in vec2 v_world;
uniform vec4 _Widths;
out vec4 fragColor;
void main() {
    float across = (v_uv.y - 0.5) * _Widths.z;
    float pixel = max(fwidth(v_uv.y) * _Widths.z, 1e-6);
    float half_ = 0.5 * mix(_Widths.x, _Widths.y, v_uv.x);
    float cover = clamp((min(across + 0.5 * pixel, half_) - max(across - 0.5 * pixel, -half_)) / pixel, 0.0, 1.0);
    fragColor = vec4(v_color.rgb, v_color.a * cover);
}
