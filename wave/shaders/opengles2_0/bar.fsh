#version 100
precision mediump float;

uniform vec4 color;
uniform float z;

void main()
{
    gl_FragColor = color;
}
