#pragma once
// The OpenGL 1.x API and GLU that the GL views draw with, as the system
// ships them. Code above platform/ includes this instead of the system's GL
// headers, so that one place decides which GL headers and definitions the
// code bases see (the contexts themselves come from GlContext.h).
#include <GL/gl.h>
#include <GL/glu.h>
