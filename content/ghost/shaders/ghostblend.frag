#version 300 es
// The new image over the previous output faded by _Contribition: whatever was brighter a frame ago
// stays, a little dimmer, so moving lights draw trails. The small fixed step down takes the last
// levels of a trail to the background instead of leaving them stuck where 8-bit rounding stops a
// pure factor. At 60 frames a second a factor of 0.965 fades a bright trail in about a second.
#pragma blend off
#pragma ztest off
#pragma zwrite off
#pragma default _Contribition 0.965
precision mediump float;
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform sampler2D _BTex;
uniform float _Contribition;
out vec4 fragColor;
void main() {
    vec3 now = texture(_MainTex, v_uv).rgb;
    vec3 before = texture(_BTex, v_uv).rgb;
    vec3 ghost = max(before * _Contribition - vec3(1.0 / 255.0), vec3(0.0));
    fragColor = vec4(max(now, ghost), 1.0);
}
