// A full repaint of an 800 x 600 tree of 200 light widgets (colour fills,
// every tenth one translucent) beside raw cairo filling the same layers,
// and a repaint of one meter-sized widget's area (clipped) in the same tree;
// a translucent panel of 50 children repainted unchanged, composed on every
// draw (cache off) or kept in its offscreen cache (on).
#include "Wicker/GUI/LightWidgets/CGraphicsLightWidget.h"
#include "Wicker/Graphics/CBitmap.h"
#include "Wicker/Graphics/CColorDrawer.h"
#include "Wicker/Graphics/DrawUtilities.h"
#include "Wicker/Graphics/IDrawSurface.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <memory>
#include <vector>

namespace {

using namespace Wicker;
using GUI::LightWidgets::CGraphicsLightWidget;

// One entry feeds both sides of the comparison: the tree uses the opacity as a widget property,
// the raw loop as the alpha of the fill.
struct CLayer {
  int x, y, w, h;
  Graphics::CByteColor colour;
  double opacity;
};

std::vector<CLayer> Layers() {
  std::vector<CLayer> layers;
  // The moduli are the area less the layer size, 800 - 60 and 600 - 40, so every layer lies wholly
  // inside. Layer 25 lands at (185, 205), and its red, 275, wraps to 19 in eight bits.
  for (int i = 0; i < 200; ++i)
    layers.push_back({(i * 37) % 740,
                      (i * 53) % 560,
                      60,
                      40,
                      {std::uint8_t(i * 11), std::uint8_t(i * 7), std::uint8_t(255 - i)},
                      i % 10 == 0 ? 0.5 : 1.0});
  return layers;
}

// Adds the widgets in list order, the same order in which the raw cairo loop fills them, since
// overlapping layers make the order matter.
std::unique_ptr<CGraphicsLightWidget> Tree() {
  auto* ground = new Graphics::CColorDrawer({240, 240, 240}, true);
  ground->SetSize(Core::C2DSize(800, 600));
  auto root = std::make_unique<CGraphicsLightWidget>(ground, 1);
  for (const CLayer& l : Layers()) {
    auto* drawer = new Graphics::CColorDrawer(l.colour, true);
    drawer->SetSize(Core::C2DSize(l.w, l.h));
    auto* widget = new CGraphicsLightWidget(drawer, 1);
    widget->SetPosition({l.x, l.y});
    widget->SetOpacity(static_cast<float>(l.opacity));
    root->AddChild(widget, true);
  }
  return root;
}

void BM_LightTreeFullRepaint(benchmark::State& state) {
  auto root = Tree();
  Graphics::CDIBBitmap bitmap(Core::C2DSize(800, 600), 32);
  // Declared after the bitmap, so the surface is released before the bitmap it draws into.
  std::unique_ptr<Graphics::IDrawSurface> surface(bitmap.CreateDrawSurface(nullptr));
  for (auto _ : state) {
    root->DrawRecursive(*surface);
    surface->Flush();
  }
}
BENCHMARK(BM_LightTreeFullRepaint)->Unit(benchmark::kMicrosecond);

void BM_RawCairoSameLayers(benchmark::State& state) {
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 800, 600);
  cairo_t* cr = cairo_create(target);
  // Built ahead of the loop so that making the list is not timed.
  std::vector<CLayer> layers = Layers();
  for (auto _ : state) {
    cairo_set_source_rgb(cr, 240 / 255.0, 240 / 255.0, 240 / 255.0);
    cairo_rectangle(cr, 0, 0, 800, 600);
    cairo_fill(cr);
    for (const CLayer& l : layers) {
      // For a single rectangle, alpha in the source gives the same blend as an opacity on the
      // whole layer, so no group is needed here.
      cairo_set_source_rgba(cr, l.colour.red / 255.0, l.colour.green / 255.0, l.colour.blue / 255.0, l.opacity);
      cairo_rectangle(cr, l.x, l.y, l.w, l.h);
      cairo_fill(cr);
    }
    cairo_surface_flush(target);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(target);
}
BENCHMARK(BM_RawCairoSameLayers)->Unit(benchmark::kMicrosecond);

void BM_LightTreeMeterAreaRepaint(benchmark::State& state) {
  auto root = Tree();
  Graphics::CDIBBitmap bitmap(Core::C2DSize(800, 600), 32);
  std::unique_ptr<Graphics::IDrawSurface> surface(bitmap.CreateDrawSurface(nullptr));
  for (auto _ : state) {
    // A 20 x 100 meter's area: the paint is clipped to the dirty rectangle.
    surface->SaveState();
    // Covers x 390 to 410 and y 250 to 350, 2,000 of the 480,000 pixels. The surrounding save and
    // restore keep the clip from lasting into the next iteration.
    Graphics::ClipToRect(*surface, Core::C2DRectangle(390, 250, 20, 100));
    // Starts from the root exactly as the full repaint does; the clip is what differs.
    root->DrawRecursive(*surface);
    surface->RestoreState();
    surface->Flush();
  }
}
BENCHMARK(BM_LightTreeMeterAreaRepaint)->Unit(benchmark::kMicrosecond);

// The opacity belongs to the panel and its children as one picture. Blending each child separately
// at 0.6 would let the panel's fill show through it, which is why the content is composed
// offscreen first.
void BM_TranslucentPanelRepaint(benchmark::State& state) {
  auto* ground = new Graphics::CColorDrawer({240, 240, 240}, true);
  ground->SetSize(Core::C2DSize(800, 600));
  CGraphicsLightWidget root(ground, 1);
  auto* panelFill = new Graphics::CColorDrawer({20, 20, 60}, true);
  panelFill->SetSize(Core::C2DSize(400, 300));
  auto* panel = new CGraphicsLightWidget(panelFill, 1);
  panel->SetPosition({200, 150});
  for (int i = 0; i < 50; ++i) {
    auto* drawer = new Graphics::CColorDrawer({std::uint8_t(i * 5), 120, std::uint8_t(200 - i)}, true);
    drawer->SetSize(Core::C2DSize(40, 24));
    auto* widget = new CGraphicsLightWidget(drawer, 1);
    // Eight per row in cells of 48 x 40: child 49 is column 1, row 6, at (56, 248). The last
    // column ends at 384 and the last row at 272, inside the 400 x 300 panel.
    widget->SetPosition({(i % 8) * 48 + 8, (i / 8) * 40 + 8});
    panel->AddChild(widget, true);
  }
  panel->SetOpacity(0.6f);
  // The benchmark argument is the switch: 0 runs with the cache off, 1 with it on.
  panel->SetHelperObjectEnabled(state.range(0) != 0);
  root.AddChild(panel, true);
  Graphics::CDIBBitmap bitmap(Core::C2DSize(800, 600), 32);
  std::unique_ptr<Graphics::IDrawSurface> surface(bitmap.CreateDrawSurface(nullptr));
  for (auto _ : state) {
    root.DrawRecursive(*surface);
    surface->Flush();
  }
  // Read once after the loop and stored without a rate or averaging flag, so it is reported as a
  // running total, not per frame.
  state.counters["compositions"] = panel->GetCacheBuildCount();
}
BENCHMARK(BM_TranslucentPanelRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
