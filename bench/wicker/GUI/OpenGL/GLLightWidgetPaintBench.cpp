// Light widgets inside an OpenGL window, one whole paint per iteration
// (LP_NUM_THREADS=2): 200 coloured light widgets over a 1000x600 tree drawn
// by cairo into the device's image, uploaded as a texture and swapped; on
// the headless EGL views the frame is read back into the root, on GLX (an
// X server from $DISPLAY, else a private Xvfb) it goes to a shown subwindow.
// Beside it the same tree drawn by cairo alone into an image of the same
// size. Goal: the paint under 3 ms on llvmpipe.
#include "Wicker/GUI/CWidgetBase.h"
#include "Wicker/GUI/LightWidgets/CGraphicsLightWidget.h"
#include "Wicker/GUI/OpenGL/CGLLightWidgetAdapter.h"
#include "Wicker/GUI/OpenGL/GLDisplayOfThread.h"
#include "Wicker/Graphics/CColorDrawer.h"
#include "Wicker/Graphics/CairoDrawSurface.h"

#include <platform/gui/GlContext.h>
#include <platform/gui/UiThread.h>
#include <platform/gui/memory/MemoryBackend.h>
#include <platform/gui/x11/X11Backend.h>

#include <XvfbFixture.h>

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <cairo.h>
#include <cstdlib>
#include <optional>

namespace {

using namespace Wicker;
using GUI::LightWidgets::CGraphicsLightWidget;

constexpr int kWidth = 1000, kHeight = 600;

CGraphicsLightWidget* Colour(Graphics::CByteColor c, int x, int y, int w, int h) {
  auto* drawer = new Graphics::CColorDrawer(c, true);
  drawer->SetSize(Core::C2DSize(w, h));
  auto* widget = new CGraphicsLightWidget(drawer, 1);
  widget->SetPosition({x, y});
  return widget;
}

/// A grey root with 200 widgets of 40 x 30 in a grid, a quarter of them translucent.
CGraphicsLightWidget* Tree() {
  CGraphicsLightWidget* root = Colour({60, 60, 60}, 0, 0, kWidth, kHeight);
  for (int i = 0; i < 200; ++i) {
    CGraphicsLightWidget* child =
        Colour({std::uint8_t(i * 7), std::uint8_t(255 - i), 90}, 10 + (i % 20) * 49, 10 + (i / 20) * 58, 40, 30);
    if (i % 4 == 0)
      child->SetOpacity(0.6f);
    root->AddChild(child, true);
  }
  return root;
}

class CRoot : public GUI::CWidgetBase {};

/// The driver's configs without the multisampled ones, as on a driver that
/// has none: the adapter keeps its classic window.
class CNoMultisampling : public platform::gui::GlChooser {
public:
  explicit CNoMultisampling(platform::gui::GlChooser& driver) : mDriver(driver) {}
  std::optional<platform::gui::GlConfig> choose(const platform::gui::GlFormat& wanted) override {
    return wanted.samples > 0 ? std::nullopt : mDriver.choose(wanted);
  }

private:
  platform::gui::GlChooser& mDriver;
};

// The adapter in a root of the tree's size on ui's thread (made from p,
// the root's kind and parent), painted whole at each iteration.
void PaintTree(benchmark::State& state, platform::gui::UiThread& ui, platform::gui::GlDisplay& display,
               platform::gui::CreateParams p) {
  if (state.range(0) == 0)
    display.installChooser(std::make_unique<CNoMultisampling>(display.driverChooser()));
  GUI::OpenGL::SetThreadGLDisplay(&display);
  platform::gui::ClassRegistry::add({"WickerGLBenchRoot", 0, 0xFF000000u});
  CRoot root;
  p.className = "WickerGLBenchRoot";
  p.style = platform::gui::ws::kVisible;
  p.bounds = platform::gui::Rect::ofSize(0, 0, kWidth, kHeight);
  p.proc = &GUI::CWidgetBase::WidgetProc;
  p.createParam = static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(static_cast<GUI::CWidgetBase*>(&root)));
  platform::gui::Window* window = platform::gui::Window::create(ui, p);
  {
    GUI::OpenGL::CGLLightWidgetAdapter adapter(Tree(), true);
    if (window == nullptr || !adapter.CreateNativeWindow(&root) || adapter.GetCairoDevice() == nullptr) {
      state.SkipWithError("no GL window");
    } else {
      ui.pumpUntilIdle();
      for (auto _ : state) {
        adapter.InvalidateAll();
        ui.pumpUntilIdle();
      }
      state.counters["samples"] = adapter.GetSamples();
    }
  }
  if (window != nullptr)
    window->destroy();
  ui.pumpUntilIdle();
  GUI::OpenGL::SetThreadGLDisplay(nullptr);
}

// range(0): 1 the driver's choice (llvmpipe grants 4 samples), 0 no
// multisampling offered.
void BM_GLLightWidgetPaint(benchmark::State& state) {
  setenv("LP_NUM_THREADS", "2", 0);
  auto ui = platform::gui::UiThread::adoptCurrent(std::make_unique<platform::gui::MemoryBackend>());
  std::string error;
  auto display = platform::gui::openEglDisplay(error);
  if (!ui || !display) {
    state.SkipWithError(error.c_str());
    return;
  }
  PaintTree(state, *ui, *display, {});
  display.reset();
  ui->stop();
}
BENCHMARK(BM_GLLightWidgetPaint)->ArgName("multisampled")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

/// The X server of $DISPLAY, else a private Xvfb started once (it sets $DISPLAY).
bool HaveXServer() {
  static lmx::peers::XvfbFixture xvfb;
  const char* named = std::getenv("DISPLAY");
  if ((named != nullptr && *named != 0) || xvfb.running())
    return true;
  std::string error;
  return xvfb.start(error);
}

// As BM_GLLightWidgetPaint on GLX: the root embedded in the X screen's root
// window, so that the view's subwindow is shown (there is no window manager
// to place a top-level).
void BM_GLLightWidgetPaintGlx(benchmark::State& state) {
  setenv("LP_NUM_THREADS", "2", 0);
  if (!HaveXServer()) {
    state.SkipWithError("no X server ($DISPLAY unset and no Xvfb)");
    return;
  }
  std::uint64_t screenRoot = 0;
  if (Display* d = XOpenDisplay(nullptr)) {
    screenRoot = DefaultRootWindow(d);
    XCloseDisplay(d);
  }
  std::string error;
  auto backend = platform::gui::X11Backend::open(platform::gui::X11Options{}, error);
  platform::gui::X11Backend* x11 = backend.get();
  auto ui = backend ? platform::gui::UiThread::adoptCurrent(std::move(backend)) : nullptr;
  auto display = ui ? platform::gui::openGlxDisplay(*ui, *x11, {}, error) : nullptr;
  if (screenRoot == 0 || !ui || !display) {
    state.SkipWithError(error.empty() ? "no X connection" : error.c_str());
    return;
  }
  platform::gui::CreateParams p;
  p.rootKind = platform::gui::RootKind::Embedded;
  p.nativeParent = screenRoot;
  PaintTree(state, *ui, *display, p);
  display.reset();
  ui->stop();
}
BENCHMARK(BM_GLLightWidgetPaintGlx)->ArgName("multisampled")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_CairoTreeIntoImage(benchmark::State& state) {
  std::unique_ptr<CGraphicsLightWidget> tree(Tree());
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
  for (auto _ : state) {
    cairo_t* context = cairo_create(image);
    {
      Graphics::CairoDrawSurface surface(context);
      cairo_destroy(context);
      tree->DrawRecursive(surface);
      surface.Flush();
    }
    benchmark::ClobberMemory();
  }
  cairo_surface_destroy(image);
}
BENCHMARK(BM_CairoTreeIntoImage)->Unit(benchmark::kMillisecond);

} // namespace
