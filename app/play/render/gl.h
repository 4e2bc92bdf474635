#pragma once
// The OpenGL 3.3 core entry points, taken straight from libGL.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
