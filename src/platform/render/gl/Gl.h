#pragma once
// The one place that includes OpenGL. Only the common subset of OpenGL 3.3 core and OpenGL ES
// 3.0 is used, so a browser build can include <GLES3/gl3.h> here instead.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES
#endif
#include <GL/glcorearb.h>
#endif
