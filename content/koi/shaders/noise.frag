#version 300 es
// Four octaves of value noise over _Domain (x, y from, width, height), drawn once at load for the
// floor's caustics, whose brightness drifts across it: a texture read instead of sixteen hashes.
#pragma blend off
#pragma ztest off
#pragma zwrite off
#pragma default _Domain 0 0 1 1
// A uniform count keeps the loop a loop: unrolled, each octave's hashes are compiled again.
#pragma default _Octaves 4
precision highp float;
in vec2 v_uv;
uniform vec4 _Domain;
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
    fragColor = vec4(fbm(_Domain.xy + v_uv * _Domain.zw), 0.0, 0.0, 1.0);
}
