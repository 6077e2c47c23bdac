/*
 * Forwards primitive calls straight to immediate-mode GL, unless the calling thread has installed
 * a sink of its own, which then receives them instead.
 */
#include "Wicker/GUI/OpenGL/GLPrimitiveSink.h"

#include <platform/gui/GlApi.h>

namespace Wicker::GUI::OpenGL {

namespace {

class CGLSink final : public IGLPrimitiveSink {
public:
  void PolygonMode(EPolygonMode mode) override {
    glPolygonMode(GL_FRONT_AND_BACK, mode == kPoint ? GL_POINT : mode == kLine ? GL_LINE : GL_FILL);
  }
  void Begin(EPrimitive primitive) override { glBegin(primitive == kQuads ? GL_QUADS : GL_LINES); }
  void End() override { glEnd(); }
  void Color(float red, float green, float blue, float alpha) override { glColor4f(red, green, blue, alpha); }
  void Vertex(float x, float y, float z) override { glVertex3f(x, y, z); }
};

thread_local IGLPrimitiveSink* tInstalled = nullptr;

} // namespace

IGLPrimitiveSink& GetGLPrimitiveSink() {
  // One stateless GL sink serves all threads; only the installed pointer is per thread, so an
  // installed sink must outlive its installation.
  static CGLSink gl;
  return tInstalled != nullptr ? *tInstalled : gl;
}

void InstallGLPrimitiveSink(IGLPrimitiveSink* sink) {
  tInstalled = sink;
}

} // namespace Wicker::GUI::OpenGL
