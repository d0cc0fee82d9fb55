#pragma once

// Whether an OpenGL 3.0 core context can be created here. Probed once per process
// with a throw-away context; windows and the renderer pick their shaders and surface
// format from the cached answer.
bool support_gl_version3();

// Replaces the cached answer, probed or not, so that tests can run the renderer's
// path for machines without OpenGL 3 on a machine that has it. Call it before any
// window or renderer asks.
void override_gl_version3(bool supported);
