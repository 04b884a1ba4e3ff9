#version 300 es
// A logarithmic spiral of watercolour bands turning slowly about the centre. _hueVal turns the
// palette (colder and darker weather push it round), _dayTime (0 at midnight, 1 at noon) lights it.
#pragma blend off
#pragma time_period 3600
precision highp float;
in vec2 v_uv;
out vec4 fragColor;
uniform sampler2D _Bleed;
uniform float _hueVal, _dayTime;
uniform vec4 _Time;

vec3 hueShift(vec3 c, float turns) {
    float a = turns * 6.2831853;
    vec3 k = vec3(0.57735);
    float ca = cos(a);
    return c * ca + cross(k, c) * sin(a) + k * dot(k, c) * (1.0 - ca);
}

void main() {
    vec2 p = (v_uv - 0.5) * vec2(16.0 / 9.0, 1.0);
    vec4 bleed = texture(_Bleed, v_uv * vec2(16.0 / 9.0, 1.0) * 0.7);
    p += (bleed.rg - 0.5) * 0.05;
    float r = length(p) + 1e-4;
    float a = atan(p.y, p.x);
    // One turn of the angle per band of log radius: the arms; the whole turns once in ten minutes.
    float arms = 5.0;  // as many as the palette, so the colours meet across the seam of atan
    float s = (a * arms / 6.2831853) - log(r) * 2.2 + _Time.y / 600.0 * arms;
    float band = fract(s);
    float idx = mod(floor(s), 5.0);
    vec3 palette[5] = vec3[5](vec3(0.86, 0.52, 0.38), vec3(0.93, 0.78, 0.52), vec3(0.45, 0.62, 0.60),
                              vec3(0.30, 0.40, 0.58), vec3(0.72, 0.50, 0.62));
    vec3 c0 = palette[int(idx)];
    vec3 c1 = palette[int(mod(idx + 1.0, 5.0))];
    // Wet edges: the pigment pools where a band meets the next.
    float edge = smoothstep(0.0, 0.12, band) * (1.0 - smoothstep(0.88, 1.0, band));
    vec3 c = mix(c1, c0, smoothstep(0.0, 0.25, band));
    c *= mix(0.78, 1.0, edge);
    c *= 0.92 + 0.12 * bleed.b;
    c = hueShift(c, _hueVal);
    // Night: darker and bluer; day: full light.
    float light = mix(0.5, 1.0, clamp(_dayTime, 0.0, 1.0));
    c = mix(c * vec3(0.65, 0.72, 1.0), c, light) * light;
    // A soft vignette keeps the eye at the centre.
    c *= 1.0 - 0.35 * smoothstep(0.35, 1.0, r);
    fragColor = vec4(c, 1.0);
}
