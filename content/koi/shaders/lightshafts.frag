#version 300 es
// Diagonal light shafts: soft bands that shimmer at _Rate, scattered by _OffsetScale. Their shape
// is drawn each frame into _Profile (see lightshaft_shape.frag): across times along.
#pragma blend additive
#pragma queue transparent
#pragma zwrite off
#pragma default _Color 1 0.95 0.8 0.25
precision highp float;
in vec2 v_uv;
in vec4 v_color;
in vec2 v_world;
uniform vec4 _Color;
uniform sampler2D _Profile;
out vec4 fragColor;
// Triangular noise of one 8-bit step: the faint bands would otherwise step where they blend.
float dither(vec2 pixel) {
    float a = fract(52.9829189 * fract(dot(pixel, vec2(0.06711056, 0.00583715))));
    float b = fract(52.9829189 * fract(dot(pixel + vec2(17.0, 61.0), vec2(0.06711056, 0.00583715))));
    return (a + b - 1.0) / 255.0;
}
void main() {
    float k = texture(_Profile, vec2(v_uv.x, 0.5)).r * texture(_Profile, vec2(v_uv.y, 0.5)).g;
    fragColor = vec4(max(_Color.rgb * _Color.a * k + dither(gl_FragCoord.xy), 0.0), 1.0);
}
