// Repainting one 16 x 200 two-image bar meter after its parameter moved
// (what one refresh of a level meter costs): the meter's own draw through
// the light widget beside a plain cairo copy of the same two parts (unlit
// from the empty bar, lit from the full one). "cpu_per_s_at_40fps" is the
// share of one core that 40 such repaints a second take.
#include "Wicker/DataModel/Objects/CCaptureParam.h"
#include "Wicker/GUI/SkinWidgets/CGUIImageParamLinearMeter.h"
#include "Wicker/Graphics/CBitmap.h"
#include "Wicker/Graphics/IDrawSurface.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstring>
#include <memory>

namespace {

using namespace Wicker;

constexpr int kWidth = 16;
constexpr int kHeight = 200;
// The step is divided by kSteps - 1, so steps 0 to 49 cover 0 to 1 with both ends included.
constexpr int kSteps = 50; // values cycled through

/// A bar of segments, dim or lit.
cairo_surface_t* Bar(bool lit) {
  cairo_surface_t* bar = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
  cairo_t* cr = cairo_create(bar);
  cairo_set_source_rgb(cr, 0.08, 0.08, 0.09);
  cairo_paint(cr);
  // Segments start at y = 196 and go up to y = 4, 49 in all, each three rows high with one row of
  // background below it. Dim and lit bars share this layout, so they line up wherever the meter
  // splits them.
  for (int y = kHeight - 4; y > 0; y -= 4) {
    cairo_rectangle(cr, 2, y, kWidth - 4, 3);
    cairo_set_source_rgb(cr, 0.2, lit ? 0.85 : 0.2, 0.3);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  // ToBitmap reads the pixels through the data pointer, so pending cairo drawing has to be
  // finished first.
  cairo_surface_flush(bar);
  return bar;
}

// Returns a new bitmap that the caller owns. The copy goes row by row because cairo chooses its
// own stride, while the target rows are written packed, 16 * 4 = 64 bytes apart.
Graphics::CDIBBitmap* ToBitmap(cairo_surface_t* image) {
  auto* bitmap = new Graphics::CDIBBitmap(Core::C2DSize(kWidth, kHeight), 32);
  const int stride = cairo_image_surface_get_stride(image);
  for (int y = 0; y < kHeight; ++y)
    std::memcpy(bitmap->GetData() + std::ptrdiff_t(y) * kWidth * 4, cairo_image_surface_get_data(image) + y * stride,
                kWidth * 4);
  return bitmap;
}

void Report(benchmark::State& state) {
  // The inverted rate is time * 40 / iterations: a repaint of 25 us gives 0.001, a thousandth of a
  // core.
  state.counters["cpu_per_s_at_40fps"] =
      benchmark::Counter(double(state.iterations()) / 40.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_LinearMeterRepaint(benchmark::State& state) {
  cairo_surface_t* empty = Bar(false);
  cairo_surface_t* full = Bar(true);
  // The meter is given raw pointers to these bitmaps; being declared before it, they are destroyed
  // after it.
  std::unique_ptr<Graphics::CDIBBitmap> normal(ToBitmap(empty)), lit(ToBitmap(full));
  cairo_surface_destroy(empty);
  cairo_surface_destroy(full);
  DataModel::Objects::CCaptureParam param;
  param.GetEditableInfo().SetType(2);
  param.GetEditableInfo().SetMax(1);
  DataModel::GUIWidgets::CGUIImageParamLinearMeter meter(&param);
  for (int s = 0; s < 2; ++s) {
    meter.GetMeterGraphics().GetTrackNormalImages().SetImage(s, normal.get(), nullptr);
    meter.GetMeterGraphics().GetTrackSelectedImages().SetImage(s, lit.get(), nullptr);
  }
  meter.GetMeterGraphics().FitSizeToImages();
  Graphics::CDIBBitmap target(Core::C2DSize(kWidth, kHeight), 32);
  std::unique_ptr<Graphics::IDrawSurface> surface(target.CreateDrawSurface(nullptr));
  int step = 0;
  for (auto _ : state) {
    // Advancing before the draw makes every pass set a value different from the last, also at the
    // wrap from 49 to 0.
    step = (step + 1) % kSteps;
    param.SetValue(double(step) / (kSteps - 1));
    meter.DrawRecursive(*surface);
    surface->Flush();
  }
  benchmark::DoNotOptimize(target.GetData()[0]);
  // The expected value is computed in double and then narrowed, as exact equality needs the same
  // rounding. Only the last step is checked.
  if (meter.GetMeterGraphics().GetTrack().GetValue() != float(double(step) / (kSteps - 1)))
    state.SkipWithError("the meter did not follow its parameter");
  Report(state);
}
BENCHMARK(BM_LinearMeterRepaint)->Unit(benchmark::kMicrosecond);

void BM_CairoTwoPartCopy(benchmark::State& state) {
  cairo_surface_t* empty = Bar(false);
  cairo_surface_t* full = Bar(true);
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
  cairo_t* cr = cairo_create(target);
  int step = 0;
  for (auto _ : state) {
    step = (step + 1) % kSteps;
    // Rounds to the nearest row: step 25 gives 102.04, so 102 lit rows below 98 unlit ones. Steps
    // 0 and 49 give 0 and 200, leaving one of the two rectangles empty.
    const int litRows = int(float(kHeight) * float(step) / (kSteps - 1) + 0.5f);
    cairo_set_source_surface(cr, empty, 0, 0);
    cairo_rectangle(cr, 0, 0, kWidth, kHeight - litRows);
    cairo_fill(cr);
    cairo_set_source_surface(cr, full, 0, 0);
    cairo_rectangle(cr, 0, kHeight - litRows, kWidth, litRows);
    cairo_fill(cr);
    cairo_surface_flush(target);
  }
  benchmark::DoNotOptimize(cairo_image_surface_get_data(target)[0]);
  cairo_destroy(cr);
  cairo_surface_destroy(target);
  cairo_surface_destroy(full);
  cairo_surface_destroy(empty);
  Report(state);
}
BENCHMARK(BM_CairoTwoPartCopy)->Unit(benchmark::kMicrosecond);

} // namespace
