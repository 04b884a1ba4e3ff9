#version 300 es
// The dark ground: a deep indigo falloff that breathes very slowly, so an empty room still lives.
#pragma blend off
#pragma queue opaque
// Every wave below repeats within 600 s.
#pragma time_period 600
precision mediump float;
uniform vec4 _Time;
uniform vec4 _Inner;
uniform vec4 _Outer;
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;
void main() {
    vec2 p = (v_uv - vec2(0.5)) * vec2(1.7778, 1.0);
    float breathe = 0.5 + 0.5 * sin(_Time.y * 0.20944);
    float d = length(p + vec2(0.05 * sin(_Time.y * 0.052360), 0.03 * cos(_Time.y * 0.073304)));
    float t = smoothstep(0.0, 0.9 + 0.08 * breathe, d);
    fragColor = vec4(mix(_Inner.rgb, _Outer.rgb, t), 1.0);
}
