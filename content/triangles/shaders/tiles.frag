#version 300 es
// A painted tile: its colour picked from the palette by where it lies, lit by the slope of its face
// (flat tiles read as the palette, leaning ones catch or lose the light), with a soft darker rim.
#pragma blend off
#pragma ztest on
#pragma zwrite on
precision highp float;
in vec3 v_world;
in vec2 v_uv;
flat in vec3 v_origin;
out vec4 fragColor;

float hash(vec2 p) {
    return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453);
}

void main() {
    vec3 palette[5] = vec3[5](vec3(0.80, 0.46, 0.34), vec3(0.90, 0.78, 0.58), vec3(0.55, 0.66, 0.56),
                              vec3(0.36, 0.46, 0.58), vec3(0.93, 0.88, 0.80));
    // The resting position picks the colour, so a tile keeps it while it rises.
    vec2 cell = floor(v_origin.xz * vec2(2.5, 1.443) + 0.5);
    float h = hash(cell);
    float wash = hash(cell + 17.0);
    vec3 base = palette[int(h * 4.999)] * (0.9 + 0.14 * wash);
    vec3 n = normalize(cross(dFdx(v_world), dFdy(v_world)));
    if (n.y < 0.0) n = -n;
    vec3 light = normalize(vec3(-0.4, 1.0, -0.3));
    float lit = 0.55 + 0.5 * max(dot(n, light), 0.0);
    // The pigment pools along all three edges. The corners' uvs (0,0), (1,0), (0.5,1) give the
    // barycentric weights directly; each is 0 on one edge, and in an equilateral tile equal weights
    // are equal distances, so the rim is as wide on the slanted edges as on the base (a rim on the
    // base alone lines up into dark seams along the rows).
    vec3 bary = vec3(v_uv.y, v_uv.x - 0.5 * v_uv.y, 1.0 - v_uv.x - 0.5 * v_uv.y);
    float rim = smoothstep(0.0, 0.09, min(bary.x, min(bary.y, bary.z)));
    vec3 c = base * lit * mix(0.78, 1.0, rim);
    fragColor = vec4(c, 1.0);
}
