#version 300 es
// A koi seen from above. Body: u runs head (0) to tail (1), v across. Vertex colour red marks fin
// tissue (green the tail fin among it), whose outlines are cut here: rounded pectoral fans, a forked
// tail. Patterns are noise thresholds seeded per fish, their edges smoothed over one pixel's change of
// the noise so they stay clean at any size; depth tints towards the water and desaturates.
#pragma blend alpha
#pragma queue transparent
#pragma zwrite off
#pragma default _Fade 0
#pragma default _Depth 1
#pragma default _Saturation 1
#pragma default _DepthColor 0.05 0.22 0.28 1
#pragma default _DepthDesaturate 0.6
#pragma default _Octaves 4
// The hero's shimmer repeats after ten minutes, so the clock can be handed over wrapped to that.
#pragma time_period 600
precision highp float;
in vec2 v_uv;
in vec4 v_color;
in vec2 v_world;
uniform float _Depth;
uniform float _GradientSkew;
uniform float _Fade;
uniform float _Saturation;
uniform vec4 _DepthColor;
uniform float _DepthDesaturate;
uniform float _Seed;
uniform float _Orange;
uniform float _Black;
uniform float _Hero;
uniform vec4 _Time;
uniform float _Octaves;
out vec4 fragColor;
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), u.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), u.x), u.y);
}
// The pattern's three noise sums at once. The octave count is a uniform, not a constant: a constant
// loop is unrolled, and llvmpipe then compiles each octave's noise anew at the first draw.
vec3 fbm3(vec2 p) {
    vec2 q = p * 1.7 + 3.0, r = p * 2.3 + 11.0;
    vec3 s = vec3(0.0);
    float a = 0.5;
    for (int i = 0; i < int(_Octaves); ++i) {
        s += a * vec3(noise(p), noise(q), noise(r));
        p = p * 2.03 + 7.1;
        q = q * 2.03 + 7.1;
        r = r * 2.03 + 7.1;
        a *= 0.5;
    }
    return s;
}
// A threshold with an edge about a pixel wide, plus a little softness of its own.
float edge(float threshold, float v, float soft) {
    float w = fwidth(v) * 0.75 + soft;
    return smoothstep(threshold - w, threshold + w, v);
}
const vec3 WHITE = vec3(0.95, 0.93, 0.88);
const vec3 ORANGE = vec3(0.96, 0.42, 0.10);
const vec3 RED = vec3(0.84, 0.19, 0.10);
const vec3 BLACK = vec3(0.08, 0.08, 0.10);
// The pattern at a point of the body (u along, v across).
vec3 pattern(vec2 uv, out float shade) {
    vec2 p = vec2(uv.x * 2.6, uv.y * 1.3) + vec2(_Seed * 3.7, _Seed * 1.9);
    vec3 f = fbm3(p);
    float n = f.x;
    shade = n;
    float o = edge(0.64 - 0.3 * _Orange, n, 0.012);
    vec3 col = mix(WHITE, mix(ORANGE, RED, smoothstep(0.45, 0.8, f.y)), o);
    float b = edge(0.78 - 0.25 * _Black, f.z, 0.01);
    col = mix(col, BLACK, b);
    vec3 gold = mix(vec3(1.0, 0.78, 0.34), vec3(1.0, 0.93, 0.70),
                    0.5 + 0.5 * sin(uv.x * 9.0 - _Time.y * (143.0 * 6.28318530718 / 600.0) + uv.y * 4.0));
    return mix(col, gold * (0.88 + 0.24 * n), _Hero);
}
void main() {
    float tissue = v_color.r;  // fins and tail
    float tail = v_color.g;
    vec3 col;
    float alpha;
    float along = v_uv.x;
    // One pattern for the body and the tail fin, which takes the colour at the tail's end (the
    // pectoral fins ignore it): each call is inlined, and two would double the compile at first draw.
    float n;
    vec3 patterned = pattern(vec2(tissue < 0.5 ? along : 1.0, v_uv.y), n);
    if (tissue < 0.5) {
        float across = abs(v_uv.y * 2.0 - 1.0);
        col = patterned;
        // Volume: a darker ridge along the spine, the flanks rounding away, a lighter rim where the
        // belly shows past the back.
        col *= 0.86 + 0.14 * smoothstep(0.0, 0.45, across);
        col *= 1.0 - 0.16 * smoothstep(0.55, 0.95, across);
        col = mix(col, col * 1.08 + vec3(0.06, 0.06, 0.055), smoothstep(0.72, 0.93, across) * 0.55);
        col *= 1.0 - 0.22 * smoothstep(0.09, 0.0, along);  // the snout darkens a little
        // Eyes, small and set at the sides of the head.
        float eye = length(vec2((along - 0.075) * 9.0, across - 0.7));
        col = mix(col, vec3(0.06, 0.07, 0.08), (1.0 - edge(0.13, eye, 0.02)) * 0.85);
        alpha = 1.0 - smoothstep(1.0 - max(0.1, 2.0 * fwidth(across)), 1.0, across);
    } else if (tail < 0.5) {
        // Pectoral fin: a rounded fan from its hinge, clear with faint rays and a paler rim.
        vec2 q = vec2(along, v_uv.y - 0.5);
        float r = length(vec2(q.x, q.y * 1.7 * (1.15 - 0.35 * q.x)));
        float inside = 1.0 - edge(0.96, r, 0.01);
        float ray = 0.5 + 0.5 * cos(atan(q.y, max(q.x, 1e-3)) * 22.0);
        vec3 tint = mix(WHITE, ORANGE, 0.3 * _Orange);
        tint = mix(tint, BLACK, 0.55 * smoothstep(0.5, 0.9, _Black) * (1.0 - along));
        tint = mix(tint, vec3(1.0, 0.86, 0.5), _Hero * 0.7);
        col = tint * (0.88 + 0.12 * ray);
        alpha = inside * (0.42 + 0.16 * ray) * (1.0 - 0.35 * along) + inside * smoothstep(0.8, 0.96, r) * 0.18;
    } else {
        // Tail fin: a fork whose notch reaches back a little over half way; colour runs on from the
        // tail stalk and pales towards the trailing edge.
        float x = abs(v_uv.y * 2.0 - 1.0);
        float trailing = 1.0 - 0.44 * pow(1.0 - x, 1.3) - 0.1 * pow(x, 6.0);
        float inside = (1.0 - edge(trailing, along, 0.012)) * (1.0 - edge(0.985, x, 0.01));
        vec3 base = patterned;
        float ray = 0.5 + 0.5 * cos(v_uv.y * 44.0 + along * 3.0);
        col = mix(base, mix(WHITE, base, 0.35), smoothstep(0.0, 0.6, along)) * (0.9 + 0.1 * ray);
        alpha = inside * mix(0.95, 0.38 + 0.14 * ray, smoothstep(0.0, 0.35, along)) * (1.0 - 0.3 * along);
    }
    float d = clamp(_Depth + _GradientSkew * (along - 0.5) * 2.0, 0.0, 1.0);
    float luma = dot(col, vec3(0.299, 0.587, 0.114));
    col = mix(vec3(luma), col, _Saturation);
    col = mix(col, vec3(luma), _DepthDesaturate * d);
    col = mix(col, _DepthColor.rgb, d * 0.78);
    fragColor = vec4(col, alpha * _Fade * (1.0 - 0.3 * d));
}
