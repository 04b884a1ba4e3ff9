#version 300 es
// One tile's shape as a signed distance in the shape's own pixels (the quad is 300 px across, the
// tile 192 x 180 around its centre): a quarter disc, a pair of arcs or an arch over a half disc. Anti-aliased over
// one screen pixel however the shape is turned or flipped, with a soft shadow offset down and to the
// right on the screen, all cut to the tile's rectangle (_min, _max in world pixels).
#pragma blend premultiplied
#pragma default _Kind 0
#pragma default _min -100000 -100000 0 0
#pragma default _max 100000 100000 0 0
#pragma default _ShadowColor 0.02 0.03 0.09 0.42
precision highp float;
in vec2 v_uv;
in vec4 v_color;
in vec2 v_world;
uniform float _Kind;
uniform vec4 _min;
uniform vec4 _max;
uniform vec4 _ShadowColor;
out vec4 fragColor;
const vec2 HALF = vec2(96.0, 90.0);
float ring(vec2 p, vec2 c, float r, float w) { return abs(length(p - c) - r) - w; }
float shape(vec2 p) {
    if (_Kind < 0.5) return length(p + HALF) - 150.0;
    if (_Kind < 1.5) return min(ring(p, vec2(-HALF.x, HALF.y), 92.0, 19.0), ring(p, vec2(HALF.x, -HALF.y), 92.0, 19.0));
    vec2 foot = vec2(0.0, -HALF.y);
    return min(ring(p, foot, 66.0, 17.0), length(p - foot) - 28.0);
}
void main() {
    vec2 p = (v_uv - 0.5) * 300.0;
    vec2 dx = dFdx(p), dy = dFdy(p);
    float perPixel = max(0.5 * (length(dx) + length(dy)), 1e-4);
    float d = shape(p) / perPixel;
    float cover = clamp(0.5 - d, 0.0, 1.0);
    float ds = shape(p - (6.0 * dx - 8.0 * dy)) / perPixel;
    float shadow = _ShadowColor.a * (1.0 - smoothstep(-8.0, 12.0, ds));
    // Lit from the upper left: a gentle falloff across the shape and a fine inset line.
    vec3 colour = v_color.rgb * (1.04 - 0.1 * clamp((p.x - p.y) / 300.0 + 0.5, 0.0, 1.0));
    float inset = abs(d + 9.0) - 0.6;
    colour = mix(colour, colour * 0.88, clamp(0.5 - inset, 0.0, 1.0));
    vec2 inside = min(v_world - _min.xy, _max.xy - v_world);
    float clip = clamp(min(inside.x, inside.y) + 0.5, 0.0, 1.0);
    float a = (cover + (1.0 - cover) * shadow) * clip;
    vec3 premultiplied = (colour * cover + _ShadowColor.rgb * (1.0 - cover) * shadow) * clip;
    fragColor = vec4(premultiplied, a) * v_color.a;
}
