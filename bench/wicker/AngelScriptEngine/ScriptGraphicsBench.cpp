// What a canvas render script costs: 1 000 short strokes drawn by a script
// through "Wk::Graphics" in a drawing pass, beside the same strokes drawn by
// C++ straight on cairo, both into a 256 x 256 ARGB32 image.

#include <benchmark/benchmark.h>

#include <memory>

#include <cairo.h>

#include "Wicker/AngelScriptEngine/CASEngine.h"
#include "Wicker/Graphics/CBitmap.h"
#include "Wicker/Graphics/CDrawPass.h"
#include "Wicker/Graphics/IDrawSurface.h"

using namespace Wicker;
using namespace Wicker::AngelScriptEngine;

namespace {

constexpr int kSide = 256;
// kScript has the same 1000 written out in its loop; both rows count their items with this
// constant, so the two numbers must stay equal.
constexpr int kStrokes = 1000;

// Stroke i: from (x, y) three units right and two down, spread over the image.
double StrokeX(int i) {
  // 37 has no factor in common with 250, so the start points repeat only after 250 strokes, and
  // 1000 strokes draw each of them four times. Stroke 7 starts at 259 % 250 = 9 and 637 % 250 =
  // 137. The largest start is 249, so the ends stay within the 256 pixels.
  return double((i * 37) % 250);
}
double StrokeY(int i) {
  return double((i * 91) % 250);
}

// Positions, colour and line width repeat those of BM_CairoStrokes1000 and have to change with
// them. Clearing the path after each stroke keeps earlier segments from being drawn again.
const char* const kScript = "void strokes() {\n"
                            "  Wk::Graphics::Context@ c = Wk::Graphics::GetCurrentContext();\n"
                            "  Wk::Graphics::DrawPath@ path = c.path;\n"
                            "  c.source.SetRGB(0.2, 0.6, 1); c.settings.lineWidth = 1.5;\n"
                            "  for (int i = 0; i < 1000; ++i) {\n"
                            "    double x = (i * 37) % 250, y = (i * 91) % 250;\n"
                            "    path.MoveTo(x, y); path.LineTo(x + 3, y + 2); c.StrokePath(); path.Clear();\n"
                            "  }\n"
                            "}\n";

struct SQuietLog : Core::IMessageLog {
  void Log(int, const char*, unsigned) override {}
};

void BM_ScriptStrokes1000(benchmark::State& state) {
  SQuietLog log;
  CASEngine engine;
  // The interface is requested before the section is built, because the script's text uses its
  // names.
  if (!engine.Init(&log) || !engine.RequireInterface("Wk::Graphics") ||
      !engine.AddScriptSection("strokes", kScript, &log, 0) || !engine.Build(&log)) {
    state.SkipWithError("the script did not build");
    return;
  }
  std::unique_ptr<IASScript> call(engine.Compile("strokes();", &log));
  // Declared before the surface, so the surface is destroyed first and the bitmap outlives it.
  Graphics::CDIBBitmap bitmap(Core::C2DSize(kSide, kSide), 32);
  std::unique_ptr<Graphics::IDrawSurface> surface(bitmap.CreateDrawSurface(nullptr));
  if (call == nullptr || surface == nullptr) {
    state.SkipWithError("no script or no surface");
    return;
  }
  for (auto _ : state) {
    // The pass lasts for one iteration, so opening and closing it is timed along with the script.
    Graphics::CDrawPass pass(*surface);
    if (!call->Execute(&log)) {
      state.SkipWithError("the script failed");
      break;
    }
  }
  surface->Flush();
  benchmark::DoNotOptimize(bitmap.GetData()[0]);
  state.SetItemsProcessed(state.iterations() * kStrokes);
}
BENCHMARK(BM_ScriptStrokes1000)->Unit(benchmark::kMicrosecond);

void BM_CairoStrokes1000(benchmark::State& state) {
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide);
  cairo_t* cr = cairo_create(image);
  for (auto _ : state) {
    cairo_set_source_rgb(cr, 0.2, 0.6, 1);
    cairo_set_line_width(cr, 1.5);
    for (int i = 0; i < kStrokes; ++i) {
      const double x = StrokeX(i), y = StrokeY(i);
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x + 3, y + 2);
      // Preserve followed by new_path mirrors StrokePath and path.Clear in the script; a plain
      // cairo_stroke would do both in one call and make the rows less alike.
      cairo_stroke_preserve(cr);
      cairo_new_path(cr);
    }
  }
  // Cairo asks for a flush before the pixels are read directly.
  cairo_surface_flush(image);
  benchmark::DoNotOptimize(cairo_image_surface_get_data(image)[0]);
  cairo_destroy(cr);
  cairo_surface_destroy(image);
  state.SetItemsProcessed(state.iterations() * kStrokes);
}
BENCHMARK(BM_CairoStrokes1000)->Unit(benchmark::kMicrosecond);

} // namespace
