#version 100

// Bar corners, already in drawing coordinates.

attribute vec2 value;

void main()
{
    gl_Position = vec4(value.x, value.y, -0.0, 1.0);
}
