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

#include "Wicker/AppEngine/CSkinModel.h"
#include "Wicker/AppEngine/CSkinUIFactory.h"
#include "Wicker/AppEngine/ISkinUI.h"
#include "Wicker/AppEngine/ISkinWidgetOpenList.h"
#include "Wicker/Core/CCapture.h"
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

class COpenList : public ISkinWidgetOpenList {
public:
  void AddCommand(TCommand* command, bool owned) override {
    if (owned)
      delete command;
  }
  void SetOpened(bool) override {}
  bool IsOpened() const override { return false; }
  bool Execute() override { return true; }
  void CloseAll() override {}
};

/// A skin that keeps its top-level cells and every registered cell.
class CSkin : public ISkinUI, public ISkinWidget {
public:
  explicit CSkin(Core::IMessageLog* log) : mLog(log), mModel(nullptr, nullptr, nullptr, log) {}
  ~CSkin() override { mModel.Clear(); }
  ISkinModel* GetSkinModel() override { return &mModel; }
  Core::ICapture* GetCapture() override { return &mCapture; }
  void SetWindow(GUI::IWindow*) override {}
  void AddTopLevelCell(Layout::ILayoutCell* cell) override { mCells.emplace_back(cell); }
  void RegisterElementCell(const char*, Layout::ILayoutCell* cell) override { registered.push_back(cell); }
  double GetPixelScale() const override { return 1.0; }
  int GetLevel() const override { return 1; }
  ISkinWidgetOpenList* GetOpenList() override { return &mOpenList; }
  ISkinUI* GetSkinUI() override { return this; }
  ISkinUI* CreateChild() override { return new CSkin(mLog); }
  void SetOpened() override {}
  void SetSkinOpacity(double) override {}
  double GetSkinOpacity() const override { return 1.0; }
  bool IsNestedSkin() const override { return false; }
  void SetRightClickCommand(Core::ICommand* command, bool owned) override {
    if (owned)
      delete command;
  }
  Core::ICommand* GetRightClickCommand() const override { return nullptr; }

  std::vector<Layout::ILayoutCell*> registered;

private:
  Core::IMessageLog* mLog;
  CSkinModel mModel;
  Core::CCapture mCapture;
  COpenList mOpenList;
  std::vector<std::unique_ptr<Layout::ILayoutCell>> mCells;
};

const char* const kModel = "<MODEL><PARAM id='p' min='0' max='1' default='0.5'/>"
                           "<FORMULA_CURVE id='c' formula='x*x' x_min='0' x_max='1' y_min='0' y_max='1'/>"
                           "<FORMULA_SURFACE id='s' formula='x*y'/></MODEL>";

void DrawAll(CSkin& skin) {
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
  CSkin skin(&log);
  {
    CSkinUIFactory factory(&log, &parser, &skin, nullptr, nullptr);
    factory.ParseSkinString(text.c_str(), nullptr);
    DrawAll(skin);
    factory.GetElementsHandler().ResetContext();
  }
  return 0;
}
