#version 100
precision mediump float;

void main()
{
    gl_FragColor = undeclared_colour;
}
