#pragma once

// Whether an OpenGL 3.0 core context can be created here. Probed once per process
// with a throw-away context; windows and the renderer pick their shaders and surface
// format from the cached answer.
bool support_gl_version3();
