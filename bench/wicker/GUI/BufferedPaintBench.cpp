// A buffered (24-bit bitmap) paint of an 800x600 native child with 20
// transparent children, 10 % of it invalidated, beside the same drawing
// done by cairo into one buffer.

#include "Wicker/GUI/CWidget.h"
#include "Wicker/Graphics/C2DGraphicsBase.h"
#include "Wicker/Graphics/IDrawSurface.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <platform/gui/UiThread.h>
#include <platform/gui/memory/MemoryBackend.h>

#include <memory>
#include <vector>

namespace {

using namespace Wicker;
using platform::gui::Rect;

// The window and the cairo image share this size, so both benchmarks cover the same 480,000
// pixels.
constexpr int kWidth = 800;
constexpr int kHeight = 600;
// Twenty children fill the grid that ChildRect lays out, five across and four down. A twenty-first
// would start at y = 20 + 4 * 145 = 600, just below the 600-pixel-high parent.
constexpr int kChildren = 20;
// 240 x 200 of 800 x 600: 10 % of the area.
constexpr Rect kInvalid = Rect::ofSize(280, 200, 240, 200);

struct Colour {
  double r, g, b, a;
};

// The remainder picks the column and the quotient the row: child 7 is column 2, row 1, so it
// starts at (330, 165). The steps of 155 and 145 exceed the size of 120 x 110, so no two children
// overlap.
Rect ChildRect(int i) {
  return Rect::ofSize(20 + (i % 5) * 155, 20 + (i / 5) * 145, 120, 110);
}
// For the 20 children the channels stay within 0 to 1: child 19 gets red 0.77 and blue 0.33. An
// alpha of 0.5 makes the ground behind show through, so it has to be painted first.
Colour ChildColour(int i) {
  return {0.2 + 0.03 * i, 0.4, 0.9 - 0.03 * i, 0.5};
}

// Fills its whole area from its own origin; where it lands in the parent is decided by the
// position of the widget that shows it.
class CFill : public Graphics::C2DGraphicsBase {
public:
  CFill(Colour c, bool transparent) : mColour(c), mTransparent(transparent) {}
  void Draw(Graphics::IDrawSurface& s) override {
    const Core::C2DSize size = GetSize();
    s.GetPath()->Rectangle(0, 0, size.GetWidth(), size.GetHeight());
    s.GetSource()->SetRGBA(mColour.r, mColour.g, mColour.b, mColour.a);
    s.FillPath();
  }
  bool HitTest(const Core::C2DPoint&) override { return true; }
  bool SetOpacity(double) override { return false; }
  bool IsTransparent() override { return mTransparent; }

private:
  Colour mColour;
  bool mTransparent;
};

// Keeps a plain pointer and has no destructor that frees it, so the graphics object has to outlive
// the panel.
class CPanel : public GUI::CWidget {
public:
  explicit CPanel(Graphics::I2DGraphics* g) : mGraphics(g) {}
  bool CreateNativeWindow(GUI::IWidget*) override { return false; }
  Graphics::I2DGraphics* GetGraphics() override { return mGraphics; }

private:
  Graphics::I2DGraphics* mGraphics;
};

void BM_BufferedPaintWithTransparentChildren(benchmark::State& state) {
  auto ui = platform::gui::UiThread::adoptCurrent(std::make_unique<platform::gui::MemoryBackend>());
  platform::gui::ClassRegistry::add({"WickerBenchRoot", 0, 0xFF000000u});
  platform::gui::CreateParams p;
  p.className = "WickerBenchRoot";
  p.bounds = Rect::ofSize(0, 0, kWidth, kHeight);
  p.style = platform::gui::ws::kVisible;
  platform::gui::Window* root = platform::gui::Window::create(*ui, p);
  CFill backFill({0.8, 0.8, 0.7, 1.0}, false);
  CPanel panel(&backFill);
  panel.SetDoubleBuffered(GUI::IWidget::EDoubleBuffer::kSystem);
  panel.SetSize(Core::C2DSize(kWidth, kHeight));
  if (root == nullptr || !panel.CreateChildWindow(root, false, false)) {
    state.SkipWithError("no window");
    return;
  }
  // Declared before the children so that it is destroyed after them. Holding the fills by pointer
  // keeps their addresses valid while the vector grows, and the panels store those addresses.
  std::vector<std::unique_ptr<CFill>> fills;
  std::vector<std::unique_ptr<CPanel>> children;
  for (int i = 0; i < kChildren; ++i) {
    fills.push_back(std::make_unique<CFill>(ChildColour(i), true));
    children.push_back(std::make_unique<CPanel>(fills.back().get()));
    const Rect r = ChildRect(i);
    children.back()->SetPosition(Core::C2DPoint(r.left, r.top));
    children.back()->SetSize(Core::C2DSize(r.width(), r.height()));
    children.back()->CreateChildWindow(panel.GetLiveWindow(), false, false);
  }
  // Window creation and the first full paint are done here, outside the timed loop.
  ui->pumpUntilIdle();
  ui->tree().paintAll();
  for (auto _ : state) {
    // The rectangle spans x 280 to 520 and y 200 to 400, which touches six children: 6, 7, 8, 11,
    // 12 and 13.
    panel.InvalidateRect(Core::C2DRectangle(kInvalid.left, kInvalid.top, kInvalid.width(), kInvalid.height()));
    ui->tree().paintAll();
  }
  // The child widgets go first, while their parent window still exists.
  children.clear();
  root->destroy();
}

// The anchor: the background and the children's translucent fills in the
// same rectangle, drawn by cairo into one 32-bit buffer.
void BM_CairoOneBuffer(benchmark::State& state) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  for (auto _ : state) {
    cairo_save(cr);
    cairo_rectangle(cr, kInvalid.left, kInvalid.top, kInvalid.width(), kInvalid.height());
    // A cairo clip can only shrink, so the save and restore around it give each iteration a fresh
    // one.
    cairo_clip(cr);
    cairo_set_source_rgba(cr, 0.8, 0.8, 0.7, 1.0);
    cairo_paint(cr);
    for (int i = 0; i < kChildren; ++i) {
      const Rect r = ChildRect(i);
      const Colour c = ChildColour(i);
      cairo_rectangle(cr, r.left, r.top, r.width(), r.height());
      cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
      cairo_fill(cr);
    }
    cairo_restore(cr);
    // Cairo requires a flush before the pixels are read directly.
    cairo_surface_flush(surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

BENCHMARK(BM_BufferedPaintWithTransparentChildren)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CairoOneBuffer)->Unit(benchmark::kMicrosecond);

} // namespace
