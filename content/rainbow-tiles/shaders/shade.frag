#version 300 es
// A soft shade across the tile from one corner, as if the light came from the other: its strength
// is the alpha of _BaseColor, which follows how near the viewer stands.
#pragma blend premultiplied
#pragma default _BaseColor 1 1 1 0
#pragma default _ShadeColor 0.03 0.04 0.1 1
precision highp float;
in vec2 v_uv;
uniform vec4 _BaseColor;
uniform vec4 _ShadeColor;
out vec4 fragColor;
void main() {
    float t = 0.5 * (v_uv.x + (1.0 - v_uv.y));
    float a = _BaseColor.a * 0.5 * smoothstep(0.15, 1.0, t);
    fragColor = vec4(_ShadeColor.rgb * a, a);
}
