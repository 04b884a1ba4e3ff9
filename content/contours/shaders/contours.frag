#version 300 es
// Contour lines of a height field, drawn as ink on paper between watercolour bands. _Offset slides
// the heights the lines are drawn at (the map drifts), _Hue turns the ink's hue in degrees and
// _Blending brings in the night palette.
#pragma blend off
precision highp float;
in vec2 v_uv;
out vec4 fragColor;
uniform sampler2D _Height;
uniform float _Offset, _Hue, _Blending;
uniform vec4 _ScreenParams;

const float LINES = 28.0;

vec3 hueShift(vec3 c, float degrees) {
    float a = radians(degrees);
    vec3 k = vec3(0.57735);
    float ca = cos(a);
    return c * ca + cross(k, c) * sin(a) + k * dot(k, c) * (1.0 - ca);
}

// The height is 16 bits in two bytes; filtering hardware rounds each filtered byte to 8 bits, which
// steps the lines, so the four texels are read and decoded before they are blended.
float heightAt(vec2 uv) {
    vec2 size = vec2(textureSize(_Height, 0));
    vec2 p = uv * size - 0.5;
    vec2 f = fract(p);
    ivec2 i = ivec2(floor(p));
    ivec2 n = ivec2(size);
    float h[4];
    for (int k = 0; k < 4; ++k) {
        vec4 t = texelFetch(_Height, ((i + ivec2(k & 1, k >> 1)) % n + n) % n, 0);
        h[k] = (t.r * 255.0 * 256.0 + t.g * 255.0) / 65535.0 + (t.b - 0.5) * 0.012;
    }
    return mix(mix(h[0], h[1], f.x), mix(h[2], h[3], f.x), f.y);
}

void main() {
    vec2 uv = vec2(v_uv.x * 16.0 / 9.0, v_uv.y) * 0.6;
    float h = heightAt(uv);
    float level = h * LINES + _Offset * LINES;
    float band = fract(level);
    // An even pen width on screen, whatever the slope: the distance to the nearest line over the
    // height's change per pixel.
    float perPixel = max(fwidth(level), 1e-4);
    float d = min(band, 1.0 - band) / perPixel;
    float ink = 1.0 - smoothstep(0.6, 1.6, d);
    // Every fifth line a little heavier, as on a survey map.
    float major = step(mod(floor(level + 0.5), 5.0), 0.5);
    ink *= mix(0.55, 0.95, major);

    float tone = floor(level) / LINES;
    vec3 dayWash = mix(vec3(0.93, 0.89, 0.78), vec3(0.72, 0.82, 0.70), fract(tone * 3.7));
    vec3 nightWash = mix(vec3(0.16, 0.19, 0.30), vec3(0.24, 0.30, 0.42), fract(tone * 3.7));
    vec3 paper = mix(dayWash, nightWash, _Blending);
    vec3 dayInk = hueShift(vec3(0.62, 0.30, 0.20), _Hue * 4.0);
    vec3 nightInk = vec3(0.78, 0.80, 0.92);
    vec3 inkColour = mix(dayInk, nightInk, _Blending);
    fragColor = vec4(mix(paper, inkColour, ink), 1.0);
}
