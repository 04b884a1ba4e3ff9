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
    // Distance to the nearest edge in the triangle's own coordinates: the pigment pools there.
    vec3 bary = vec3(v_uv.y, (1.0 - v_uv.y) * v_uv.x, (1.0 - v_uv.y) * (1.0 - v_uv.x));
    float rim = smoothstep(0.0, 0.09, min(v_uv.y, min(v_uv.x, 1.0 - v_uv.x) * (1.0 - v_uv.y)));
    vec3 c = base * lit * mix(0.78, 1.0, rim);
    fragColor = vec4(c, 1.0);
}
