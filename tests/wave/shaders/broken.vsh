#version 100

attribute vec2 value;

void main()
{
    gl_Position = vec4(value, 0.0) // the statement never ends
}
