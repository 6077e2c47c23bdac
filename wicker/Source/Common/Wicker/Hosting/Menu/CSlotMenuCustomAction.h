#pragma once
// The load-plug-in action as a skin's custom action that opens the slot's
// menu when the skin runs it.
#include "Wicker/Core/C2DPoint.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/Hosting/CLoadAudioPluginCustomAction.h"
#include "Wicker/Hosting/Menu/CSlotLoadSave.h"

#include <optional>

namespace Wicker::GUI {
class IWidget;
}

namespace Wicker::Audio::PluginHost {

/// Execute opens the slot's menu (CSlotMenu) over the slot's widget: the
/// one given, else the model's "wickerUI.widget" found at Connect; without
/// a widget it does nothing. From Connect to Release the slot follows that
/// widget's owner-window-changed, created and destroyed events (a skin's
/// right click that runs the action thus opens the menu of a slot whose
/// editor window comes and goes with the skin's window).
class CSlotMenuCustomAction : public CLoadAudioPluginCustomAction {
public:
  /// windows: makes the editor window; widget: the slot's widget (both not
  /// owned, may be null).
  /// loadSave: the slot's load/save companions (owned; null: none),
  /// connected and released with the slot; Connect is true only when they
  /// connected too.
  CSlotMenuCustomAction(std::unique_ptr<CLoadAudioPluginAction> action, IPluginEditorWindowFactory* windows,
                        GUI::IWidget* widget, std::unique_ptr<CSlotLoadSave> loadSave = nullptr)
      : CLoadAudioPluginCustomAction(std::move(action), windows), mGiven(widget), mLoadSave(std::move(loadSave)) {}
  bool Connect(AppEngine::IAppModelConnect& model) override;
  void Release() override;
  /// Opens the menu at the point last set, else at the widget's top-left on
  /// the screen.
  void Execute() override;
  /// Where the next menu opens (screen), e.g. the click that runs it.
  void SetMenuPoint(Core::C2DPoint point) { mPoint = point; }
  ~CSlotMenuCustomAction() override { Unsubscribe(); }
  CSlotLoadSave* GetLoadSave() { return mLoadSave.get(); }

private:
  void Subscribe(GUI::IWidget* widget);
  void Unsubscribe();
  void OnOwnerChanged() { GetAction().OnWidgetOwnerChanged(); }
  void OnCreated() { GetAction().OnWidgetCreated(); }
  void OnDestroyed() { GetAction().OnWidgetDestroyed(); }

  GUI::IWidget* mGiven;
  GUI::IWidget* mFound = nullptr;
  // The widget whose events the slot follows now.
  GUI::IWidget* mSubscribed = nullptr;
  std::optional<Core::C2DPoint> mPoint;
  std::unique_ptr<CSlotLoadSave> mLoadSave;
  Core::TCommand<CSlotMenuCustomAction> mOnOwnerChanged{this, &CSlotMenuCustomAction::OnOwnerChanged};
  Core::TCommand<CSlotMenuCustomAction> mOnCreated{this, &CSlotMenuCustomAction::OnCreated};
  Core::TCommand<CSlotMenuCustomAction> mOnDestroyed{this, &CSlotMenuCustomAction::OnDestroyed};
};

/// Registered by an editor under "load_plugin_action" in place of the
/// action without menu.
class CSlotMenuCustomActionFactory : public AppEngine::ICustomActionFactory {
public:
  /// skinEditors: the editors of plug-ins without one of their own (not
  /// owned, may be null).
  CSlotMenuCustomActionFactory(Core::ILock* lock, Core::ICommand* change, IPluginEditorWindowFactory* windows = nullptr,
                               GUI::IWidget* widget = nullptr, IHostedSkinEditorFactory* skinEditors = nullptr)
      : mFactory(lock, change, skinEditors), mWindows(windows), mWidget(widget) {}
  Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override {
    Core::IMessageLog* previous = mLog;
    mLog = log;
    return previous;
  }
  AppEngine::ICustomAction* CreateAction(const Containers::IConstNamedAttributes& attributes) override;
  /// The slot's relative load/save folders read against folder.
  AppEngine::ICustomAction* CreateActionIn(const Containers::IConstNamedAttributes& attributes,
                                           const std::string& folder) override;

private:
  CLoadAudioPluginActionFactory mFactory;
  IPluginEditorWindowFactory* mWindows;
  GUI::IWidget* mWidget;
  Core::IMessageLog* mLog = nullptr;
};

} // namespace Wicker::Audio::PluginHost
