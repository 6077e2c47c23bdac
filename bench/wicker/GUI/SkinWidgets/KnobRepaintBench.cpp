// Repainting one 64 x 64 image knob from its 64-frame strip after its
// parameter moved (what a 40 fps meter-style refresh costs per frame):
// the knob's own draw through the light widget beside a plain cairo blit
// of the same frame from the same strip. "cpu_per_s_at_40fps" is the share of
// one core that 40 such repaints a second take.
#include "Wicker/DataModel/Objects/CCaptureParam.h"
#include "Wicker/GUI/SkinWidgets/CGUIImageParamKnob.h"
#include "Wicker/Graphics/CBitmap.h"
#include "Wicker/Graphics/IDrawSurface.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstring>
#include <memory>

namespace {

using namespace Wicker;

constexpr int kSize = 64;
constexpr int kFrames = 64;

/// A strip with a different picture in every frame (an arc growing).
cairo_surface_t* Strip() {
  cairo_surface_t* strip = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize * kFrames);
  cairo_t* cr = cairo_create(strip);
  for (int f = 0; f < kFrames; ++f) {
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.22);
    cairo_rectangle(cr, 0, f * kSize, kSize, kSize);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.95, 0.6, 0.15);
    cairo_set_line_width(cr, 5);
    cairo_arc(cr, kSize / 2.0, f * kSize + kSize / 2.0, 24, 2.4, 2.4 + 4.7 * f / (kFrames - 1));
    cairo_stroke(cr);
  }
  cairo_destroy(cr);
  cairo_surface_flush(strip);
  return strip;
}

/// The same pixels in one of the toolkit's bitmaps.
Graphics::CDIBBitmap* ToBitmap(cairo_surface_t* strip) {
  auto* bitmap = new Graphics::CDIBBitmap(Core::C2DSize(kSize, kSize * kFrames), 32);
  const int stride = cairo_image_surface_get_stride(strip);
  for (int y = 0; y < kSize * kFrames; ++y)
    std::memcpy(bitmap->GetData() + std::ptrdiff_t(y) * kSize * 4, cairo_image_surface_get_data(strip) + y * stride,
                kSize * 4);
  return bitmap;
}

void Report(benchmark::State& state) {
  state.counters["cpu_per_s_at_40fps"] =
      benchmark::Counter(double(state.iterations()) / 40.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

/// A knob of the strip over a real parameter 0..1.
struct CKnobRig {
  CKnobRig() {
    cairo_surface_t* strip = Strip();
    bitmap.reset(ToBitmap(strip));
    cairo_surface_destroy(strip);
    param.GetEditableInfo().SetType(2);
    param.GetEditableInfo().SetMax(1);
    knob.GetKnobGraphics().SetImagesCount(kFrames);
    for (int s = 0; s < 5; ++s)
      knob.GetKnobGraphics().SetStateImage(s, bitmap.get(), nullptr);
    knob.GetKnobGraphics().FitSizeToImages();
  }
  std::unique_ptr<Graphics::CDIBBitmap> bitmap;
  DataModel::Objects::CCaptureParam param;
  DataModel::GUIWidgets::CGUIImageParamKnob knob{&param};
  Graphics::CDIBBitmap target{Core::C2DSize(kSize, kSize), 32};
  std::unique_ptr<Graphics::IDrawSurface> surface{target.CreateDrawSurface(nullptr)};
};

void BM_ImageKnobRepaint(benchmark::State& state) {
  CKnobRig rig;
  int frame = 0;
  for (auto _ : state) {
    frame = (frame + 1) % kFrames;
    rig.param.SetValue(double(frame) / (kFrames - 1));
    rig.knob.DrawRecursive(*rig.surface);
    rig.surface->Flush();
  }
  benchmark::DoNotOptimize(rig.target.GetData()[0]);
  if (rig.knob.GetKnobGraphics().GetDrawer().GetFrameIndex() != frame)
    state.SkipWithError("the knob did not follow its parameter");
  Report(state);
}
BENCHMARK(BM_ImageKnobRepaint)->Unit(benchmark::kMicrosecond);

void BM_ImageKnobDrawOnly(benchmark::State& state) {
  CKnobRig rig;
  Graphics::CMultiFilmStripDrawer& drawer = rig.knob.GetKnobGraphics().GetDrawer();
  int frame = 0;
  for (auto _ : state) {
    frame = (frame + 1) % kFrames;
    drawer.SetFrameIndex(frame);
    rig.knob.DrawRecursive(*rig.surface);
    rig.surface->Flush();
  }
  benchmark::DoNotOptimize(rig.target.GetData()[0]);
  Report(state);
}
BENCHMARK(BM_ImageKnobDrawOnly)->Unit(benchmark::kMicrosecond);

void BM_CairoBlitSameFrame(benchmark::State& state) {
  cairo_surface_t* strip = Strip();
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize);
  cairo_t* cr = cairo_create(target);
  int frame = 0;
  for (auto _ : state) {
    frame = (frame + 1) % kFrames;
    cairo_set_source_surface(cr, strip, 0, -double(frame) * kSize);
    cairo_rectangle(cr, 0, 0, kSize, kSize);
    cairo_fill(cr);
    cairo_surface_flush(target);
  }
  benchmark::DoNotOptimize(cairo_image_surface_get_data(target)[0]);
  cairo_destroy(cr);
  cairo_surface_destroy(target);
  cairo_surface_destroy(strip);
  Report(state);
}
BENCHMARK(BM_CairoBlitSameFrame)->Unit(benchmark::kMicrosecond);

} // namespace
