#version 300 es
// Expanding rings on the surface: each ring is a small travelling wave packet of surface height, and
// the image beneath is looked up displaced along the height's gradient, as a water surface refracts
// it. The slope also catches a little light on the side that faces the light shafts. No colour of
// its own: what is seen is the pond, bent.
// Full-screen passes draw without the scene's clock, so the pond hands the time in as _RippleTime.
#pragma blend off
#pragma ztest off
#pragma zwrite off
#pragma default _RippleInDuration 0.35
#pragma default _RippleOutDuration 2.4
#pragma default _Refraction 1
precision highp float;
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform float _RippleTime;
uniform vec4 _Ripples[16];
uniform float _RippleInDuration;
uniform float _RippleOutDuration;
uniform float _Refraction;
uniform vec4 _ScreenParams;
out vec4 fragColor;
float dither(vec2 pixel) {
    float a = fract(52.9829189 * fract(dot(pixel, vec2(0.06711056, 0.00583715))));
    float b = fract(52.9829189 * fract(dot(pixel + vec2(17.0, 61.0), vec2(0.06711056, 0.00583715))));
    return (a + b - 1.0) / 255.0;
}
void main() {
    vec2 uv = v_uv;
    float aspect = _ScreenParams.x / max(_ScreenParams.y, 1.0);
    vec2 slope = vec2(0.0);  // gradient of the surface height, per unit of screen height
    float life = _RippleInDuration + _RippleOutDuration;
    for (int i = 0; i < 16; ++i) {
        vec4 r = _Ripples[i];
        float age = _RippleTime - r.z;
        if (age < 0.0 || age > life) continue;
        vec2 d = (uv - r.xy) * vec2(aspect, 1.0);
        float dist = length(d);
        // The ring slows as it spreads; a wider packet for a bigger drop.
        float radius = r.w * 0.05 + 0.11 * sqrt(age) * (0.6 + r.w);
        float width = 0.012 + 0.02 * r.w + 0.01 * age;
        float x = (dist - radius) / width;
        if (abs(x) > 3.5) continue;
        float fadeIn = clamp(age / max(_RippleInDuration, 1e-3), 0.0, 1.0);
        float fadeOut = 1.0 - clamp((age - _RippleInDuration) / max(_RippleOutDuration, 1e-3), 0.0, 1.0);
        float amplitude = r.w * fadeIn * fadeOut * fadeOut;
        // Height h = A cos(k x) exp(-x^2 / 2); its slope along the radius, by hand.
        float k = 4.2;
        float envelope = exp(-0.5 * x * x);
        float dh = amplitude * envelope * (-k * sin(k * x) - x * cos(k * x)) / width;
        vec2 dir = dist > 1e-5 ? d / dist : vec2(0.0);
        slope += dir * dh;
    }
    // About ten pixels of bend at 1080p for a middling drop.
    vec2 offset = slope * 0.00012 * _Refraction / vec2(aspect, 1.0);
    vec3 col = texture(_MainTex, uv - offset).rgb;
    // Light from the upper left, like the shafts: slopes facing it brighten, the others dim a touch.
    float facing = dot(slope, normalize(vec2(-0.6, 0.8)));
    col *= 1.0 + clamp(facing * 0.0018, -0.1, 0.2);
    col += vec3(0.55, 0.7, 0.68) * pow(clamp(facing * 0.008, 0.0, 1.0), 2.0) * 0.1;
    fragColor = vec4(col + dither(gl_FragCoord.xy), 1.0);
}
