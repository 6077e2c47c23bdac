// What an OpenGL render script costs: 10 000 vertices in immediate mode
// (2 500 quads) from a script through the "OpenGL" library, beside the same
// calls from C++, on a headless EGL context (Mesa's surfaceless platform,
// a 64 x 64 pbuffer), each frame finished before the next.

#include <benchmark/benchmark.h>

#include <memory>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include "Wicker/AngelScriptEngine/CASEngine.h"

using namespace Wicker;
using namespace Wicker::AngelScriptEngine;

namespace {

// Four vertices each make the 10 000 per frame. The script has 2500 written out in its loop, so
// the two must agree for the item counts to hold.
constexpr int kQuads = 2500;

// The same calls in the same order as Frame(), with glFinish inside, so each Execute covers a
// whole finished frame.
const char* const kScript = "void frame() {\n"
                            "  glClear(GL_COLOR_BUFFER_BIT);\n"
                            "  glBegin(GL_QUADS);\n"
                            "  for (int i = 0; i < 2500; ++i) {\n"
                            "    float x = (i % 50) * 0.04f - 1.0f, y = (i / 50) * 0.04f - 1.0f;\n"
                            "    glColor3f(x, y, 0.5f);\n"
                            "    glVertex2f(x, y); glVertex2f(x + 0.02f, y);\n"
                            "    glVertex2f(x + 0.02f, y + 0.02f); glVertex2f(x, y + 0.02f);\n"
                            "  }\n"
                            "  glEnd(); glFinish();\n"
                            "}\n";

void Frame() {
  glClear(GL_COLOR_BUFFER_BIT);
  glBegin(GL_QUADS);
  for (int i = 0; i < kQuads; ++i) {
    // A grid of 50 columns and 50 rows with a step of 0.04: quad 127 is column 27, row 2, so x =
    // 0.08 and y = -0.92. Each quad is 0.02 wide, and the last starts at 0.96 and ends at 0.98,
    // inside the -1 to 1 clip range.
    const float x = float(i % 50) * 0.04f - 1.0f, y = float(i / 50) * 0.04f - 1.0f;
    glColor3f(x, y, 0.5f);
    glVertex2f(x, y);
    glVertex2f(x + 0.02f, y);
    glVertex2f(x + 0.02f, y + 0.02f);
    glVertex2f(x, y + 0.02f);
  }
  glEnd();
  // Waits until the drawing is done; without it an iteration could end with commands still queued,
  // and their cost would fall into a later one.
  glFinish();
}

/// A current context for the whole run, or false.
bool MakeContextCurrent() {
  // Runs once and keeps its answer: both rows share one context, and after a failure later calls
  // return false without trying again.
  static const bool current = [] {
    // An extension entry point, so it is fetched by name at run time.
    auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getDisplay == nullptr)
      return false;
    EGLDisplay display = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
      return false;
    const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // At most one config is asked for, so count is 0 or 1. Desktop OpenGL must be bound before
    // eglCreateContext, since EGL otherwise creates an OpenGL ES context.
    if (!eglChooseConfig(display, attributes, &config, 1, &count) || count != 1 || !eglBindAPI(EGL_OPENGL_API))
      return false;
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
    const EGLint size[] = {EGL_WIDTH, 64, EGL_HEIGHT, 64, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, size);
    // Both handles are tested before they are used; the one pbuffer serves for drawing and
    // reading.
    return context != EGL_NO_CONTEXT && surface != EGL_NO_SURFACE && eglMakeCurrent(display, surface, surface, context);
  }();
  return current;
}

struct SQuietLog : Core::IMessageLog {
  void Log(int, const char*, unsigned) override {}
};

void BM_ScriptGL10000Vertices(benchmark::State& state) {
  // GL calls need a current context on the calling thread, so this comes before the script can
  // issue one.
  if (!MakeContextCurrent()) {
    state.SkipWithError("no EGL context");
    return;
  }
  SQuietLog log;
  CASEngine engine;
  if (!engine.Init(&log) || !engine.RequireInterface("OpenGL") || !engine.AddScriptSection("frame", kScript, &log, 0) ||
      !engine.Build(&log)) {
    state.SkipWithError("the script did not build");
    return;
  }
  // Only the call is compiled here, outside the timing; a null result is caught in the loop before
  // Execute.
  std::unique_ptr<IASScript> call(engine.Compile("frame();", &log));
  for (auto _ : state)
    if (call == nullptr || !call->Execute(&log)) {
      state.SkipWithError("the script failed");
      break;
    }
  state.SetItemsProcessed(state.iterations() * kQuads * 4);
}
BENCHMARK(BM_ScriptGL10000Vertices)->Unit(benchmark::kMicrosecond);

void BM_CppGL10000Vertices(benchmark::State& state) {
  if (!MakeContextCurrent()) {
    state.SkipWithError("no EGL context");
    return;
  }
  for (auto _ : state)
    Frame();
  // Counted in vertices as in the script row, 2500 * 4 = 10000 per frame, so the items per second
  // compare directly.
  state.SetItemsProcessed(state.iterations() * kQuads * 4);
}
BENCHMARK(BM_CppGL10000Vertices)->Unit(benchmark::kMicrosecond);

} // namespace
