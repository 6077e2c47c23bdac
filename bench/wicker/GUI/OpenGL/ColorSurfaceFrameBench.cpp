// A 128 x 128 colour surface per frame in a 400 x 300 trackball view on the
// headless EGL views (LP_NUM_THREADS=2), beside the same mesh sent by one
// glDrawArrays from client arrays built beforehand. Each frame clears,
// draws, swaps and reads back. Goal: the surface within 3x of the arrays.
#include "Wicker/DataModel/GUIWidgets/C3DColorSurface.h"
#include "Wicker/GUI/CWidgetBase.h"
#include "Wicker/GUI/OpenGL/COpenGLWidget.h"
#include "Wicker/GUI/OpenGL/GLDisplayOfThread.h"

#include <GL/gl.h>
#include <platform/gui/GlContext.h>
#include <platform/gui/UiThread.h>
#include <platform/gui/memory/MemoryBackend.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using namespace Wicker;
using DataModel::GUIWidgets::C3DColorSurface;
using DataModel::GUIWidgets::I3DAxisConfig;

// A fixed axis from 0 to 1 that ignores the flag arguments. Nothing here raises its event, so the
// configuration stays constant during a run.
class CAxis : public I3DAxisConfig {
public:
  int GetZoomedPositionsCount() const override { return -1; }
  double GetPositionsCount() const override { return -1; }
  double GetRangeStartPosition(bool) const override { return 0; }
  double GetRangeEndPosition(bool) const override { return 1; }
  double GetDefaultPosition(bool) const override { return 0; }
  Core::IEventProvider* GetConfigChangedEvent() override { return &changed; }
  Core::CEventProvider changed;
};

class CWaves : public DataModel::GUIWidgets::I3DSurfaceSource {
public:
  I3DAxisConfig& GetXAxisConfig() override { return x; }
  I3DAxisConfig& GetYAxisConfig() override { return y; }
  I3DAxisConfig& GetValueAxisConfig() override { return value; }
  // The product of sine and cosine lies within -1 to 1 and is moved to 0 to 1, the range of the
  // value axis. At (0, 0) it gives 0.5.
  double GetPositionAt(double px, double py, bool) const override {
    return 0.5 + 0.5 * std::sin(px * 6) * std::cos(py * 6);
  }
  Core::IEventProvider* GetChangedEvent() override { return &changed; }
  CAxis x, y, value;
  Core::CEventProvider changed;
};

// Takes its drawing from outside so that both benchmarks run in the same view. The check matters
// because calling an empty std::function throws.
class CView : public GUI::OpenGL::COpenGLWidget {
public:
  std::function<void()> scene;

protected:
  void DrawScene() override {
    if (scene)
      scene();
  }
};

class CRoot : public GUI::CWidgetBase {};

/// Runs frames of a view whose scene is given, one per iteration.
void RunFrames(benchmark::State& state, const std::function<void(CView&)>& setUp) {
  // The last argument, 0, keeps a value already set in the environment. It is set before the
  // display is opened, so the driver can see it when it starts.
  setenv("LP_NUM_THREADS", "2", 0);
  auto ui = platform::gui::UiThread::adoptCurrent(std::make_unique<platform::gui::MemoryBackend>());
  std::string error;
  auto display = platform::gui::openEglDisplay(error);
  if (!ui || !display) {
    state.SkipWithError(error.c_str());
    return;
  }
  GUI::OpenGL::SetThreadGLDisplay(display.get());
  platform::gui::ClassRegistry::add({"WickerSurfaceBenchRoot", 0, 0xFF000000u});
  CRoot root;
  platform::gui::CreateParams p;
  p.className = "WickerSurfaceBenchRoot";
  p.style = platform::gui::ws::kVisible;
  p.bounds = platform::gui::Rect::ofSize(0, 0, 400, 300);
  p.proc = &GUI::CWidgetBase::WidgetProc;
  // The pointer is converted to the base class before it becomes an integer, because turning an
  // integer back into a pointer applies no base-class adjustment.
  p.createParam = static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(static_cast<GUI::CWidgetBase*>(&root)));
  platform::gui::Window* window = platform::gui::Window::create(*ui, p);
  {
    // The inner block destroys the view while its parent window and the display still exist.
    CView view;
    view.SetSize(Core::C2DSize(400, 300));
    view.SetDefaultTranslationZ(-2.5f);
    view.SetDefaultRotationX(-50.0f);
    view.ResetView();
    // Installs the scene before the window is created, so even the first paint has something to
    // draw.
    setUp(view);
    // The tests run left to right: no view is created without a parent, and the context is asked
    // for only after creation succeeded. A failure still passes through the teardown below.
    if (window == nullptr || !view.CreateNativeWindow(&root) || view.GetGLContext() == nullptr) {
      state.SkipWithError("no GL view");
    } else {
      // Gets the first paint done outside the timing.
      ui->pumpUntilIdle();
      for (auto _ : state) {
        // Marks the view dirty so that the pump has a frame to paint in this iteration.
        view.InvalidateAll();
        ui->pumpUntilIdle();
      }
    }
  }
  if (window != nullptr)
    window->destroy();
  ui->pumpUntilIdle();
  // The thread's pointer to the display is cleared before the display is freed, so it never
  // dangles.
  GUI::OpenGL::SetThreadGLDisplay(nullptr);
  display.reset();
  ui->stop();
}

void BM_ColorSurfaceFrame(benchmark::State& state) {
  CWaves waves;
  C3DColorSurface surface(waves);
  surface.SetLowColor({0, 0, 255});
  surface.SetHighColor({255, 0, 0});
  // Centres the unit square on the origin, as the client arrays do by subtracting 0.5 from x and
  // y.
  surface.SetPosition({-0.5f, -0.5f, 0});
  // The scene refers to the local surface, which is sound because RunFrames destroys the view
  // before it returns.
  RunFrames(state, [&](CView& view) { view.scene = [&] { surface.Draw(); }; });
}
BENCHMARK(BM_ColorSurfaceFrame)->Unit(benchmark::kMillisecond);

void BM_ClientArrayFrame(benchmark::State& state) {
  // The same 127 x 127 quads, positions and colours computed once.
  CWaves waves;
  std::vector<float> vertices, colours;
  const int n = 128;
  // With 127 steps, the last corner, i + a = 127, falls on 1.
  const double d = 1.0 / (n - 1);
  for (int i = 0; i + 1 < n; ++i)
    for (int k = 0; k + 1 < n; ++k)
      for (auto [a, b] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
        // The four corners go round the quad in order, as GL_QUADS expects. Neighbouring quads
        // repeat shared corners, giving 127 * 127 * 4 = 64,516 vertices.
        const double x = (i + a) * d, y = (k + b) * d, v = waves.GetPositionAt(x, y, false);
        vertices.insert(vertices.end(), {float(x - 0.5), float(y - 0.5), float(v)});
        // Blends from blue at 0 to red at 1, the same end colours as the surface.
        colours.insert(colours.end(), {float(v), 0.0f, float(1 - v), 1.0f});
      }
  RunFrames(state, [&](CView& view) {
    view.scene = [&] {
      glEnableClientState(GL_VERTEX_ARRAY);
      glEnableClientState(GL_COLOR_ARRAY);
      // OpenGL reads client arrays at the draw call, so the vectors must stay alive and unresized
      // until the frames are done.
      glVertexPointer(3, GL_FLOAT, 0, vertices.data());
      glColorPointer(4, GL_FLOAT, 0, colours.data());
      glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(vertices.size() / 3));
      // Switched off again so that the array state does not leak into later drawing in the same
      // context.
      glDisableClientState(GL_COLOR_ARRAY);
      glDisableClientState(GL_VERTEX_ARRAY);
    };
  });
}
BENCHMARK(BM_ClientArrayFrame)->Unit(benchmark::kMillisecond);

} // namespace
