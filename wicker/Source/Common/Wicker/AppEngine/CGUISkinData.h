#pragma once
// The runtime record of one loaded skin (a skin widget's skin or a nested
// skin): its model, the cells, fonts and window the GUI pass hands it, the
// open list of what its windows show, its gesture count, its opened state
// and the invoker of the GUI thread it runs on.

#include <memory>
#include <string>
#include <vector>

#include "Wicker/AppEngine/CChildCaptureRelays.h"
#include "Wicker/AppEngine/CSkinModel.h"
#include "Wicker/AppEngine/CWidgetOpenList.h"
#include "Wicker/AppEngine/ISkinUI.h"
#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Core/ICapture.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/Layout/ILayoutCell.h"

namespace Wicker::System {
class ITimerProvider;
class IThreadInvoker;
} // namespace Wicker::System

namespace Wicker::AppEngine {

/// One thread: the GUI thread of the skin (model commands reach the model
/// through its invoker). A nested skin's record has the record of the skin
/// it is shown in as parent: its gestures count as the parent's, it is
/// opened only while the parent is, and it is closed and unloaded before the
/// parent's objects go.
class CGUISkinData : public ISkinUI, public virtual Core::ICapture {
public:
  /// Refresh priorities: 0 low (the window's own timers), 1 normal and 2
  /// high (a threaded timer delivering on the window's thread).
  static constexpr int kLowPriority = 0;

  /// timers and modelInvoker: the model's (not owned); parent may be null;
  /// log: where refused ids go (may be null).
  /// parentDictionary: where the model looks up the ids it does not hold
  /// (not owned, may be null).
  CGUISkinData(System::ITimerProvider* timers, System::IThreadInvoker* modelInvoker, CGUISkinData* parent,
               Core::IMessageLog* log, const Runtime::IConstDynamicObjectsDictionary* parentDictionary = nullptr);
  /// Unloads.
  ~CGUISkinData() override;
  CGUISkinData(const CGUISkinData&) = delete;
  CGUISkinData& operator=(const CGUISkinData&) = delete;

  // ISkinUI
  ISkinModel* GetSkinModel() override { return &mModel; }
  Core::ICapture* GetCapture() override { return this; }
  void SetWindow(GUI::IWindow* window) override { mWindow = window; }
  void AddTopLevelCell(Layout::ILayoutCell* cell) override { mTopLevelCells.emplace_back(cell); }
  void RegisterElementCell(const char* id, Layout::ILayoutCell* cell) override;
  void RegisterFont(const char* path) override;
  double GetPixelScale() const override { return mZoom; }
  int GetLevel() const override { return mParent != nullptr ? mParent->GetLevel() + 1 : 1; }
  ISkinWidgetOpenList* GetOpenList() override { return &mOpenList; }
  /// A collection item's record: a model of its own, the same timers,
  /// invoker, zoom and GUI thread, this record as parent.
  ISkinUI* CreateChild() override;
  /// A collection item built inside an opened skin: marks it opened.
  void SetOpened() override { SetOpenedState(true); }
  /// The control's begins and ends reach this record's count (and so its
  /// parent's).
  void AddChildCapture(Core::IConstCapture* capture) override { mChildCaptures.Add(capture); }
  void RemoveChildCapture(Core::IConstCapture* capture) override { mChildCaptures.Remove(capture); }
  std::size_t GetChildCaptureCount() const { return mChildCaptures.GetCount(); }

  // ICapture: nested begins and ends are counted; the events fire at the
  // first begin and the last end (and reach the parent's count).
  void BeginCapture() override;
  void EndCapture() override;
  bool IsCapturing() const override { return mCaptureDepth > 0; }
  Core::IEventProvider* GetBeginCaptureEvent() override { return &mBeginCapture; }
  Core::IEventProvider* GetEndCaptureEvent() override { return &mEndCapture; }

  CSkinModel& GetModel() { return mModel; }
  CWidgetOpenList& GetWidgetOpenList() { return mOpenList; }
  CGUISkinData* GetParent() const { return mParent; }
  GUI::IWindow* GetWindow() const { return mWindow; }
  /// The first cell the skin placed on its own (the root's), or null.
  Layout::ILayoutCell* GetRootCell() const { return mTopLevelCells.empty() ? nullptr : mTopLevelCells.front().get(); }
  std::size_t GetTopLevelCellCount() const { return mTopLevelCells.size(); }
  std::size_t GetFontCount() const { return mFonts.size(); }

  void SetGUIThreadInvoker(System::IThreadInvoker* invoker) { mGUIInvoker = invoker; }
  /// The window's invoker; a nested skin's is its parent's.
  System::IThreadInvoker* GetGUIThreadInvoker() const;
  /// Stores only; the widget switches its timers.
  void SetRefreshPriority(int priority) { mRefreshPriority = priority; }
  int GetRefreshPriority() const { return mRefreshPriority; }
  void SetZoom(double zoom) { mZoom = zoom; }
  double GetZoom() const { return mZoom; }

  /// The own flag, and the parent's opened state for a nested skin.
  bool IsOpened() const;
  /// Stores the flag; the event fires when IsOpened changed.
  void SetOpenedState(bool opened);
  Core::IEventProvider* GetOpenedChangedEvent() { return &mOpenedChanged; }

  /// Commands run when this skin closes (the nested skins it shows close
  /// with it); not owned.
  void AddCloseCommand(Core::ICommand* command) { mCloseCommands.push_back(command); }
  void RemoveCloseCommand(Core::ICommand* command);
  /// Commands run first when this skin unloads (the nested skins it shows
  /// unload before its objects go); not owned.
  void AddUnloadCommand(Core::ICommand* command) { mUnloadCommands.push_back(command); }
  void RemoveUnloadCommand(Core::ICommand* command);

  /// Runs the close commands.
  void Close();
  /// Unloads the nested skins, clears the model (its objects stop and go),
  /// then the cells, then the skin's private fonts; the record is empty and
  /// ready for the next load. The light widgets the cells placed belong to
  /// their parents: the widget clears its root after this.
  void Unload();

private:
  void OnParentOpenedChanged();
  void RunAll(const std::vector<Core::ICommand*>& commands);

  CSkinModel mModel;
  CGUISkinData* mParent;
  Core::IMessageLog* mLog;
  System::ITimerProvider* mTimers;
  System::IThreadInvoker* mModelInvoker;
  System::IThreadInvoker* mGUIInvoker = nullptr;
  int mRefreshPriority = kLowPriority;
  double mZoom = 1.0;
  std::vector<std::string> mFonts;
  std::vector<std::unique_ptr<Layout::ILayoutCell>> mTopLevelCells;
  GUI::IWindow* mWindow = nullptr;
  CWidgetOpenList mOpenList;
  int mCaptureDepth = 0;
  Core::CEventProvider mBeginCapture;
  Core::CEventProvider mEndCapture;
  // After the count it reaches; its controls are removed by the model as it
  // disconnects, before they go.
  CChildCaptureRelays mChildCaptures{*this};
  bool mOpened = false;
  Core::CEventProvider mOpenedChanged;
  Core::TCommand<CGUISkinData> mParentOpenedRelay{this, &CGUISkinData::OnParentOpenedChanged};
  std::vector<Core::ICommand*> mCloseCommands;
  std::vector<Core::ICommand*> mUnloadCommands;
};

} // namespace Wicker::AppEngine
