#version 300 es
// The parts of the pond floor that never move, drawn once at load: r the depth of the bed (deep teal
// to blue-black), g the fine grain over it. The floor shader adds the caustics every frame.
#pragma blend off
#pragma ztest off
#pragma zwrite off
#pragma default _FloorSize 17.7778 10 0 0
// A uniform count keeps the loop a loop: unrolled, each octave's hashes are compiled again.
#pragma default _Octaves 4
precision highp float;
in vec2 v_uv;
uniform vec4 _FloorSize;
uniform float _Octaves;
out vec4 fragColor;
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), u.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), u.x), u.y);
}
float fbm(vec2 p) {
    float s = 0.0, a = 0.5;
    for (int i = 0; i < int(_Octaves); ++i) { s += a * noise(p); p = p * 2.03 + 7.1; a *= 0.5; }
    return s;
}
void main() {
    vec2 w = v_uv * _FloorSize.xy;
    float depth = smoothstep(0.0, 1.0, 0.55 + 0.35 * sin(w.x * 0.22 + 0.6) * cos(w.y * 0.28 - 0.3) + 0.25 * (fbm(w * 0.18) - 0.5));
    fragColor = vec4(depth, fbm(w * 1.6 + 4.0), 0.0, 1.0);
}
