// The software renderer's hot loops on one 256 × 128 sector, in the generic
// and the best form (argument 0 and 1), beside pixman compositing the same
// fill and blend and cairo stroking the same polyline anti-aliased.
#include "RenderScene.h"

#include "Graphics/CColor.h"
#include "Graphics/CImageLayer.h"
#include "Graphics/CImageTexture.h"
#include "Graphics/CImageTextureProvider.h"
#include "SimdForms.h"
#include "UI/Render/CLinearBitmap.h"
#include "UI/Render/CStrokeBrush.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pixman.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr std::int32_t kWidth = 256;
constexpr std::int32_t kHeight = 128;
const nrv::CBitmapArea kSector{0, 0, kWidth, kHeight};

// Holds the forced form for the length of one benchmark. It is the first local in each function
// that uses it, so it is destroyed last and the setting covers both set-up and loop. The
// destructor sets false instead of restoring an earlier value, so two of these must not be nested.
struct Forms {
  explicit Forms(const benchmark::State& state) { lmx::test::forceGenericSimd(state.range(0) == 0); }
  ~Forms() { lmx::test::forceGenericSimd(false); }
};

void prepare(nrv::CLinearBitmap& bitmap) {
  (void)bitmap.resize(kWidth, kHeight);
  // The loop runs over the whole stride, so any row padding is written too. The product is cut to
  // a byte: i = 20 gives 260, stored as 4. As 13 is odd, all 256 byte values occur before the
  // pattern repeats.
  for (std::int32_t i = 0; i < bitmap.stride() * kHeight; ++i)
    bitmap.pixels()[i] = static_cast<std::uint8_t>(i * 13);
}

void colour(nrv::CColor& color) {
  // The same three numbers appear in bmPixmanFill's shade, where 0x28 is 40, 0xa0 is 160 and 0xe6
  // is 230. Change both together or the two fills no longer match.
  nrv::buildLinearRamp(color, 40, 160, 230);
}

// A 64-point wave across the sector, the shape of an equalizer curve.
std::vector<double> wave() {
  // Holds x and y alternately, so 64 points make 128 doubles. x runs from 2 to 2 + 63 * 4 = 254
  // and y stays between 14 and 114, which keeps a stroke two pixels wide inside the sector.
  std::vector<double> points;
  for (int i = 0; i < 64; ++i) {
    points.push_back(2 + i * 4.0);
    points.push_back(64 + 50 * std::sin(i * 0.21));
  }
  return points;
}

void bmFill(benchmark::State& state) {
  Forms forms(state);
  nrv::CLinearBitmap bitmap;
  prepare(bitmap);
  nrv::CColor color;
  colour(color);
  for (auto _ : state) {
    // The bitmap is not prepared again between iterations, so each fill works on the result of the
    // one before.
    bitmap.fillRect(kSector, color, 200, 0.5);
    benchmark::DoNotOptimize(bitmap.pixels());
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(bmFill)->Arg(0)->Arg(1);

void bmBlendFrom(benchmark::State& state) {
  Forms forms(state);
  nrv::CLinearBitmap target, layer;
  prepare(target);
  prepare(layer);
  for (auto _ : state) {
    target.blendFrom(layer, 0.6, kSector);
    benchmark::DoNotOptimize(target.pixels());
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(bmBlendFrom)->Arg(0)->Arg(1);

// Answers every texture index with its single page and ignores added layers. The benchmark
// declares it before the layer that is given its address, so it outlives that layer.
class Page final : public nrv::CImageTextureProvider {
public:
  nrv::CImageTextureItem* getTexture(std::int32_t) override { return &page; }
  void addLayer(nrv::CImageLayerData*) override {}
  nrv::CImageTextureItem page;
};

// A full-colour picture of the sector's size drawn from its texture page, at
// stored size (second argument 0) and at half size (1).
void bmDrawLayer(benchmark::State& state) {
  Forms forms(state);
  Page provider;
  // The page is 261 × 133. With the picture placed at 2, 2 it covers columns 2 to 257, leaving two
  // spare columns on the left and three on the right; the rows have the same margins.
  provider.page.create(1.0, kWidth + 5, kHeight + 5, 4);
  // The fourth byte of each pixel is fixed at 200, while the others vary with the index, cut to a
  // byte: i = 40 gives 280, stored as 24.
  for (std::uint32_t i = 0; i < provider.page.pixelBytes(); ++i)
    provider.page.pixels()[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 200 : i * 7);
  nrv::CImageLayer layer(&provider);
  layer.data.width = kWidth;
  layer.data.height = kHeight;
  layer.data.bytesPerPixel = 4;
  layer.data.textureIndex = 0;
  layer.data.textureX = 2;
  layer.data.textureY = 2;
  nrv::CLinearBitmap bitmap;
  prepare(bitmap);
  nrv::CColor color;
  for (auto _ : state) {
    // Half size covers 128 × 64, a quarter of the pixels, and no item count is set, so times for
    // the two sizes are not per-pixel figures.
    bitmap.drawLayer(layer, 0, 0, kSector, color, 0.8, false, state.range(1) == 0 ? 1.0 : 0.5);
    benchmark::DoNotOptimize(bitmap.pixels());
  }
}
BENCHMARK(bmDrawLayer)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1});

void bmStroke(benchmark::State& state) {
  Forms forms(state);
  nrv::CLinearBitmap bitmap;
  prepare(bitmap);
  nrv::CColor color;
  colour(color);
  const std::vector<double> points = wave();
  const nrv::CStrokeBrush& brush = nrv::strokeBrushFor(2.0);
  for (auto _ : state) {
    // The count is in points, not doubles, and must agree with the loop in wave(); a larger number
    // would read past the vector's end.
    bitmap.drawPolyline(points.data(), 64, 0, 0, brush, kSector, color, 255, 1.0);
    benchmark::DoNotOptimize(bitmap.pixels());
  }
}
BENCHMARK(bmStroke)->Arg(0)->Arg(1);

// The same fill and blend through pixman (OVER with a constant mask).
void bmPixmanFill(benchmark::State& state) {
  std::vector<std::uint32_t> pixels(kWidth * kHeight, 0xff204060u);
  // pixman draws straight into the vector's memory and does not own it, so the vector must outlive
  // the image. The stride is given in bytes, 256 * 4 = 1024.
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, pixels.data(), kWidth * 4);
  pixman_color_t shade{0xe6e6, 0xa0a0, 0x2828, 0xffff};
  pixman_image_t* solid = pixman_image_create_solid_fill(&shade);
  // Only the mask's alpha matters here: 0x8000 of 0xffff is about one half. The first pass takes
  // red from 0x20 (32) to about (32 + 230) / 2 = 131, and later passes move it closer to 230.
  pixman_color_t half{0, 0, 0, 0x8000};
  pixman_image_t* mask = pixman_image_create_solid_fill(&half);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, solid, mask, dst, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    benchmark::DoNotOptimize(pixels.data());
  }
  pixman_image_unref(mask);
  pixman_image_unref(solid);
  pixman_image_unref(dst);
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(bmPixmanFill);

void bmPixmanBlend(benchmark::State& state) {
  std::vector<std::uint32_t> target(kWidth * kHeight, 0xff204060u), layer(kWidth * kHeight, 0xff8090a0u);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, target.data(), kWidth * 4);
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, layer.data(), kWidth * 4);
  // 0x9999 / 0xffff is 39321 / 65535 = 0.6, the same share that bmBlendFrom passes.
  pixman_color_t part{0, 0, 0, 0x9999};
  pixman_image_t* mask = pixman_image_create_solid_fill(&part);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, src, mask, dst, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    benchmark::DoNotOptimize(target.data());
  }
  pixman_image_unref(mask);
  pixman_image_unref(src);
  pixman_image_unref(dst);
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(bmPixmanBlend);

void bmCairoStroke(benchmark::State& state) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
  cairo_set_line_width(cr, 2.0);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_source_rgb(cr, 0.9, 0.6, 0.15);
  const std::vector<double> points = wave();
  for (auto _ : state) {
    // cairo_stroke clears the current path, so the polyline has to be built again in each
    // iteration and its construction is part of the measured time.
    cairo_move_to(cr, points[0], points[1]);
    for (std::size_t i = 2; i < points.size(); i += 2)
      cairo_line_to(cr, points[i], points[i + 1]);
    cairo_stroke(cr);
    cairo_surface_flush(surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}
BENCHMARK(bmCairoStroke);

// A full pass of the test scene over a 640 × 400 window (3 × 4 sectors):
// every sector drawn again, by the calling thread (1 core) or by 2 threads;
// first argument the form (0 generic, 1 best), second the threads.
void bmScenePass(benchmark::State& state) {
  Forms forms(state);
  const lmx::test::scene::Resources resources;
  nrv::CSectorMap map;
  const int threads = int(state.range(1));
  for (auto _ : state) {
    // The map is kept across iterations, so the whole window is invalidated each time to have
    // every sector drawn again.
    map.invalidateRect({0, 0, 640, 400}, nullptr);
    if (!lmx::test::scene::render(map, resources, threads == 1 ? 0 : threads, 640, 400)) {
      // SkipWithError does not leave the loop by itself; without the break the body would go on to
      // read a sector of a map that has no valid size.
      state.SkipWithError("the sector map could not be sized");
      break;
    }
    benchmark::DoNotOptimize(map.sector({0, 0})->picture.pixels());
  }
  // 640 / 256 rounds up to 3 columns and 400 / 128 to 4 rows, hence 12 sectors per pass.
  state.SetItemsProcessed(state.iterations() * 12);
}
// Wall time is used because the main thread's CPU time would leave out work done on other threads.
BENCHMARK(bmScenePass)->Args({0, 1})->Args({1, 1})->Args({0, 2})->Args({1, 2})->UseRealTime();

} // namespace
