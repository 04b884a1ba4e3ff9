#version 300 es
// The finishing pass: a soft halo round everything bright (a wide, sparse blur added back) and a
// gentle darkening toward the corners, so the fine particles read as light rather than dots.
#pragma blend off
#pragma ztest off
#pragma zwrite off
#pragma default _GlowStrength 0.55
#pragma default _GlowRadius 6
#pragma default _Vignette 0.35
precision mediump float;
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec4 _ScreenParams;
uniform float _GlowStrength;
uniform float _GlowRadius;
uniform float _Vignette;
out vec4 fragColor;
void main() {
    vec2 px = _GlowRadius / max(_ScreenParams.xy, vec2(1.0));
    vec3 c = texture(_MainTex, v_uv).rgb;
    vec3 halo = vec3(0.0);
    // Two rings of eight taps, the outer one weaker.
    for (int i = 0; i < 8; ++i) {
        float a = float(i) * 0.7853982 + 0.3926991;
        vec2 d = vec2(cos(a), sin(a)) * px;
        halo += texture(_MainTex, v_uv + d).rgb * 0.6 + texture(_MainTex, v_uv + d * 2.4).rgb * 0.4;
    }
    halo /= 8.0;
    // Only what is brighter than the night sky glows.
    halo = max(halo - vec3(0.08), vec3(0.0));
    vec2 q = v_uv - 0.5;
    float vignette = 1.0 - _Vignette * smoothstep(0.25, 0.75, length(q * vec2(1.2, 1.0)));
    fragColor = vec4((c + halo * _GlowStrength) * vignette, 1.0);
}
