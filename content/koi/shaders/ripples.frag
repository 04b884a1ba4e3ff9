#version 300 es
// Expanding rings that bend the image beneath them, with a faint glint on the crest.
// Full-screen passes draw without the scene's clock, so the pond hands the time in as _RippleTime.
#pragma blend off
#pragma ztest off
#pragma zwrite off
#pragma default _RippleInDuration 0.35
#pragma default _RippleOutDuration 2.4
precision highp float;
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform float _RippleTime;
uniform vec4 _Ripples[16];
uniform float _RippleInDuration;
uniform float _RippleOutDuration;
uniform vec4 _Time;
uniform vec4 _ScreenParams;
out vec4 fragColor;
void main() {
    vec2 uv = v_uv;
    float aspect = _ScreenParams.x / max(_ScreenParams.y, 1.0);
    vec2 offset = vec2(0.0);
    float glint = 0.0;
    float life = _RippleInDuration + _RippleOutDuration;
    for (int i = 0; i < 16; ++i) {
        vec4 r = _Ripples[i];
        float age = _RippleTime - r.z;
        if (age < 0.0 || age > life) continue;
        vec2 d = (uv - r.xy) * vec2(aspect, 1.0);
        float dist = length(d);
        float radius = r.w * 0.16 * (0.25 + age);
        float fadeIn = clamp(age / max(_RippleInDuration, 1e-3), 0.0, 1.0);
        float fadeOut = 1.0 - clamp((age - _RippleInDuration) / max(_RippleOutDuration, 1e-3), 0.0, 1.0);
        float ring = (dist - radius) * 90.0;
        float wave = sin(ring) * exp(-ring * ring * 0.02) * fadeIn * fadeOut * fadeOut;
        vec2 dir = dist > 1e-4 ? d / dist : vec2(0.0);
        offset += dir * wave * 0.006 * r.w / vec2(aspect, 1.0);
        glint += max(wave, 0.0) * 0.06;
    }
    vec3 col = texture(_MainTex, uv + offset).rgb;
    fragColor = vec4(col + vec3(0.75, 0.9, 0.9) * glint, 1.0);
}
