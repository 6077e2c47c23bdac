#pragma once
// The pages of the plug-in settings dialog: "General" (the skin choice and
// the output data refresh rate) and the MIDI control-change tables
// "Control Input" and "Control Output". Each edits working copies its
// opener owns; nothing reaches the plug-in before the dialog's "Ok".

#include "Wicker/Core/TValue.h"
#include "Wicker/DataModel/CCaptureText.h"
#include "Wicker/GUI/Widgets/CButton.h"
#include "Wicker/GUI/Widgets/CPanelWidget.h"
#include "Wicker/GUI/Widgets/CScrollablePane.h"
#include "Wicker/GUI/Widgets/CTextEditBoxBase.h"
#include "Wicker/PluginGUI/CMIDILearner.h"
#include "Wicker/PluginGUI/ControlSettingsParams.h"
#include "Wicker/PluginGUI/ControlSettingsWidgets.h"

#include <functional>
#include <memory>
#include <vector>

namespace Wicker::Audio::Plugin {

inline constexpr double kMinRefreshRate = 1.0;
inline constexpr double kMaxRefreshRate = 500.0;

/// Window's thread only. The rows exist only where the scope gives their
/// value: "Use global skin" (current preset scope), "Skin file path:" (skin
/// choice allowed), "Output data refresh rate:" (global scope). Every value
/// given outlives the pane.
class CGeneralSettingsPane : public GUI::Widgets::CScrollablePane {
public:
  CGeneralSettingsPane(DataModel::CCaptureText* skinPath, Core::TValue<bool>* useGlobalSkin,
                       Core::TValue<double>* refreshRate);
  ~CGeneralSettingsPane() override;

  void SetSkinChoiceAllowed(bool allowed) { mSkinChoiceAllowed = allowed; }
  bool IsSkinChoiceAllowed() const { return mSkinChoiceAllowed; }
  bool HasRefreshRate() const { return mRefreshRate != nullptr; }
  /// Builds the rows once the pane's window exists.
  bool CreateNativeWindow(GUI::IWidget* parent) override;

  /// "Browse...": a file dialog for "*.xml" starting at the typed path when
  /// it names a file; a chosen file replaces the path, a cancel nothing.
  void BrowseSkinFile();
  /// The rate as the pane's parameter (held to 1 .. 500 Hz); null without.
  DataModel::ICaptureParam* GetRefreshRateParam() const { return mRateParam.get(); }
  DataModel::ICaptureParam* GetUseGlobalSkinParam() const { return mUseGlobalParam.get(); }
  GUI::Widgets::CTextEditBoxBase* GetSkinPathBox() const { return mPathBox.get(); }
  GUI::Widgets::CButton* GetBrowseButton() const { return mBrowse.get(); }

private:
  /// Ticking "Use global skin" greys the path and "Browse...".
  void UpdateEnabled();

  DataModel::CCaptureText* mSkinPath;
  Core::TValue<bool>* mUseGlobalSkin;
  Core::TValue<double>* mRefreshRate;
  bool mSkinChoiceAllowed = true;
  std::unique_ptr<CEditorParam> mUseGlobalParam, mRateParam;
  GUI::Widgets::CPanelWidget* mContentPanel;
  CControlWidgets mControls;
  std::unique_ptr<GUI::Widgets::CTextEditBoxBase> mPathBox;
  std::unique_ptr<GUI::Widgets::CButton> mBrowse;
  Core::TCommand<CGeneralSettingsPane> mBrowseCommand{this, &CGeneralSettingsPane::BrowseSkinFile};
  Core::TCommand<CGeneralSettingsPane> mEnableCommand{this, &CGeneralSettingsPane::UpdateEnabled};
};

/// One table row per parameter (the smaller of the two counts): its MIDI
/// assignment with "Learn", above it "All Parameters " setting a column
/// for every row at once (not showing the rows' values) and, in the current
/// preset scope, "Use global setting", which greys the whole table. Only
/// one row learns at a time; the last message is a timer proxy on the
/// editor's thread. Inputs accept channel 0, outputs 1 .. 16 and have the
/// extra "Enable"/"Autom." column.
class CMIDICCSettingsPane : public GUI::Widgets::CScrollablePane {
public:
  CMIDICCSettingsPane(IConstMIDICCMessage* lastMessage,
                      const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& params,
                      std::vector<CMIDICCSetting*> assignments, Core::TValue<bool>* useGlobal, bool output);
  ~CMIDICCSettingsPane() override;

  bool IsOutput() const { return mOutput; }
  int GetRowCount() const { return static_cast<int>(mRows.size()); }
  /// 12 on the output pane, 11 on the input pane.
  int GetColumnCount() const { return mOutput ? 12 : 11; }
  bool CreateNativeWindow(GUI::IWidget* parent) override;

  /// Row i's assignment as parameters, and its "Learn".
  CMIDICCSettingParams& GetRow(int i) { return *mRows[static_cast<std::size_t>(i)].params; }
  DataModel::ICaptureParam* GetLearn(int i) { return mRows[static_cast<std::size_t>(i)].learn.get(); }
  /// The "All Parameters " controls: "automationEnabled" (outputs),
  /// "midiEnabled", "channel", "curve"; null for others.
  DataModel::ICaptureParam* GetAllParam(const char* name);
  DataModel::ICaptureParam* GetUseGlobalParam() const { return mUseGlobalParam.get(); }
  const CControlWidgets& GetControls() const { return mControls; }

private:
  struct CRow {
    std::unique_ptr<CMIDICCSettingParams> params;
    std::unique_ptr<CMIDILearner> learner;
    std::unique_ptr<CEditorParam> learn;
  };
  struct CAllParam {
    explicit CAllParam(double initial) : value(initial) {}
    double value;
    std::unique_ptr<CEditorParam> param;
  };
  void SetLearning(int row, bool on);
  /// An "All Parameters " control: its own value, written into the column
  /// of every row when it changes (adding the rows changes nothing).
  void MakeAll(CAllParam& all, const DataModel::Objects::IConstParamInfo& info,
               std::function<CEditorParam*(CMIDICCSettingParams&)> column);
  void UpdateEnabled();
  void BuildTable(GUI::IWidget* parent);

  IConstMIDICCMessage* mLastMessage;
  const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& mParams;
  Core::TValue<bool>* mUseGlobal;
  bool mOutput;
  std::vector<CRow> mRows;
  CAllParam mAllAutomation{0}, mAllMidi{0}, mAllChannel{0}, mAllCurve{6};
  std::unique_ptr<CEditorParam> mUseGlobalParam;
  GUI::Widgets::CPanelWidget* mContentPanel;
  CControlWidgets mControls;
  Core::TCommand<CMIDICCSettingsPane> mEnableCommand{this, &CMIDICCSettingsPane::UpdateEnabled};
};

} // namespace Wicker::Audio::Plugin
