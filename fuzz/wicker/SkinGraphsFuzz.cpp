// A third-party skin's graph elements are outside input: the input is the
// body of a skin whose model holds a curve, a surface and a parameter, so
// that the graph elements it names bind; every element built is then drawn
// through a clip strip on a small bitmap, after one tick of the
// curve-over-time map. Whatever sizes, sample rates, positions
// counts and zooms the skin asks for, each drawing must end quickly and
// within bounded memory: samples per axis stay at 4 per pixel and 4096.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessSkin.h"
#include "Wicker/AppEngine/CSkinModel.h"
#include "Wicker/AppEngine/CSkinUIFactory.h"
#include "Wicker/AppEngine/ISkinUI.h"
#include "Wicker/GUI/CLightWidgetLayoutCell.h"
#include "Wicker/GUI/SkinWidgets/CGUIGraphWidgets.h"
#include "Wicker/Graphics/CBitmap.h"
#include "Wicker/Graphics/IDrawSurface.h"
#include "Wicker/Layout/ILayoutCell.h"

using namespace Wicker;
using namespace Wicker::AppEngine;

namespace {

struct CQuietLog : Core::IMessageLog {
  void Log(int, const char*, unsigned) override {}
};

using Testing::CHeadlessSkin;

const char* const kModel = "<MODEL><PARAM id='p' min='0' max='1' default='0.5'/>"
                           "<FORMULA_CURVE id='c' formula='x*x' x_min='0' x_max='1' y_min='0' y_max='1'/>"
                           "<FORMULA_SURFACE id='s' formula='x*y'/></MODEL>";

void DrawAll(CHeadlessSkin& skin) {
  Graphics::CDIBBitmap target(Core::C2DSize(64, 64), 32);
  std::unique_ptr<Graphics::IDrawSurface> surface(target.CreateDrawSurface(nullptr));
  if (surface == nullptr)
    return;
  for (Layout::ILayoutCell* cell : skin.registered) {
    auto* light = dynamic_cast<GUI::CLightWidgetLayoutCell*>(cell);
    GUI::CLightWidget* widget = light != nullptr ? light->GetWidget() : nullptr;
    if (widget == nullptr)
      continue;
    if (auto* map = dynamic_cast<DataModel::GUIWidgets::CGUICurveOverTimeColorMap*>(widget)) {
      map->GetGraph().Tick();
      map->GetGraph().Reset();
    }
    surface->SaveState();
    surface->GetPath()->Clear();
    surface->GetPath()->Rectangle(20, 0, 8, 64);
    surface->ClipWithPath();
    widget->GetGraphics()->Draw(*surface);
    surface->RestoreState();
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text =
      std::string("<SKIN>") + kModel + std::string(reinterpret_cast<const char*>(data), size) + "</SKIN>";
  CQuietLog log;
  CSkinParser parser(&log);
  CHeadlessSkin skin(&log);
  skin.KeepRegisteredCells();
  {
    CSkinUIFactory factory(&log, &parser, &skin, nullptr, nullptr);
    factory.ParseSkinString(text.c_str(), nullptr);
    DrawAll(skin);
    factory.GetElementsHandler().ResetContext();
  }
  return 0;
}
