#version 300 es
// The tile's eight-pointed star as a signed distance, anti-aliased over one pixel, with a soft shadow
// offset down and to the right on the screen and a fine inset line.
#pragma blend premultiplied
#pragma default _Radius 0.8
#pragma default _ShadowColor 0.01 0.03 0.1 0.45
precision highp float;
in vec2 v_uv;
in vec4 v_color;
uniform float _Radius;
uniform vec4 _ShadowColor;
out vec4 fragColor;
// An n-pointed star of outer radius r; m sets how deep the points are cut (2 sharp, n a polygon).
float star(vec2 p, float r, float n, float m) {
    float an = 3.141593 / n;
    float en = 3.141593 / m;
    vec2 acs = vec2(cos(an), sin(an));
    vec2 ecs = vec2(cos(en), sin(en));
    float bn = mod(atan(p.x, p.y), 2.0 * an) - an;
    p = length(p) * vec2(cos(bn), abs(sin(bn)));
    p -= r * acs;
    p += ecs * clamp(-dot(p, ecs), 0.0, r * acs.y / ecs.y);
    return length(p) * sign(p.x);
}
float shapeAt(vec2 uv) {
    return star((uv - 0.5) * 2.0, _Radius, 8.0, 3.0) - 0.02;
}
void main() {
    vec2 dx = dFdx(v_uv), dy = dFdy(v_uv);
    float uvPerPixel = max(0.5 * (length(dx) + length(dy)), 1e-6) * 2.0;
    float d = shapeAt(v_uv) / uvPerPixel;
    float shape = clamp(0.5 - d, 0.0, 1.0);
    float ds = shapeAt(v_uv - (4.0 * dx - 6.0 * dy)) / uvPerPixel;
    float shadow = _ShadowColor.a * (1.0 - smoothstep(-6.0, 9.0, ds));
    vec2 p = (v_uv - 0.5) * 2.0;
    vec3 colour = v_color.rgb * (1.04 - 0.1 * length(p) / _Radius);
    float inset = abs(d + 0.16 * _Radius / uvPerPixel) - 0.7;
    colour = mix(colour, colour * 0.86, clamp(0.5 - inset, 0.0, 1.0));
    float a = shape + (1.0 - shape) * shadow;
    vec3 premultiplied = colour * shape + _ShadowColor.rgb * (1.0 - shape) * shadow;
    fragColor = vec4(premultiplied, a) * v_color.a;
}
