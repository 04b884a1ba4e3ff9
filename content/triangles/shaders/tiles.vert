#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
uniform mat4 u_ViewProjection;
uniform mat4 u_Model;
out vec3 v_world;
out vec2 v_uv;
flat out vec3 v_origin;
void main() {
    vec4 world = u_Model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_uv = a_uv;
    v_origin = u_Model[3].xyz;
    gl_Position = u_ViewProjection * world;
}
