#version 100

// A curve. Plain: pointx is the sample's x and pointy its raw value. With use_instance
// the quads of thick segments were built on the CPU and both are pixels from the
// item's left and top edges.

attribute float pointy;
attribute float pointx;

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

void main()
{
    gl_PointSize = point_size;
    if (use_instance > 0.5) {
        gl_Position = vec4(-1.0 + 2.0 * pointx / window_size.x, -1.0 + 2.0 * pointy / window_size.y, z, 1.0);
    } else {
        gl_Position = vec4(-1.0 + (pointx - left_pos_x) * xratio,
                           -1.0 + (top_value - (pointy * scale + yoffset)) * yratio, z, 1.0);
    }
}
