// A generated skin of about 2 000 elements (a MODEL of 400 parameters, 20
// rows of knobs, texts and plain widgets in columns) loaded through the
// skin loader: pre-parse, build, post-open layout, beside creating the
// same cells in code and laying them out. Bytes per element are the heap
// bytes the loaded skin keeps (glibc's count, allocator overhead
// included). A skin collection of a 30-element content grows from 0 to 64
// items in one count change: the cost per item.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "TestFiles.h"
#include "HeadlessSkin.h"
#include "Wicker/AppEngine/CSkinCollection.h"
#include "Wicker/AppEngine/CSkinModel.h"
#include "Wicker/AppEngine/CSkinUIFactory.h"
#include "Wicker/AppEngine/ISkinUI.h"
#include "Wicker/Core/CCapture.h"
#include "Wicker/DataModel/ICollection.h"
#include "Wicker/Layout/CGroupLayoutCell.h"

using namespace Wicker;
using namespace Wicker::AppEngine;

namespace {

constexpr int kParams = 400;
constexpr int kRows = 20;
constexpr int kPerRow = 80;

std::size_t HeapInUse() {
  return mallinfo2().uordblks;
}

using CBenchSkin = Testing::CHeadlessSkin;

struct SGeneratedSkin {
  lmx::test::TempFolder folder{"skinloadbench"};
  std::string path;
  int elements = 0;
  SGeneratedSkin() {
    std::string text = "<SKIN id='bench'>\n<MODEL id='m'>\n";
    for (int p = 0; p < kParams; ++p, ++elements)
      text += "<PARAM id='p" + std::to_string(p) + "' max='10' default='1'/>\n";
    text += "</MODEL>\n<COLUMN margin='4' spacing='2'>\n";
    for (int r = 0; r < kRows; ++r, ++elements) {
      text += "<ROW spacing='3'>\n";
      for (int w = 0; w < kPerRow; ++w, ++elements) {
        const int p = (r * kPerRow + w) % kParams;
        switch (w % 3) {
        case 0:
          text += "<IMAGE_PARAM_KNOB param_id='p" + std::to_string(p) + "' width='24' height='24'/>";
          break;
        case 1:
          text += "<TEXT value='x' width='30' height='12' v_align='top'/>";
          break;
        default:
          text += "<WIDGET width='8' height='8' h_align='left'/>";
        }
      }
      text += "\n</ROW>\n";
    }
    text += "</COLUMN>\n</SKIN>\n";
    elements += 3;
    path = folder.path() + "/skin.xml";
    lmx::test::writeFile(path, text);
  }
};

SGeneratedSkin& Skin() {
  static SGeneratedSkin skin;
  return skin;
}

void BM_LoadGeneratedSkin(benchmark::State& state) {
  std::size_t kept = 0;
  bool loaded = true;
  for (auto _ : state) {
    state.PauseTiming();
    CSkinParser parser(nullptr);
    auto skin = std::make_unique<CBenchSkin>();
    const std::size_t before = HeapInUse();
    state.ResumeTiming();
    {
      CSkinUIFactory factory(nullptr, &parser, skin.get(), nullptr, nullptr);
      loaded = factory.ParseSkinFile(Skin().path.c_str(), nullptr) && loaded;
    }
    state.PauseTiming();
    kept = HeapInUse() - before;
    skin.reset();
    state.ResumeTiming();
  }
  if (!loaded)
    state.SkipWithError("the generated skin did not load");
  state.counters["elements"] = Skin().elements;
  state.counters["bytes_per_element"] = static_cast<double>(kept) / Skin().elements;
}
BENCHMARK(BM_LoadGeneratedSkin)->Unit(benchmark::kMillisecond);

// The same cells made and laid out in code: what the load costs beyond
// the cells themselves.
void BM_SameCellsInCode(benchmark::State& state) {
  for (auto _ : state) {
    auto root = std::make_unique<Layout::CGroupLayoutCell>(-1, -1, 0, 0, 0, Layout::kLayoutColumn);
    auto* column = new Layout::CGroupLayoutCell(-1, -1, 4, 4, 2, Layout::kLayoutColumn);
    root->AddCell(column, Layout::CLayoutOptions(), 1);
    for (int r = 0; r < kRows; ++r) {
      auto* row = new Layout::CGroupLayoutCell(-1, -1, 0, 0, 3, Layout::kLayoutRow);
      column->AddCell(row, Layout::CLayoutOptions(), 1);
      for (int w = 0; w < kPerRow; ++w) {
        const int size = w % 3 == 0 ? 24 : (w % 3 == 1 ? 30 : 8);
        auto* cell = new Layout::CGroupLayoutCell(size, size, 0, 0, 0, Layout::kLayoutColumn);
        cell->SetAutoWidth(false);
        cell->SetAutoHeight(false);
        row->AddCell(cell, Layout::CLayoutOptions(), 1);
      }
    }
    root->SetLayoutEnabled(true, true);
    benchmark::DoNotOptimize(root->GetSize());
  }
}
BENCHMARK(BM_SameCellsInCode)->Unit(benchmark::kMillisecond);

// Items of a 30-element content made by one count change (64: the goal's
// case; 8 beside it shows whether the cost per item stays).
void BM_CollectionItems(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::string content;
  for (int i = 0; i < 10; ++i)
    content += "<ROW><WIDGET width='4' height='4'/><TEXT value='t' width='9' height='4'/></ROW>";
  const std::string text =
      "<SKIN><COLUMN><COLLECTION id='items' count='0'>" + content + "</COLLECTION></COLUMN></SKIN>";
  for (auto _ : state) {
    state.PauseTiming();
    CSkinParser parser(nullptr);
    auto skin = std::make_unique<CBenchSkin>();
    CSkinUIFactory factory(nullptr, &parser, skin.get(), nullptr, nullptr);
    if (!factory.ParseSkinString(text.c_str(), nullptr))
      state.SkipWithError("the collection skin did not load");
    auto* items = dynamic_cast<CSkinCollection*>(
        Runtime::GetInterface<DataModel::IConstCollection>(skin->Model().GetObjects().FindObject("items")));
    state.ResumeTiming();
    items->SetCount(count);
    state.PauseTiming();
    skin.reset();
    state.ResumeTiming();
  }
  state.counters["per_item"] = benchmark::Counter(count * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CollectionItems)->Arg(8)->Arg(64)->Unit(benchmark::kMillisecond);

} // namespace
