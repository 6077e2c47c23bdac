// Font resolution with and without the cache, and measuring on the
// per-thread context beside cairo_text_extents on a context kept by the
// caller (the fastest a caller could do with cairo alone).
#include <platform/gui/Fonts.h>

#include <benchmark/benchmark.h>

namespace {

using platform::gui::Font;
using platform::gui::FontDescription;
using platform::gui::Fonts;

constexpr const char* kText = "Lanternmix 20 chars."; // 20 characters

FontDescription tahoma(std::int32_t height) {
  FontDescription d;
  d.face = "Tahoma";
  d.height = height;
  return d;
}

void BM_ResolveCached(benchmark::State& state) {
  Fonts& fonts = Fonts::instance();
  const Font held = fonts.resolve(tahoma(-13)); // keeps the face in the cache
  for (auto _ : state) {
    benchmark::DoNotOptimize(fonts.resolve(tahoma(-13)));
  }
}
BENCHMARK(BM_ResolveCached);

// Each description new to the cache: match, FreeType face, cairo face.
void BM_ResolveNew(benchmark::State& state) {
  Fonts& fonts = Fonts::instance();
  std::int32_t height = -8;
  for (auto _ : state) {
    height = height < -400 ? -8 : height - 1;
    benchmark::DoNotOptimize(fonts.resolve(tahoma(height)));
  }
}
BENCHMARK(BM_ResolveNew);

void BM_MeasurePerThreadContext(benchmark::State& state) {
  const Font font = Fonts::instance().resolve(tahoma(-13));
  for (auto _ : state) {
    benchmark::DoNotOptimize(font.measure(kText));
  }
}
BENCHMARK(BM_MeasurePerThreadContext);

// Two fonts taking turns: the per-thread context sets the face each time.
void BM_MeasureAlternatingFonts(benchmark::State& state) {
  const Font a = Fonts::instance().resolve(tahoma(-13));
  const Font b = Fonts::instance().resolve(tahoma(-15));
  bool first = true;
  for (auto _ : state) {
    benchmark::DoNotOptimize((first ? a : b).measure(kText));
    first = !first;
  }
}
BENCHMARK(BM_MeasureAlternatingFonts);

void BM_CairoTextExtentsPersistent(benchmark::State& state) {
  const Font font = Fonts::instance().resolve(tahoma(-13));
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(s);
  font.applyTo(cr);
  cairo_text_extents_t te;
  for (auto _ : state) {
    cairo_text_extents(cr, kText, &te);
    benchmark::DoNotOptimize(te);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(s);
}
BENCHMARK(BM_CairoTextExtentsPersistent);

} // namespace
