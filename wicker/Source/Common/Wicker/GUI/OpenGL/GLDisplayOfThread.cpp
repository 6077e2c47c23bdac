/*
 * Keeps one display pointer per thread, so a display set on one thread stays unseen by others.
 */
#include "Wicker/GUI/OpenGL/GLDisplayOfThread.h"

namespace Wicker::GUI::OpenGL {

namespace {
thread_local platform::gui::GlDisplay* tDisplay = nullptr;
}

void SetThreadGLDisplay(platform::gui::GlDisplay* display) {
  tDisplay = display;
}

platform::gui::GlDisplay* GetThreadGLDisplay() {
  return tDisplay;
}

} // namespace Wicker::GUI::OpenGL
