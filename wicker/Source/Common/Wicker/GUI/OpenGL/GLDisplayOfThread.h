#pragma once
// Which GL display the OpenGL widgets of a UI thread make their views on: the
// editor (or a test) that owns the thread sets it once, before the first
// OpenGL widget creates its window, and clears it before the display goes.
namespace platform::gui {
class GlDisplay;
}

namespace Wicker::GUI::OpenGL {

/// The calling thread's display; nullptr clears it.
void SetThreadGLDisplay(platform::gui::GlDisplay* display);
/// The calling thread's display, or nullptr: widgets then have no context.
platform::gui::GlDisplay* GetThreadGLDisplay();

} // namespace Wicker::GUI::OpenGL
