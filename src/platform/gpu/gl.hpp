#pragma once
// OpenGL 3.3 core declarations, linked directly against glvnd's libOpenGL (no loader library).

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
