#version 300 es
// The meadow behind the flowers, as a long lens sees it far out of focus: a pale sky, a soft line of
// trees, rolling grass in greens and gold, and discs of blurred blossom and light that drift slowly.
#pragma blend off
#pragma queue opaque
#pragma zwrite off
#pragma time_period 3600
precision highp float;
in vec2 v_uv;
uniform vec4 _Time;
out vec4 fragColor;

float hash(vec2 p) {
    return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453);
}
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), u.x), mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), u.x),
               u.y);
}
float fbm(vec2 p) {
    float v = 0.0, a = 0.5;
    for (int i = 0; i < 4; ++i) {
        v += a * noise(p);
        p *= 2.03;
        a *= 0.5;
    }
    return v;
}

void main() {
    vec2 uv = v_uv;
    float t = _Time.y;
    vec3 skyTop = vec3(0.66, 0.79, 0.86), skyLow = vec3(0.93, 0.92, 0.82);
    vec3 sky = mix(skyLow, skyTop, smoothstep(0.68, 1.0, uv.y));
    // Soft clouds drifting across, very slowly.
    float cloud = fbm(vec2(uv.x * 3.0 + t * 0.004, uv.y * 6.0));
    sky = mix(sky, vec3(0.97, 0.96, 0.92), smoothstep(0.5, 0.75, cloud) * smoothstep(0.7, 0.9, uv.y) * 0.6);
    // A soft tree line: a band of blue-green whose top edge wanders.
    float treeTop = 0.72 + 0.05 * fbm(vec2(uv.x * 4.0, 1.0)) + 0.03 * sin(uv.x * 7.0);
    float trees = smoothstep(treeTop + 0.03, treeTop - 0.03, uv.y);
    vec3 treeColor = mix(vec3(0.42, 0.55, 0.45), vec3(0.52, 0.62, 0.5), fbm(uv * vec2(6.0, 3.0)));
    vec3 c = mix(sky, treeColor, trees * 0.85);
    // The meadow: rolling bands of green, warmer toward the light.
    float meadowTop = 0.63 + 0.03 * sin(uv.x * 5.0 + 1.0);
    float meadow = smoothstep(meadowTop + 0.04, meadowTop - 0.04, uv.y);
    float g = fbm(vec2(uv.x * 5.0 + t * 0.01, uv.y * 9.0));
    vec3 grass = mix(vec3(0.36, 0.55, 0.26), vec3(0.62, 0.7, 0.34), g);
    grass = mix(grass, vec3(0.78, 0.74, 0.42), smoothstep(0.6, 0.9, g) * 0.5);
    grass *= 0.85 + 0.25 * uv.y;
    c = mix(c, grass, meadow);
    // Blossom and glints far out of focus: soft discs on a slow drift.
    vec3 bokeh = vec3(0.0);
    for (int i = 0; i < 40; ++i) {
        float fi = float(i);
        vec2 p = vec2(hash(vec2(fi, 1.3)), 0.1 + 0.55 * hash(vec2(fi, 7.1)));
        p.x = fract(p.x + t * 0.002 * (0.5 + hash(vec2(fi, 3.3))));
        p.y += 0.01 * sin(t * 0.2 + fi);
        float r = 0.012 + 0.03 * hash(vec2(fi, 9.7));
        vec2 d = (uv - p) * vec2(1.7, 1.0);
        float disc = smoothstep(r, r * 0.7, length(d));
        float k = hash(vec2(fi, 5.5));
        vec3 col = k < 0.3 ? vec3(1.0, 0.95, 0.8) : (k < 0.55 ? vec3(0.98, 0.72, 0.8) : (k < 0.8 ? vec3(0.98, 0.85, 0.45) : vec3(0.8, 0.75, 0.98)));
        float pulse = 0.75 + 0.25 * sin(t * 0.3 + fi * 1.7);
        bokeh += col * disc * 0.32 * pulse * meadow;
    }
    c = c + bokeh * (1.0 - c) ;
    // Light from the upper left, and a soft vignette.
    c += vec3(0.08, 0.07, 0.03) * smoothstep(0.9, 0.0, length(uv - vec2(0.15, 0.95)));
    vec2 q = uv - 0.5;
    c *= 1.0 - 0.22 * dot(q, q) * 2.0;
    fragColor = vec4(c, 1.0);
}
