#pragma once
// "MIDI & Automation Settings": the small modeless window in which the user
// edits one control's MIDI assignment (and, for an output, its host
// automation), with its own MIDI learn.

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/GUI/CWindow.h"
#include "Wicker/GUI/Widgets/CPanelWidget.h"
#include "Wicker/PluginGUI/CMIDILearner.h"
#include "Wicker/PluginGUI/ControlSettingsParams.h"
#include "Wicker/PluginGUI/ControlSettingsWidgets.h"

#include <memory>
#include <string>

namespace Wicker::Audio::Plugin {

/// Window's thread only. The object lives as long as the control's menu
/// command; its native window is made when first shown, destroyed when the
/// user closes it and made again the next time. The parameters stay with
/// the object, so edits go straight into the assignment and outside
/// changes show at once. Learning lasts until "Learn" is released or the
/// window is destroyed.
class CGUIControlSetupDialog : public GUI::CGenericWindow {
public:
  CGUIControlSetupDialog(CMIDICCSetting* setting, IConstMIDICCMessage* source,
                         const DataModel::Objects::IConstParamInfo* control, Core::ICapture* capture,
                         bool automationAllowed, IMIDICCSettingsGuard* guard = nullptr);
  ~CGUIControlSetupDialog() override;
  CGUIControlSetupDialog(const CGUIControlSetupDialog&) = delete;
  CGUIControlSetupDialog& operator=(const CGUIControlSetupDialog&) = delete;

  /// '"' + the control's name + '"' + " - MIDI & Automation Settings".
  static std::string TitleOf(const DataModel::Objects::IConstParamInfo* control);

  /// Makes the window over owner with its title and controls, keeping the
  /// visibility set before (the caller moves and shows it).
  bool Create(GUI::HWND owner) override;
  /// Fired when one of the window's controls begins an edit.
  Core::IEventProvider* GetChangedEvent() { return &mChanged; }
  /// The window's parameters by name (those of CMIDICCSettingParams, and
  /// "learn", the window's learner as a switch); null for others.
  DataModel::ICaptureParam* GetParam(const char* name);
  CMIDILearner& GetLearner() { return mLearner; }
  bool IsAutomationAllowed() const { return mAutomationAllowed; }
  const CControlWidgets& GetControls() const { return mControls; }

private:
  void BuildControls(GUI::IWidget* parent);
  /// On the window's destruction: learning stops, the controls are let go.
  void RemoveControls();
  void OnBeginEdit();
  void OnEndEdit();
  void Watch(CEditorParam* param);

  const DataModel::Objects::IConstParamInfo* mControl;
  Core::ICapture* mCapture;
  bool mAutomationAllowed;
  CMIDILearner mLearner;
  CMIDICCSettingParams mParams;
  std::unique_ptr<CEditorParam> mLearn;
  std::unique_ptr<GUI::Widgets::CPanelWidget> mContent;
  CControlWidgets mControls;
  std::vector<CEditorParam*> mWatched;
  Core::CEventProvider mChanged;
  Core::TCommand<CGUIControlSetupDialog> mBeginCommand{this, &CGUIControlSetupDialog::OnBeginEdit};
  Core::TCommand<CGUIControlSetupDialog> mEndCommand{this, &CGUIControlSetupDialog::OnEndEdit};
  Core::TCommand<CGUIControlSetupDialog> mDestroyedCommand{this, &CGUIControlSetupDialog::RemoveControls};
  bool mDestroyListening = false;
};

} // namespace Wicker::Audio::Plugin
