#pragma once
// The plug-in's settings dialog: a modal window with the tabs "General",
// "Control Input" and "Control Output" (each only when it has something to
// edit) and the buttons "Ok" and "Cancel". It edits working copies; its
// opener applies them when RunModal answers true.

#include "Wicker/GUI/CWindow.h"
#include "Wicker/GUI/Widgets/CButton.h"
#include "Wicker/GUI/Widgets/CPanelWidget.h"
#include "Wicker/GUI/Widgets/CTabWidget.h"
#include "Wicker/PluginGUI/CPluginSettingsPanes.h"
#include "Wicker/Serialization/ISerializable.h"

#include <functional>
#include <memory>
#include <vector>

namespace Wicker::Audio::Plugin {

/// The empty list of parameters (a plug-in without outputs, say).
class CNoParamInfos : public Containers::IConstVector<DataModel::Objects::IConstParamInfo> {
public:
  int GetCount() const override { return 0; }
  const DataModel::Objects::IConstParamInfo& GetItem(int) const override { return mInfo; }

private:
  DataModel::Objects::CParamInfo mInfo;
};

/// What one opening edits; every pointer outlives the dialog. The refresh
/// rate only in the global scope, the three use-global values only in the
/// current preset scope (null otherwise).
struct SPluginSettingsValues {
  IConstMIDICCMessage* lastMessage = nullptr;
  DataModel::CCaptureText* skinPath = nullptr;
  const Containers::IConstVector<DataModel::Objects::IConstParamInfo>* inputParams = nullptr;
  std::vector<CMIDICCSetting*> inputSettings;
  const Containers::IConstVector<DataModel::Objects::IConstParamInfo>* outputParams = nullptr;
  std::vector<CMIDICCSetting*> outputSettings;
  Core::TValue<double>* refreshRate = nullptr;
  Core::TValue<bool>* useGlobalSkin = nullptr;
  Core::TValue<bool>* inputsUseGlobal = nullptr;
  Core::TValue<bool>* outputsUseGlobal = nullptr;
};

/// Window's thread only. Lives on its opener's stack for one opening. Its
/// state ("v" 0, "tab" the selected tab) is what the opener keeps between
/// openings, one per scope.
class CPluginSettingsDialog : public GUI::CGenericWindow, public virtual Serialization::ISerializable {
public:
  static constexpr int kPageWidth = 695, kPageHeight = 510;
  static constexpr int kTabWidth = 710, kTabHeight = 540;
  /// Runs instead of the modal loop when set (tests press the buttons in
  /// it); returns the previous one.
  using TModalHook = std::function<void(CPluginSettingsDialog&)>;
  static TModalHook SetModalHook(TModalHook hook);

  explicit CPluginSettingsDialog(const SPluginSettingsValues& values);
  ~CPluginSettingsDialog() override;

  void SetSkinChoiceAllowed(bool allowed) { mGeneral.SetSkinChoiceAllowed(allowed); }
  /// "General" exists with a refresh rate or with skin choice.
  bool HasGeneralTab() const { return mGeneral.HasRefreshRate() || mGeneral.IsSkinChoiceAllowed(); }
  /// The contents (tabs, panes, buttons); false when the window cannot be
  /// made. Hidden until shown.
  bool Create(GUI::HWND owner) override;
  /// A page index: 0 "General", 1 "Control Input", 2 "Control Output";
  /// without a "General" tab the index above 0 moves one down. Negative
  /// indices do nothing.
  void SelectTab(int index);
  /// The modal loop (the owner disabled) until the window goes; true only
  /// after "Ok".
  bool RunModal();
  using CGenericWindow::RunModal;

  bool Serialize(Serialization::IWriteDataStream* stream) const override;
  /// Both entries read: the tab selected as stored (no correction).
  bool DeSerialize(Serialization::IReadDataStream* stream) override;

  GUI::Widgets::CTabWidget& GetTabs() { return mTabs; }
  GUI::Widgets::CButton& GetOkButton() { return mOk; }
  GUI::Widgets::CButton& GetCancelButton() { return mCancel; }
  CGeneralSettingsPane& GetGeneralPane() { return mGeneral; }
  CMIDICCSettingsPane& GetInputPane() { return mInputs; }
  CMIDICCSettingsPane& GetOutputPane() { return mOutputs; }
  /// The tab titles in their order.
  const std::vector<std::string>& GetTabTitles() const { return mTitles; }

private:
  void OnOk();
  void OnCancel();

  SPluginSettingsValues mValues;
  GUI::Widgets::CPanelWidget mContent;
  GUI::Widgets::CTabWidget mTabs;
  CGeneralSettingsPane mGeneral;
  CMIDICCSettingsPane mInputs;
  CMIDICCSettingsPane mOutputs;
  GUI::Widgets::CButton mOk;
  GUI::Widgets::CButton mCancel;
  Core::TCommand<CPluginSettingsDialog> mOkCommand{this, &CPluginSettingsDialog::OnOk};
  Core::TCommand<CPluginSettingsDialog> mCancelCommand{this, &CPluginSettingsDialog::OnCancel};
  bool mListening = false;
  bool mResult = false;
  std::vector<std::string> mTitles;
  /// Stored before the window exists, applied when it does.
  mutable int mSelected = 0;
};

} // namespace Wicker::Audio::Plugin
