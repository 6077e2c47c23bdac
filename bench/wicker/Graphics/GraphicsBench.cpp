// Each measurement beside its anchor in one run:
// - a full repaint of an 800 x 600 stack of four layers (an opaque background,
//   two half-transparent layers, an opaque strip) through CairoDrawSurface and
//   DrawBitmap, beside raw cairo blits of the same surfaces (goal within 2x);
// - MeasureText with a font beside cairo_text_extents on a persistent context
//   with the same face and size (goal within 1.5x);
// - the PNG loader (decode and premultiply) beside libpng's simplified reader
//   to BGRA followed by the same premultiplication (goal within 1.3x);
// - a resources-manager lookup of a cached picture (lock, hash, share,
//   release) beside std::unordered_map::find of the same keys, and the same
//   lookup while another thread keeps the manager decoding new scales of a
//   picture, which shows how long the manager's lock is held.

#include <benchmark/benchmark.h>

#include <png.h>

#include "Wicker/Graphics/CBitmap.h"
#include "Wicker/Graphics/CGraphicResourcesManager.h"
#include "Wicker/Graphics/CairoBridge.h"
#include "Wicker/Graphics/DrawUtilities.h"
#include "Wicker/Graphics/CFont.h"
#include "Wicker/Graphics/PngLoader.h"

#include "platform/gui/Fonts.h"
#include "platform/gui/PixelBuffer.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

using namespace Wicker;
using namespace Wicker::Graphics;

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

struct Layers {
  Layers() {
    const double colours[4][4] = {{0.2, 0.3, 0.4, 1}, {1, 0, 0, 0.5}, {0, 1, 0, 0.5}, {0.9, 0.9, 0.9, 1}};
    for (int i = 0; i < 4; ++i) {
      layers.push_back(std::make_unique<CDIBBitmap>(Core::C2DSize(kWidth, i == 3 ? 40 : kHeight), 32));
      std::unique_ptr<IDrawSurface> s(layers.back()->CreateDrawSurface(nullptr));
      s->GetSource()->SetRGBA(colours[i][0], colours[i][1], colours[i][2], colours[i][3]);
      s->GetPath()->Rectangle(i * 20, i * 10, kWidth - i * 40, kHeight);
      s->FillPath();
    }
  }
  std::vector<std::unique_ptr<CDIBBitmap>> layers;
};

void BM_RepaintThroughDrawSurface(benchmark::State& state) {
  Layers stack;
  CDIBBitmap target(Core::C2DSize(kWidth, kHeight), 32);
  std::unique_ptr<IDrawSurface> surface(target.CreateDrawSurface(nullptr));
  for (auto _ : state) {
    for (auto& layer : stack.layers)
      DrawBitmap(*surface, layer.get(), {0, 0}, {0, 0}, layer->GetSize());
    surface->Flush();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RepaintThroughDrawSurface)->Unit(benchmark::kMicrosecond);

void BM_RepaintRawCairo(benchmark::State& state) {
  Layers stack;
  CDIBBitmap target(Core::C2DSize(kWidth, kHeight), 32);
  cairo_surface_t* targetSurface = CreateCairoSurfaceForBitmap(target);
  cairo_t* cr = cairo_create(targetSurface);
  std::vector<cairo_surface_t*> sources;
  for (auto& layer : stack.layers)
    sources.push_back(CreateCairoSurfaceForBitmap(*layer));
  for (auto _ : state) {
    for (cairo_surface_t* source : sources) {
      cairo_set_source_surface(cr, source, 0, 0);
      cairo_paint(cr);
    }
    cairo_surface_flush(targetSurface);
  }
  for (cairo_surface_t* source : sources)
    cairo_surface_destroy(source);
  cairo_destroy(cr);
  cairo_surface_destroy(targetSurface);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RepaintRawCairo)->Unit(benchmark::kMicrosecond);

struct BenchFont final : CFont {
  BenchFont() {
    GetDescription()->SetFaceName("DejaVu Sans");
    GetDescription()->SetSize(13, 1);
  }
};

void BM_MeasureText(benchmark::State& state) {
  BenchFont font;
  for (auto _ : state)
    benchmark::DoNotOptimize(MeasureText("Low Pass Filter", &font, nullptr));
}
BENCHMARK(BM_MeasureText);

void BM_CairoTextExtents(benchmark::State& state) {
  BenchFont font;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2, 2);
  cairo_t* cr = cairo_create(surface);
  font.GetHandle()->applyTo(cr);
  cairo_text_extents_t te;
  for (auto _ : state) {
    cairo_text_extents(cr, "Low Pass Filter", &te);
    benchmark::DoNotOptimize(te);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}
BENCHMARK(BM_CairoTextExtents);

/// A 256 x 256 RGBA picture with varied alpha, as skins' knob strips are.
std::vector<std::uint8_t> BenchPng() {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 256;
  image.height = 256;
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> pixels(256 * 256 * 4);
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = std::uint8_t((i * 7) ^ (i >> 9));
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  std::vector<std::uint8_t> out(size);
  png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr);
  out.resize(size);
  return out;
}

void BM_PngLoader(benchmark::State& state) {
  const std::vector<std::uint8_t> png = BenchPng();
  for (auto _ : state) {
    HBITMAP bitmap = DecodePng(png.data(), png.size(), nullptr);
    benchmark::DoNotOptimize(bitmap);
    DeleteBitmapHandle(bitmap);
  }
}
BENCHMARK(BM_PngLoader)->Unit(benchmark::kMicrosecond);

void BM_PngSimplifiedApi(benchmark::State& state) {
  const std::vector<std::uint8_t> png = BenchPng();
  for (auto _ : state) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    png_image_begin_read_from_memory(&image, png.data(), png.size());
    image.format = PNG_FORMAT_BGRA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
      const unsigned a = pixels[i + 3];
      for (int c = 0; c < 3; ++c)
        pixels[i + c] = std::uint8_t((pixels[i + c] * a + 127) / 255);
    }
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(BM_PngSimplifiedApi)->Unit(benchmark::kMicrosecond);

} // namespace
namespace {

struct PictureFolder {
  PictureFolder() {
    char pattern[] = "/tmp/lmx-bench-XXXXXX";
    folder = mkdtemp(pattern);
    const std::vector<std::uint8_t> small = BenchPng();
    for (int i = 0; i < 64; ++i) {
      names.push_back(folder + "/p" + std::to_string(i) + ".png");
      std::ofstream(names.back(), std::ios::binary)
          .write(reinterpret_cast<const char*>(small.data()), std::streamsize(small.size()));
    }
  }
  ~PictureFolder() {
    for (const std::string& name : names)
      std::remove(name.c_str());
    std::remove(folder.c_str());
  }
  std::string folder;
  std::vector<std::string> names;
};

void BM_ResourcesManagerLookup(benchmark::State& state) {
  PictureFolder pictures;
  CGraphicResourcesManager manager;
  for (const std::string& name : pictures.names)
    delete manager.GetImage(name.c_str(), 1.0, nullptr);
  std::size_t i = 0;
  for (auto _ : state) {
    ISharedBitmap* bitmap = manager.GetImage(pictures.names[i++ % pictures.names.size()].c_str(), 1.0, nullptr);
    benchmark::DoNotOptimize(bitmap);
    delete bitmap;
  }
}
BENCHMARK(BM_ResourcesManagerLookup);

void BM_UnorderedMapLookup(benchmark::State& state) {
  PictureFolder pictures;
  std::unordered_map<ResourceKey, int, ResourceKeyHash> map;
  for (const std::string& name : pictures.names)
    map.emplace(ResourceKey{name, 1.0}, 1);
  std::size_t i = 0;
  for (auto _ : state) {
    // The manager builds its key from the name text on every call too.
    auto found = map.find(ResourceKey{pictures.names[i++ % pictures.names.size()], 1.0});
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_UnorderedMapLookup);

void BM_ResourcesManagerLookupWhileDecoding(benchmark::State& state) {
  PictureFolder pictures;
  CGraphicResourcesManager manager;
  delete manager.GetImage(pictures.names[0].c_str(), 1.0, nullptr);
  std::atomic<bool> stop{false};
  std::thread decoder([&] {
    // New scales of another picture: each one decodes (scaled copy) under the lock.
    double scale = 1.5;
    while (!stop.load()) {
      delete manager.GetImage(pictures.names[1].c_str(), scale, nullptr);
      scale += 0.001;
      if (scale > 1.6) {
        manager.PurgeCache(false);
        scale = 1.5;
      }
    }
  });
  for (auto _ : state) {
    ISharedBitmap* bitmap = manager.GetImage(pictures.names[0].c_str(), 1.0, nullptr);
    benchmark::DoNotOptimize(bitmap);
    delete bitmap;
  }
  stop = true;
  decoder.join();
}
BENCHMARK(BM_ResourcesManagerLookupWhileDecoding)->UseRealTime();

} // namespace
