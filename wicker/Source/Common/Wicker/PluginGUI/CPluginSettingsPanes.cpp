/*
 * Contains the pages of the settings dialog: one for the skin and refresh rate, one for a table of
 * MIDI controller assignments that serves inputs and outputs alike. The constructors wrap the
 * edited values in CEditorParam objects, made of a getter and a setter, and CreateNativeWindow
 * later places widgets that work on those parameters. Changes thus run from widget to parameter to
 * value, and the value's changed event is what the parameters follow in return. Widgets hold plain
 * pointers to the parameters, so the destructors clear the widgets first. A "use global" value,
 * where present, switches off the controls it overrides.
 */
#include "Wicker/PluginGUI/CPluginSettingsPanes.h"

#include "Wicker/DataModel/Objects/CEnumToText.h"
#include "Wicker/DataModel/Objects/CParamValueToText.h"
#include "Wicker/DataModel/TCaptureValueWrapper.h"
#include "Wicker/GUI/Dialogs/CFileDialog.h"
#include "Wicker/Graphics/CTextDrawer.h"
#include "Wicker/PluginGUI/MidiLearnCurveNames.h"

#include <platform/gui/controls/Control.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace Wicker::Audio::Plugin {
namespace {

using DataModel::Objects::CParamInfo;

CParamInfo BooleanInfo(const char* name) {
  return CParamInfo(DataModel::Objects::kParamTypeBoolean, 0, 1, 0, name, "", "",
                    new DataModel::Objects::CEnumToText("Off;On", 0));
}

CParamInfo IntegerInfo(int min, int max, int defaultValue, const char* name) {
  return CParamInfo(DataModel::Objects::kParamTypeInteger, min, max, defaultValue, name, "", "",
                    new DataModel::Objects::CParamValueToText("%.0f", false, "{value}"));
}

/// A panel in the dialog's face colour, the content of a pane.
GUI::Widgets::CPanelWidget* MakeContent(int width, int height) {
  auto* content = new GUI::Widgets::CPanelWidget();
  content->SetBackgroundColor(platform::gui::controls::syscolor::kBtnFace);
  content->SetSize(Core::C2DSize(width, height));
  return content;
}

/// A label's text placed at its box's left (0) or right (2) edge instead of
/// its middle: beside the control it names, at the row's spacing from it.
GUI::Widgets::CTextWidget* Aligned(GUI::Widgets::CTextWidget* label, int horizontal) {
  // A null label, or one whose graphics is not a text drawer, is passed through unchanged, so
  // calls can be wrapped around Label without checks.
  if (label != nullptr)
    if (auto* drawer = dynamic_cast<Graphics::CTextDrawer*>(label->GetGraphics())) {
      Graphics::CTextOptions options = drawer->GetTextOptions();
      options.horizontalAlignment = horizontal;
      drawer->SetTextOptions(options);
    }
  return label;
}
constexpr int kLeft = 0, kRight = 2;

bool IsFile(const char* path) {
  // The overload with an error code does not throw: a path that cannot be examined simply counts
  // as no file.
  std::error_code error;
  return path != nullptr && *path != '\0' && std::filesystem::is_regular_file(path, error);
}

} // namespace

// ---- General ----

CGeneralSettingsPane::CGeneralSettingsPane(DataModel::CCaptureText* skinPath, Core::TValue<bool>* useGlobalSkin,
                                           Core::TValue<double>* refreshRate)
    : mSkinPath(skinPath), mUseGlobalSkin(useGlobalSkin), mRefreshRate(refreshRate),
      mContentPanel(MakeContent(690, 120)) {
  SetContent(mContentPanel, true);
  if (mUseGlobalSkin != nullptr) {
    // The pointer is copied to a local so that the lambdas capture the value itself and not the
    // pane.
    Core::TValue<bool>* value = mUseGlobalSkin;
    mUseGlobalParam = std::make_unique<CEditorParam>(
        BooleanInfo("Use global skin"), [value] { return value->GetValue() ? 1.0 : 0.0; },
        [value](double v) { value->SetValue(DataModel::ParamToBool(v)); });
    mUseGlobalParam->Follow(value->GetValueChangedEvent());
    value->GetValueChangedEvent()->AddListener(&mEnableCommand);
  }
  if (mRefreshRate != nullptr) {
    Core::TValue<double>* value = mRefreshRate;
    CParamInfo info(DataModel::Objects::kParamTypeReal, kMinRefreshRate, kMaxRefreshRate, 20, "Refresh Rate", "", "",
                    new DataModel::Objects::CParamValueToText("%.0f", false, "{value}"));
    mRateParam = std::make_unique<CEditorParam>(
        info, [value] { return value->GetValue(); },
        [value](double v) {
          // NaN has to be stopped here because std::clamp would hand it through: its comparisons
          // with both limits are false. Infinities are dropped too instead of becoming a limit.
          // Finite input is limited to the range.
          if (std::isfinite(v))
            value->SetValue(std::clamp(v, kMinRefreshRate, kMaxRefreshRate));
        });
    mRateParam->Follow(value->GetValueChangedEvent());
  }
  if (mSkinPath != nullptr)
    mPathBox = std::make_unique<GUI::Widgets::CTextEditBoxBase>(mSkinPath);
  // Made even without a skin path, so the destructor and UpdateEnabled can use it without a null
  // check.
  mBrowse = std::make_unique<GUI::Widgets::CButton>();
  mBrowse->GetClickedEvent()->AddListener(&mBrowseCommand);
}

CGeneralSettingsPane::~CGeneralSettingsPane() {
  mBrowse->GetClickedEvent()->RemoveListener(&mBrowseCommand);
  // The value outlives the pane, so its event must not keep a listener that is a member of it.
  if (mUseGlobalSkin != nullptr)
    mUseGlobalSkin->GetValueChangedEvent()->RemoveListener(&mEnableCommand);
  // The check box and the edit field point at mUseGlobalParam and mRateParam, which are still
  // alive here. The path box and the button go next, explicitly, instead of waiting for member
  // destruction.
  mControls.Clear();
  mPathBox.reset();
  mBrowse.reset();
}

bool CGeneralSettingsPane::CreateNativeWindow(GUI::IWidget* parent) {
  if (!CScrollablePane::CreateNativeWindow(parent))
    return false;
  GUI::IWidget* content = mContentPanel;
  // y is the top of the next row, and a row that is absent takes no space. With all three rows
  // they start at 5, 30 and 60; without the global check box the path moves up to 5 and the rate
  // to 35.
  int y = 5;
  constexpr int kX = 15;
  if (mUseGlobalParam != nullptr) {
    mControls.Check(content, mUseGlobalParam.get(), kX, y, 20, 20);
    Aligned(mControls.Label(content, "Use global skin", kX + 25, y + 2, 200, 16), kLeft);
    y += 25;
  }
  if (mSkinChoiceAllowed && mPathBox != nullptr) {
    Aligned(mControls.Label(content, "Skin file path:", kX, y + 2, 90, 16), kRight);
    mPathBox->SetPosition(Core::C2DPoint(kX + 100, y));
    mPathBox->SetSize(Core::C2DSize(500, 20));
    mPathBox->CreateNativeWindow(content);
    mPathBox->InvalidateAll();
    mBrowse->SetPosition(Core::C2DPoint(kX + 610, y - 2));
    mBrowse->SetSize(Core::C2DSize(60, 24));
    mBrowse->CreateNativeWindow(content);
    mBrowse->SetText("Browse...");
    y += 30;
  }
  if (mRateParam != nullptr) {
    Aligned(mControls.Label(content, "Output data refresh rate:", kX, y + 2, 150, 16), kRight);
    mControls.Edit(content, mRateParam.get(), kX + 155, y, 35, 20);
    Aligned(mControls.Label(content, "Hz", kX + 195, y + 2, 30, 16), kLeft);
  }
  // Sets the starting state, now that the widgets exist; a value that was already true before
  // opening raises no event to do it.
  UpdateEnabled();
  return true;
}

void CGeneralSettingsPane::UpdateEnabled() {
  // The pane's own path is editable unless the global skin is in use. Where there is no such
  // value, as in the global scope, it is always editable.
  const bool on = mUseGlobalSkin == nullptr || !mUseGlobalSkin->GetValue();
  if (mPathBox != nullptr)
    mPathBox->SetEnabled(on);
  mBrowse->SetEnabled(on);
}

void CGeneralSettingsPane::BrowseSkinFile() {
  if (mSkinPath == nullptr)
    return;
  GUI::Dialogs::IFileDialogService& dialogs = GUI::Dialogs::GetFileDialogService();
  // Pairs of description and pattern, each ended by a null character, with a further null closing
  // the list. It must be an array, since a conversion to std::string would stop at the first null.
  static constexpr char kFilter[] = "Skin Files (*.xml)\0*.xml\0\0";
  std::vector<char> file(4096, '\0');
  const char* current = mSkinPath->GetValue();
  // The dialog starts from the current path only if that file exists; otherwise the buffer stays
  // empty. Copying at most 4095 of the 4096 zeroed bytes keeps the terminator for a path that is
  // too long.
  if (IsFile(current))
    std::strncpy(file.data(), current, file.size() - 1);
  GUI::Dialogs::OPENFILENAMEA record;
  record.lStructSize = GUI::Dialogs::OPENFILENAMEA::kRecordSize;
  record.hwndOwner = GetHandle();
  record.lpstrFilter = kFilter;
  record.nFilterIndex = 1;
  record.lpstrFile = file.data();
  record.nMaxFile = static_cast<std::uint32_t>(file.size());
  record.Flags = GUI::Dialogs::ofn::kHideReadOnly;
  // Zero means cancelled or failed, and the stored path then stays as it was.
  if (dialogs.GetOpenFileName(record) == 0)
    return;
  mSkinPath->SetValue(file.data());
}

// ---- MIDI control-change tables ----

CMIDICCSettingsPane::CMIDICCSettingsPane(IConstMIDICCMessage* lastMessage,
                                         const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& params,
                                         std::vector<CMIDICCSetting*> assignments, Core::TValue<bool>* useGlobal,
                                         bool output)
    : mLastMessage(lastMessage), mParams(params), mUseGlobal(useGlobal), mOutput(output),
      mContentPanel(MakeContent(680, 100)) {
  SetContent(mContentPanel, true);
  SetHorizontalStep(5);
  SetVerticalStep(20);
  // Assignments and parameters are paired by index, and the shorter list decides: 5 assignments
  // with 3 parameters give 3 rows.
  const int rows = std::min(static_cast<int>(assignments.size()), params.GetCount());
  for (int i = 0; i < rows; ++i) {
    CRow row;
    // A working copy: no other thread reads it, so no guard.
    row.params = std::make_unique<CMIDICCSettingParams>(assignments[static_cast<std::size_t>(i)], nullptr,
                                                        &params.GetItem(i), output);
    row.learner = std::make_unique<CMIDILearner>(lastMessage, assignments[static_cast<std::size_t>(i)], false);
    // The plain pointer stays good after the row is moved into mRows, since moving a unique_ptr
    // does not move the learner. The row itself may be relocated as the vector grows, which is why
    // the setter captures its index.
    CMIDILearner* learner = row.learner.get();
    row.learn = std::make_unique<CEditorParam>(
        BooleanInfo("Learn"), [learner] { return learner->IsEnabled() ? 1.0 : 0.0; },
        [this, i](double v) { SetLearning(i, DataModel::ParamToBool(v)); });
    row.learn->Follow(learner->GetEnabledChangedEvent());
    mRows.push_back(std::move(row));
  }
  if (output)
    MakeAll(mAllAutomation, BooleanInfo("All Automation"), [](CMIDICCSettingParams& p) { return p.automation.get(); });
  MakeAll(mAllMidi, BooleanInfo("All MIDI"), [](CMIDICCSettingParams& p) { return p.midi.get(); });
  // Set before the parameter is made, because the parameter's getter reads this field. The lowest
  // channel depends on the direction, as the (1-16) and (0-16) headings show.
  mAllChannel.value = MinMIDIChannel(output);
  MakeAll(mAllChannel, IntegerInfo(MinMIDIChannel(output), 16, MinMIDIChannel(output), "All Channel"),
          [](CMIDICCSettingParams& p) { return p.channel.get(); });
  MakeAll(mAllCurve, IntegerInfo(0, kMIDICurveCount - 1, 6, "All Response"),
          [](CMIDICCSettingParams& p) { return p.curve.get(); });
  if (mUseGlobal != nullptr) {
    Core::TValue<bool>* value = mUseGlobal;
    mUseGlobalParam = std::make_unique<CEditorParam>(
        BooleanInfo("Use global setting"), [value] { return value->GetValue() ? 1.0 : 0.0; },
        [value](double v) { value->SetValue(DataModel::ParamToBool(v)); });
    mUseGlobalParam->Follow(value->GetValueChangedEvent());
    value->GetValueChangedEvent()->AddListener(&mEnableCommand);
  }
}

CMIDICCSettingsPane::~CMIDICCSettingsPane() {
  // Same rule as in the general pane: the value lives on, the listener does not.
  if (mUseGlobal != nullptr)
    mUseGlobal->GetValueChangedEvent()->RemoveListener(&mEnableCommand);
  // The table's widgets point at parameters owned by the rows, so they have to go before the rows
  // do.
  mControls.Clear();
  mRows.clear();
}

// Makes the parameter of one "All Parameters" cell; column picks the matching parameter out of a
// row. The cell keeps its own value and is not computed from the rows: entering channel 5 writes 5
// to every row, and setting one row to 7 afterwards leaves the cell at 5. The captured pointers
// refer to the pane and its member, so the parameter must not outlive the pane.
void CMIDICCSettingsPane::MakeAll(CAllParam& all, const DataModel::Objects::IConstParamInfo& info,
                                  std::function<CEditorParam*(CMIDICCSettingParams&)> column) {
  CAllParam* target = &all;
  all.param = std::make_unique<CEditorParam>(
      CParamInfo(&info), [target] { return target->value; },
      [this, target, column](double v) {
        // Stored first, so the getter already answers the new value while the rows are being
        // changed.
        target->value = v;
        for (CRow& row : mRows)
          if (CEditorParam* p = column(*row.params))
            p->SetValue(v);
      });
}

// Answers null for a null or unknown name, and for "automationEnabled" on an input pane, which has
// no such column.
DataModel::ICaptureParam* CMIDICCSettingsPane::GetAllParam(const char* name) {
  const std::pair<const char*, CAllParam*> table[] = {{"automationEnabled", mOutput ? &mAllAutomation : nullptr},
                                                      {"midiEnabled", &mAllMidi},
                                                      {"channel", &mAllChannel},
                                                      {"curve", &mAllCurve}};
  for (const auto& [n, all] : table)
    if (name != nullptr && std::strcmp(name, n) == 0)
      return all != nullptr ? all->param.get() : nullptr;
  return nullptr;
}

void CMIDICCSettingsPane::SetLearning(int row, bool on) {
  // One row learns at a time: pressing "Learn" releases the others.
  for (int i = 0; i < GetRowCount(); ++i)
    if (i != row && on)
      mRows[static_cast<std::size_t>(i)].learner->SetEnabled(false);
  mRows[static_cast<std::size_t>(row)].learner->SetEnabled(on);
}

bool CMIDICCSettingsPane::CreateNativeWindow(GUI::IWidget* parent) {
  if (!CScrollablePane::CreateNativeWindow(parent))
    return false;
  // The table comes before UpdateEnabled, which walks the widgets made here.
  BuildTable(mContentPanel);
  ShowHorizontalScrollBar(true);
  ShowVerticalScrollBar(true);
  UpdateEnabled();
  return true;
}

void CMIDICCSettingsPane::BuildTable(GUI::IWidget* content) {
  constexpr int kRowHeight = 27;
  constexpr int kLabelHeight = 16;
  // Column positions: name, (autom.), midi, channel, cc, learn, response,
  // min, max, with 10 pixels between columns.
  const int xName = 15, wName = 150;
  // Running sum of the columns. For inputs: MIDI 175, channel 225, CC 280, learn 335, response
  // 405, min 487, max 567, total width 662. Outputs have the automation column at 175 and
  // everything after it 50 further right, so they end at 712, wider than the dialog's page of 695,
  // and need the horizontal scroll bar.
  int x = xName + wName + 10;
  // -1 is only a placeholder: uses of xAutom are all behind a test of mOutput.
  const int xAutom = mOutput ? x : -1;
  if (mOutput)
    x += 50;
  const int xMidi = x;
  x += 50;
  const int xChannel = x;
  x += 55;
  const int xCC = x;
  x += 55;
  const int xLearn = x;
  x += 70;
  const int xCurve = x;
  x += 82;
  const int xMin = x;
  x += 80;
  const int xMax = x;
  const int width = xMax + 80 + 15;

  int y = 5;
  if (mUseGlobalParam != nullptr) {
    mControls.Check(content, mUseGlobalParam.get(), xName, y, 20, 20);
    Aligned(mControls.Label(content, "Use global setting", xName + 25, y + 2, 200, kLabelHeight), kLeft);
    y += 20 + 15;
  }
  // Titles bold; the channel and controller ranges below them regular.
  auto header = [&](int cx, const char* top, const char* bottom, int w) {
    mControls.Label(content, top, cx, y, w, kLabelHeight, CControlWidgets::kBold);
    if (bottom != nullptr)
      mControls.Label(content, bottom, cx, y + kLabelHeight, w, kLabelHeight,
                      bottom[0] == '(' ? CControlWidgets::kNormal : CControlWidgets::kBold);
  };
  header(xName, "Parameter Name", nullptr, wName);
  if (mOutput)
    header(xAutom, "Enable", "Autom.", 45);
  header(xMidi, "Enable", "MIDI", 45);
  header(xChannel, "Channel", mOutput ? "(1-16)" : "(0-16)", 50);
  header(xCC, "CC", "(0-127)", 50);
  header(xCurve, "Control", "Response", 72);
  header(xMin, "Control", "Min", 70);
  header(xMax, "Control", "Max", 70);
  // Adds 42: from 5 to 47, or from 40 to 82 below the global check box.
  y += 2 * kLabelHeight + 5 + 5; // the header, then an empty row

  mControls.Label(content, "All Parameters ", xName, y + 4, wName, kLabelHeight, CControlWidgets::kBoldItalic);
  if (mOutput)
    mControls.Check(content, mAllAutomation.param.get(), xAutom + 12, y + 2, 20, 20);
  mControls.Check(content, mAllMidi.param.get(), xMidi + 12, y + 2, 20, 20);
  mControls.Edit(content, mAllChannel.param.get(), xChannel, y + 2, 30, 20);
  mControls.CurveList(content, mAllCurve.param.get(), mOutput, xCurve, y + 1, 72, 22);
  // Adds 32, so the first parameter row is at 79, or at 114 with the global check box; row i lies
  // 27 * i below that.
  y += kRowHeight + 5; // and the spacer row

  for (int i = 0; i < GetRowCount(); ++i) {
    CMIDICCSettingParams& p = GetRow(i);
    // A parameter may have no name; its label is then empty, but the row keeps its place.
    const char* name = mParams.GetItem(i).GetName();
    mControls.Label(content, name != nullptr ? name : "", xName, y + 4, wName, kLabelHeight);
    if (mOutput)
      mControls.Check(content, p.automation.get(), xAutom + 12, y + 2, 20, 20);
    mControls.Check(content, p.midi.get(), xMidi + 12, y + 2, 20, 20);
    mControls.Edit(content, p.channel.get(), xChannel, y + 2, 30, 20);
    mControls.Edit(content, p.number.get(), xCC, y + 2, 30, 20);
    mControls.Check(content, GetLearn(i), xLearn, y, 60, 25, "Learn", true);
    mControls.CurveList(content, p.curve.get(), mOutput, xCurve, y + 1, 72, 22);
    mControls.Edit(content, p.min.get(), xMin, y + 2, 70, 20);
    mControls.Edit(content, p.max.get(), xMax, y + 2, 70, 20);
    y += kRowHeight;
  }
  // Only now is the height known: 3 rows starting at 79 end at 160, giving 165. The scroll ranges
  // are updated after the size because they depend on it.
  mContentPanel->SetSize(Core::C2DSize(width, y + 5));
  UpdateScrollRanges();
}

void CMIDICCSettingsPane::UpdateEnabled() {
  const bool on = mUseGlobal == nullptr || !mUseGlobal->GetValue();
  // Everything but "Use global setting" itself, and the labels.
  for (const auto& w : mControls.GetWidgets()) {
    auto* box = dynamic_cast<DataModel::GUIWidgets::CGUISysParamCheckBox*>(w.get());
    // The global check box is recognised by the parameter it controls and stays usable, or the
    // user could not switch the setting off again. The null test keeps a box without a target from
    // matching when the pane has no global parameter.
    if (box != nullptr && box->GetControl().GetTargetParam() == mUseGlobalParam.get() && mUseGlobalParam != nullptr)
      continue;
    if (dynamic_cast<GUI::Widgets::CTextWidget*>(w.get()) != nullptr)
      continue;
    w->SetEnabled(on);
  }
}

} // namespace Wicker::Audio::Plugin
