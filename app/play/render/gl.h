#pragma once
#ifdef __EMSCRIPTEN__
// The browser: WebGL 2, which is OpenGL ES 3.0.
#include <GLES3/gl3.h>
#else
// The OpenGL 3.3 core entry points, taken straight from libGL.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#endif
