#version 300 es
#extension GL_ARB_explicit_attrib_location : enable
#extension GL_ARB_explicit_uniform_location : enable

// A curve: one vertex per sample, or with use_instance one instance per segment whose
// four vertices (0, 1 at the start, 2, 3 at the end) span a quad point_size pixels thick.

layout(location = 0) in float value;
layout(location = 1) in float pos_x;
layout(location = 2) in float next_value;
layout(location = 3) in float next_pos_x;

uniform float left_pos_x;
uniform float top_value;
uniform float yoffset;
uniform float scale;
uniform float xratio;
uniform float yratio;
uniform float z;
uniform float point_size;
uniform vec2 window_size;
uniform float use_instance;

vec2 mapped(float x, float v)
{
    return vec2(-1.0 + (x - left_pos_x) * xratio, -1.0 + (top_value - (v * scale + yoffset)) * yratio);
}

void main()
{
    gl_PointSize = point_size;
    if (use_instance <= 0.5) {
        gl_Position = vec4(mapped(pos_x, value), z, 1.0);
        return;
    }
    vec2 start = mapped(pos_x, value);
    vec2 end = mapped(next_pos_x, next_value);
    // Twice the pixel distance both ways; only the direction matters.
    vec2 d = (end - start) * window_size;
    vec2 t;
    if (d.y != 0.0) {
        // Perpendicular to the segment, point_size long, pointing to +x.
        t = point_size * vec2(d.y, -d.x) / length(d);
        if (d.y < 0.0)
            t = -t;
    } else {
        t = vec2(0.0, point_size);
    }
    t /= window_size;
    if (gl_VertexID == 0 || gl_VertexID == 2)
        t = -t;
    gl_Position = vec4((gl_VertexID < 2 ? start : end) + t, z, 1.0);
}
