// The generated skin of about 2 000 elements (a MODEL of 400 parameters,
// 20 rows of 80 knobs, texts and plain widgets) loaded into a skin widget
// whose window exists, up to its first paint on the memory back end, beside
// the bare load through the skin loader into a skin UI without widgets (the
// same build without the widget's runtime record, window and paint).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "TestFiles.h"
#include "WidgetTestScene.h"
#include "HeadlessSkin.h"
#include "Wicker/AppEngine/CGUISkinWidget.h"
#include "Wicker/AppEngine/CSkinModel.h"
#include "Wicker/AppEngine/CSkinUIFactory.h"
#include "Wicker/AppEngine/ISkinUI.h"
#include "Wicker/Core/CCapture.h"
#include "Wicker/Layout/ILayoutCell.h"

using namespace Wicker;
using namespace Wicker::AppEngine;

namespace {

constexpr int kParams = 400;
constexpr int kRows = 20;
constexpr int kPerRow = 80;

struct SGeneratedSkin {
  lmx::test::TempFolder folder{"skinwidgetbench"};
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

Wicker::Testing::CWidgetScene& Scene() {
  static Wicker::Testing::CWidgetScene scene;
  return scene;
}

void BM_SkinWidgetLoadAndFirstPaint(benchmark::State& state) {
  Wicker::Testing::CWidgetScene& scene = Scene();
  Wicker::Testing::CRecordingWidget editor;
  platform::gui::Window* top = scene.Create(editor, nullptr, platform::gui::Rect::ofSize(0, 0, 1600, 700));
  bool loaded = top != nullptr;
  for (auto _ : state) {
    state.PauseTiming();
    auto widget = std::make_unique<CGUISkinWidget>();
    widget->SetShowLog(false);
    widget->SetSize(Core::C2DSize(10, 10));
    loaded = widget->CreateNativeWindow(&editor) && loaded;
    scene.Pump();
    state.ResumeTiming();
    loaded = widget->LoadSkin(Skin().path.c_str(), 1.0) && loaded;
    scene.Pump(); // the first paint of the opened skin
    state.PauseTiming();
    loaded = widget->IsOpened() && widget->GetSize().GetWidth() > 1000 && loaded;
    widget->DestroyWindow();
    widget.reset();
    scene.Pump();
    state.ResumeTiming();
  }
  if (!loaded)
    state.SkipWithError("the generated skin did not load and open");
  state.counters["elements"] = Skin().elements;
}
BENCHMARK(BM_SkinWidgetLoadAndFirstPaint)->Unit(benchmark::kMillisecond);

using CBareSkin = Wicker::AppEngine::Testing::CHeadlessSkin;

// The baseline: the loader alone, the same skin, the same run.
void BM_BareSkinLoad(benchmark::State& state) {
  bool loaded = true;
  for (auto _ : state) {
    state.PauseTiming();
    CSkinParser parser(nullptr);
    auto skin = std::make_unique<CBareSkin>();
    state.ResumeTiming();
    {
      CSkinUIFactory factory(nullptr, &parser, skin.get(), nullptr, nullptr);
      loaded = factory.ParseSkinFile(Skin().path.c_str(), nullptr) && loaded;
    }
    state.PauseTiming();
    skin.reset();
    state.ResumeTiming();
  }
  if (!loaded)
    state.SkipWithError("the generated skin did not load");
}
BENCHMARK(BM_BareSkinLoad)->Unit(benchmark::kMillisecond);

} // namespace
