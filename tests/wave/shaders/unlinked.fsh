#version 100
precision mediump float;

// Read here but never written by the vertex shader, so the two do not link.
varying vec4 tint;

void main()
{
    gl_FragColor = tint;
}
