// A third-party skin is outside input. The input is loaded as skin text
// through the skin loader (pre-parse, build, post-open layout) into a skin
// that owns its cells and keeps what the SKIN element tells it (opacity,
// right-click command), then the element handler is reset and everything
// destroyed: every stack, cell and queued command must go without a leak.
//
// The collection bounds are lowered for this target (64 items a collection,
// 256 alive; the product's are 4096 and 16384, tested by the unit tests):
// each item builds its content's cells and widgets, so a skin of a few KB
// at the product's bounds takes tens of seconds under the sanitizers. The
// clamping runs as ever, at the lower numbers.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Wicker/AppEngine/CSkinModel.h"
#include "Wicker/AppEngine/CSkinUIFactory.h"
#include "Wicker/AppEngine/ISkinUI.h"
#include "Wicker/AppEngine/ISkinWidgetOpenList.h"
#include "Wicker/AppEngine/SkinItemBounds.h"
#include "Wicker/Core/CCapture.h"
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

class CSkin : public ISkinUI, public ISkinWidget {
public:
  explicit CSkin(Core::IMessageLog* log) : mLog(log), mModel(nullptr, nullptr, nullptr, log) {}
  // The model (with the collections' items, which take their cells out of
  // the layout) goes before the cells.
  ~CSkin() override { mModel.Clear(); }
  ISkinModel* GetSkinModel() override { return &mModel; }
  Core::ICapture* GetCapture() override { return &mCapture; }
  void SetWindow(GUI::IWindow*) override {}
  void AddTopLevelCell(Layout::ILayoutCell* cell) override { mCells.emplace_back(cell); }
  void RegisterElementCell(const char*, Layout::ILayoutCell*) override {}
  double GetPixelScale() const override { return 1.5; }
  int GetLevel() const override { return 1; }
  ISkinWidgetOpenList* GetOpenList() override { return &mOpenList; }
  ISkinUI* GetSkinUI() override { return this; }
  ISkinUI* CreateChild() override { return new CSkin(mLog); }
  void SetOpened() override {}
  // What the SKIN element tells its widget: kept as a skin widget keeps
  // it, so that the opacity's model object reads it back and an owned
  // right-click command lives until it is replaced.
  void SetSkinOpacity(double opacity) override { mOpacity = opacity; }
  double GetSkinOpacity() const override { return mOpacity; }
  bool IsNestedSkin() const override { return mNested; }
  void SetRightClickCommand(Core::ICommand* command, bool owned) override {
    mOwnedCommand.reset(owned ? command : nullptr);
    mCommand = command;
  }
  Core::ICommand* GetRightClickCommand() const override { return mCommand; }
  void SetNested(bool nested) { mNested = nested; }

private:
  Core::IMessageLog* mLog;
  CSkinModel mModel;
  Core::CCapture mCapture;
  COpenList mOpenList;
  std::vector<std::unique_ptr<Layout::ILayoutCell>> mCells;
  double mOpacity = 1.0;
  bool mNested = false;
  Core::ICommand* mCommand = nullptr;
  std::unique_ptr<Core::ICommand> mOwnedCommand;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SkinItemBounds::LowerForTesting(64, 256);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first byte's low bit picks a nested skin (transparent without a
  // background) or a skin of its own.
  const bool nested = size > 0 && (data[0] & 1) != 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  CQuietLog log;
  CSkinParser parser(&log);
  CSkin skin(&log);
  skin.SetNested(nested);
  {
    CSkinUIFactory factory(&log, &parser, &skin, nullptr, nullptr);
    factory.ParseSkinString(text.c_str(), nullptr);
    factory.GetElementsHandler().ResetContext();
  }
  return 0;
}
