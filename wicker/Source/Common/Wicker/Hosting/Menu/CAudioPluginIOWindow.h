#pragma once
// The modal dialog in which the user wires a hosted plug-in to its slot:
// how many inputs and outputs it is given ("Automatic" or a fixed count),
// which slot channel feeds each plug-in input and which slot channel each
// output goes to, and whether slot channels without a plug-in output are
// muted. It edits a channel map in place; the caller applies it only when
// the dialog was confirmed.
#include "Wicker/Core/TCommand.h"
#include "Wicker/GUI/CWindow.h"
#include "Wicker/GUI/Widgets/CButton.h"
#include "Wicker/GUI/Widgets/CCheckBoxBase.h"
#include "Wicker/GUI/Widgets/CDropDownList.h"
#include "Wicker/GUI/Widgets/CPanelWidget.h"
#include "Wicker/GUI/Widgets/CTextWidget.h"
#include "Wicker/Hosting/CProcessorIOMap.h"
#include "Wicker/Hosting/IAudioProcessor.h"

#include <memory>
#include <string>
#include <vector>

namespace Wicker::Audio::PluginHost {

/// Window's thread only. Every choice goes into the map at once.
class CAudioPluginIOWindow : public GUI::CGenericWindow {
public:
  static constexpr int kMargin = 10;
  static constexpr int kLabelWidth = 120;
  static constexpr int kListWidth = 130;
  static constexpr int kRowHeight = 24;
  static constexpr int kNumberWidth = 30;
  /// A channel column is at most this high; more rows go on in a new column.
  static constexpr int kMaxColumnHeight = 420;

  /// map and processor are not owned and outlive the dialog. The count
  /// lists offer 0 to the processor's declared inputs (outputs); the
  /// channel lists the slot's inputChannels (outputChannels).
  CAudioPluginIOWindow(DSP::CProcessorIOMap& map, Plugin::IAudioProcessor& processor, int inputChannels,
                       int outputChannels);
  ~CAudioPluginIOWindow() override;

  /// Makes the window over owner with every control filled, centred over it.
  bool Create(GUI::HWND owner) override;
  /// Create over the widget's window (or none) and the modal loop with the
  /// owner disabled; true when "Ok" closed it.
  bool RunModal(GUI::IWidget* owner);
  using CGenericWindow::RunModal;

  /// The texts a count list offers: "Automatic (%d)" with current while
  /// the count is -1, else "Automatic"; then the counts 0 to declared
  /// ("%d Inputs", the count 1 singular).
  static std::vector<std::string> CountEntries(bool inputs, int count, int current, int declared);

  GUI::Widgets::CDropDownList& GetCountList(bool inputs) { return inputs ? mInputsCount : mOutputsCount; }
  GUI::Widgets::CDropDownList& GetChannelList(bool inputs, int row);
  GUI::Widgets::CTextWidget& GetRowNumber(bool inputs, int row);
  int GetRowCount(bool inputs) { return static_cast<int>(Rows(inputs).size()); }
  GUI::Widgets::CCheckBoxBase& GetMuteBox();
  GUI::Widgets::CButton& GetOkButton() { return mOk; }
  GUI::Widgets::CButton& GetCancelButton() { return mCancel; }
  /// The row's place in the dialog while it is displayed.
  bool IsRowDisplayed(bool inputs, int row);
  Core::C2DPoint GetRowPosition(bool inputs, int row);
  bool IsConfirmed() const { return mConfirmed; }

  /// What choosing an entry does (the lists' selection events run these).
  void OnCountChosen(bool inputs);
  void OnChannelChosen(bool inputs, int row);
  void OnMuteClicked();

private:
  struct SRow;
  class CRowCommand;
  class CMuteBox;
  std::vector<std::unique_ptr<SRow>>& Rows(bool inputs) { return inputs ? mInputRows : mOutputRows; }
  void FillCountLists();
  void FillChannelLists();
  void UpdateRows();
  void Layout();
  void OnOk();
  void OnCancel();
  void OnInputsCount() { OnCountChosen(true); }
  void OnOutputsCount() { OnCountChosen(false); }

  DSP::CProcessorIOMap& mMap;
  Plugin::IAudioProcessor& mProcessor;
  int mInputChannels;
  int mOutputChannels;
  int mDeclaredInputs;
  int mDeclaredOutputs;
  bool mConfirmed = false;
  bool mFilling = false;

  GUI::Widgets::CPanelWidget mContent;
  GUI::Widgets::CTextWidget mInputsLabel, mOutputsLabel, mInputsTitle, mOutputsTitle;
  GUI::Widgets::CDropDownList mInputsCount, mOutputsCount;
  std::vector<std::unique_ptr<SRow>> mInputRows, mOutputRows;
  std::unique_ptr<CMuteBox> mMute;
  GUI::Widgets::CButton mOk, mCancel;
  Core::TCommand<CAudioPluginIOWindow> mOnInputsCount{this, &CAudioPluginIOWindow::OnInputsCount};
  Core::TCommand<CAudioPluginIOWindow> mOnOutputsCount{this, &CAudioPluginIOWindow::OnOutputsCount};
  Core::TCommand<CAudioPluginIOWindow> mOnMute{this, &CAudioPluginIOWindow::OnMuteClicked};
  Core::TCommand<CAudioPluginIOWindow> mOnOk{this, &CAudioPluginIOWindow::OnOk};
  Core::TCommand<CAudioPluginIOWindow> mOnCancel{this, &CAudioPluginIOWindow::OnCancel};
  bool mListening = false;
};

} // namespace Wicker::Audio::PluginHost
