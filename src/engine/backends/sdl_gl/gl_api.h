#pragma once
// The OpenGL entry points the renderer calls: libepoxy's loader on the
// desktop; in the browser, Emscripten's WebGL 2 bindings, which are
// OpenGL ES 3.0.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
