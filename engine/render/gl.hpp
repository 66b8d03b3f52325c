#pragma once

// The GL entry points: desktop OpenGL 3.3 core through libepoxy, or WebGL 2
// (OpenGL ES 3.0) in the browser build.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
