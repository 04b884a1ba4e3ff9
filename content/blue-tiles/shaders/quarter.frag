#version 300 es
// One quarter of a tile's disc: the tile centre is at uv (0, 0), the quarter's flips put it there.
// Drawn as a signed distance, anti-aliased over one pixel, over the soft shadow the whole disc casts
// down and to the right on the screen whichever way the tile has turned.
#pragma blend premultiplied
#pragma default _Radius 0.86
#pragma default _Gap 0.022
#pragma default _ShadowColor 0.01 0.03 0.1 0.42
precision highp float;
in vec2 v_uv;
in vec4 v_color;
uniform float _Radius;
uniform float _Gap;
uniform vec4 _ShadowColor;
out vec4 fragColor;
// Distances are taken on the screen, through the inverse of the quad's uv-per-pixel Jacobian: tiles
// are 192 × 180, and a circle in uv would be an ellipse on the wall.
mat2 toPixels;
float uvPerPixel;
float disc(vec2 q) {
    vec2 a = abs(q);
    float radiusPx = _Radius / uvPerPixel;
    return max(length(toPixels * q) - radiusPx, (_Gap - min(a.x, a.y)) / uvPerPixel);
}
void main() {
    vec2 dx = dFdx(v_uv), dy = dFdy(v_uv);
    uvPerPixel = max(0.5 * (length(dx) + length(dy)), 1e-6);
    toPixels = inverse(mat2(dx, dy));
    float d = disc(v_uv);
    float shape = clamp(0.5 - d, 0.0, 1.0);
    vec2 shadowUv = v_uv - (7.0 * dx - 10.0 * dy);
    float ds = disc(shadowUv);
    float shadow = _ShadowColor.a * (1.0 - smoothstep(-10.0, 14.0, ds));
    float r = length(toPixels * v_uv) * uvPerPixel / _Radius;
    vec3 colour = v_color.rgb * (1.06 - 0.12 * r);
    // A fine lighter ring two thirds out: the quarters read as turned, printed pieces.
    float ringD = abs(r - 0.66) * _Radius / uvPerPixel - 1.0;
    colour = mix(colour, min(colour * 1.18 + 0.04, vec3(1.0)), clamp(0.5 - ringD, 0.0, 1.0) * 0.8);
    float a = shape + (1.0 - shape) * shadow;
    vec3 premultiplied = colour * shape + _ShadowColor.rgb * (1.0 - shape) * shadow;
    fragColor = vec4(premultiplied, a) * v_color.a;
}
