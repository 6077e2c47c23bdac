// Internal to the GL views: the GL headers (GLEW first, as it requires) and
// what the GLX and EGL views share.
#pragma once

#include <GL/glew.h>

#include <platform/gui/GlContext.h>

namespace platform::gui::gl {

/// glewInit() once per process, with a context current; its result ignored.
void initGlewOnce();

} // namespace platform::gui::gl
