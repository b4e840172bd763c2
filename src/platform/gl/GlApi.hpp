// The OpenGL entry points the drawing code calls. Desktop builds reach the
// driver through libepoxy (OpenGL 3.3 core); a GLES build (WebGL2 in the
// browser) links the OpenGL ES 3.0 functions directly. The drawing code keeps
// to what both offer, so only this header and the shader header differ.
#pragma once

#if defined(ACCRETION_GLES)
#include <GLES3/gl3.h>
#define ACCRETION_GLSL_HEADER "#version 300 es\nprecision highp float;\nprecision highp int;\n"
#else
#include <epoxy/gl.h>
#define ACCRETION_GLSL_HEADER "#version 330 core\n"
#endif
