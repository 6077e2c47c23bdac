// 200 image elements, each a PNG with a "_mask" companion that also serves
// as its mouse mask, read through LoadImageAndMasks (file attribute lookups
// and companion tests included) beside the graphic resources' plain loads
// of the same files; once with the caches emptied before every round
// (cold: the graphic resources' pictures and the answers the image reader
// keeps for a parse), once with them kept (warm).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "HeadlessSkin.h"
#include "Wicker/AppEngine/CSkinModel.h"
#include "Wicker/AppEngine/CSkinUIFactory.h"
#include "Wicker/AppEngine/ISkinUI.h"
#include "Wicker/Containers/CNamedAttributes.h"
#include "Wicker/Core/CCapture.h"
#include "Wicker/Graphics/CGraphicResourcesManager.h"
#include "Wicker/Layout/ILayoutCell.h"

using namespace Wicker;
using namespace Wicker::AppEngine;

namespace {

constexpr int kElements = 200;

using CBenchSkin = Testing::CHeadlessSkin;

/// The pictures (copies of the test fixtures), the attributes of each
/// element and a handler loading through one cache.
struct SImages {
  lmx::test::TempFolder folder{"imageloadbench"};
  std::vector<Containers::CNamedAttributes> elements;
  std::vector<std::pair<std::string, std::string>> files; // image, mask
  Graphics::CGraphicResourcesManager resources;
  struct SLog : Core::IMessageLog {
    void Log(int, const char*, unsigned) override {}
  } log;
  CSkinParser parser{&log};
  CBenchSkin skin;
  std::unique_ptr<CSkinUIFactory> factory;

  SImages() {
    const std::filesystem::path fixtures = std::filesystem::path(LMX_BENCH_IMAGES);
    for (int i = 0; i < kElements; ++i) {
      const std::string image = folder.file("knob" + std::to_string(i) + ".png");
      const std::string mask = folder.file("knob" + std::to_string(i) + "_mask.png");
      std::filesystem::copy_file(fixtures / "plate.png", image);
      std::filesystem::copy_file(fixtures / "plate_mask.png", mask);
      files.emplace_back(image, mask);
      Containers::CNamedAttributes attributes;
      attributes.SetAttribute("image", ("knob" + std::to_string(i) + ".png").c_str());
      attributes.SetAttribute("ignore_mask_file", "false");
      elements.push_back(attributes);
    }
    parser.SetRootFolder(folder.path().c_str());
    factory = std::make_unique<CSkinUIFactory>(&log, &parser, &skin,
                                               static_cast<Graphics::IGraphicResourcesManager*>(&resources), nullptr);
  }
};

SImages& Images() {
  static SImages images;
  return images;
}

void ThroughReader(benchmark::State& state, bool warm) {
  SImages& images = Images();
  CSkinUIElementsHandler& handler = images.factory->GetElementsHandler();
  // The attribute name as the element starts hand it over, made once.
  const std::vector<const char*> parts{"image"};
  images.resources.PurgeCache(true);
  for (auto _ : state) {
    if (!warm) {
      state.PauseTiming();
      images.resources.PurgeCache(true);
      // As a new parse would: the reader's kept lookups go.
      images.parser.SetRootFolder(images.folder.path().c_str());
      state.ResumeTiming();
    }
    for (const auto& attributes : images.elements) {
      Graphics::ISharedBitmap* image = nullptr;
      Graphics::ISharedBitmap* mouse = nullptr;
      benchmark::DoNotOptimize(handler.LoadImageAndMasks(attributes, parts, image, mouse));
      delete image;
      delete mouse;
    }
  }
  state.SetItemsProcessed(state.iterations() * kElements);
}

void PlainLoads(benchmark::State& state, bool warm) {
  SImages& images = Images();
  images.resources.PurgeCache(true);
  for (auto _ : state) {
    if (!warm) {
      state.PauseTiming();
      images.resources.PurgeCache(true);
      state.ResumeTiming();
    }
    for (const auto& [image, mask] : images.files) {
      bool alpha = false;
      delete images.resources.GetMaskedImage(image.c_str(), mask.c_str(), 1.0, &alpha);
      delete images.resources.GetMonochromeBitmap(mask.c_str(), 1.0);
    }
  }
  state.SetItemsProcessed(state.iterations() * kElements);
}

void BM_LoadImageAndMasksCold(benchmark::State& state) {
  ThroughReader(state, false);
}
void BM_LoadImageAndMasksWarm(benchmark::State& state) {
  ThroughReader(state, true);
}
void BM_PlainLoadsCold(benchmark::State& state) {
  PlainLoads(state, false);
}
void BM_PlainLoadsWarm(benchmark::State& state) {
  PlainLoads(state, true);
}

BENCHMARK(BM_LoadImageAndMasksCold)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainLoadsCold)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadImageAndMasksWarm)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainLoadsWarm)->Unit(benchmark::kMicrosecond);

} // namespace
