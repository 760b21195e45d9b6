#pragma once
// The OpenGL header of the platform, for the backend files that call OpenGL. On the desktop, libepoxy loads
// GL 3.3 core or GLES 3.0 at run time; in the browser, WebGL 2 is GLES 3.0 and comes with the page, so its
// header is included directly (libepoxy has no web build). Callers use only what both have.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
