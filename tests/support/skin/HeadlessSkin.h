// A skin host without a window, for the programs that load skins through the
// skin loader alone (fuzz targets, load benchmarks): it owns the top-level
// cells, can keep the element cells it is told of, and keeps what the SKIN
// element tells its widget.
#pragma once

#include <memory>
#include <vector>

#include "Wicker/AppEngine/CSkinModel.h"
#include "Wicker/AppEngine/CSkinUIFactory.h"
#include "Wicker/AppEngine/ISkinUI.h"
#include "Wicker/AppEngine/ISkinWidgetOpenList.h"
#include "Wicker/Core/CCapture.h"
#include "Wicker/Layout/ILayoutCell.h"

namespace Wicker::AppEngine::Testing {

/// An open list that runs nothing: owned commands are deleted at once.
class CNoOpenList : public ISkinWidgetOpenList {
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

class CHeadlessSkin : public ISkinUI, public ISkinWidget {
public:
  /// log: the model's (may be null); children share it and the scale.
  explicit CHeadlessSkin(Core::IMessageLog* log = nullptr, double pixelScale = 1.0)
      : mLog(log), mPixelScale(pixelScale), mModel(nullptr, nullptr, nullptr, log) {}
  // The model (with the collections' items, which take their cells out of
  // the layout) goes before the cells.
  ~CHeadlessSkin() override { mModel.Clear(); }
  CHeadlessSkin(const CHeadlessSkin&) = delete;
  CHeadlessSkin& operator=(const CHeadlessSkin&) = delete;

  ISkinModel* GetSkinModel() override { return &mModel; }
  Core::ICapture* GetCapture() override { return &mCapture; }
  void SetWindow(GUI::IWindow*) override {}
  void AddTopLevelCell(Layout::ILayoutCell* cell) override { mCells.emplace_back(cell); }
  void RegisterElementCell(const char*, Layout::ILayoutCell* cell) override {
    if (mKeepRegistered)
      registered.push_back(cell);
  }
  double GetPixelScale() const override { return mPixelScale; }
  int GetLevel() const override { return 1; }
  ISkinWidgetOpenList* GetOpenList() override { return &mOpenList; }
  ISkinUI* GetSkinUI() override { return this; }
  ISkinUI* CreateChild() override { return new CHeadlessSkin(mLog, mPixelScale); }
  void SetOpened() override {}
  // Kept as a skin widget keeps them, so that the opacity's model object
  // reads it back and an owned right-click command lives until replaced.
  void SetSkinOpacity(double opacity) override { mOpacity = opacity; }
  double GetSkinOpacity() const override { return mOpacity; }
  bool IsNestedSkin() const override { return mNested; }
  void SetRightClickCommand(Core::ICommand* command, bool owned) override {
    mOwnedCommand.reset(owned ? command : nullptr);
    mCommand = command;
  }
  Core::ICommand* GetRightClickCommand() const override { return mCommand; }

  CSkinModel& Model() { return mModel; }
  void SetNested(bool nested) { mNested = nested; }
  /// Keep every registered element cell in `registered` (off by default:
  /// the benchmarks measure the loader, not a list).
  void KeepRegisteredCells() { mKeepRegistered = true; }

  /// The element cells registered while keeping them (owned by the layout).
  std::vector<Layout::ILayoutCell*> registered;

private:
  Core::IMessageLog* mLog;
  double mPixelScale;
  CSkinModel mModel;
  Core::CCapture mCapture;
  CNoOpenList mOpenList;
  std::vector<std::unique_ptr<Layout::ILayoutCell>> mCells;
  double mOpacity = 1.0;
  bool mNested = false;
  bool mKeepRegistered = false;
  Core::ICommand* mCommand = nullptr;
  std::unique_ptr<Core::ICommand> mOwnedCommand;
};

} // namespace Wicker::AppEngine::Testing
