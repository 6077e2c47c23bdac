/*
 * Shows a modal window in which the user edits a processor's channel map: the number of inputs and
 * outputs, the channel each one is connected to, and the muting of unused channels. The
 * constructor builds a row for each declared input and output and connects the events; Create
 * makes the native controls and fills them from the map. The handlers write each choice to the map
 * at once, and a new count also refills the lists and lays the window out again. While lists are
 * being filled, mFilling stops their selection events from being taken for user choices. Cancel
 * does not undo the edits: only RunModal's result tells the caller to drop them.
 */
#include "Wicker/Hosting/Menu/CAudioPluginIOWindow.h"

#include <algorithm>
#include <cstdio>

#include "Wicker/GUI/CWidgetAdapter.h"
#include "Wicker/GUI/IWidget.h"
#include "Wicker/GUI/NativeWindow.h"
#include "Wicker/GUI/WindowFunctions.h"
#include "Wicker/Hosting/Menu/CSlotOperations.h"

#include <platform/gui/controls/Control.h>

namespace Wicker::Audio::PluginHost {

namespace {
constexpr int kListHeight = 20;
constexpr int kTextHeight = 16;
constexpr int kGap = 8;
constexpr int kButtonGap = 10;

// The format must take exactly one int; text beyond 63 characters is cut off.
std::string Formatted(const char* format, int value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}
} // namespace

// One declared input or output. The list's event holds a plain pointer to the chosen command, so
// the command has to live until the destructor removes it. The displayed flag records what the
// map's count asks for, and Layout reads it to decide which rows get a place.
struct CAudioPluginIOWindow::SRow {
  GUI::Widgets::CTextWidget number;
  GUI::Widgets::CDropDownList list;
  std::unique_ptr<Core::ICommand> chosen;
  bool displayed = false;
  Core::C2DPoint position;
};

// Execute receives no arguments, so each row has its own command that remembers its side and
// index.
class CAudioPluginIOWindow::CRowCommand : public Core::ICommand {
public:
  CRowCommand(CAudioPluginIOWindow& window, bool inputs, int row) : mWindow(window), mInputs(inputs), mRow(row) {}
  void Execute() override { mWindow.OnChannelChosen(mInputs, mRow); }

private:
  CAudioPluginIOWindow& mWindow;
  bool mInputs;
  int mRow;
};

// Supplies no button handler; the window learns of clicks through the clicked event it listens to.
class CAudioPluginIOWindow::CMuteBox : public GUI::Widgets::CCheckBoxBase {
public:
  GUI::IButtonEventsHandler* GetButtonEventsHandler() override { return nullptr; }
};

// The position of an entry is its value plus 1, which FillCountLists and OnCountChosen both rely
// on. With 2 declared inputs the entries are Automatic (-1), 0 Inputs, 1 Input and 2 Inputs, so
// the value 2 sits at index 3. An entry added at the front or in between would shift every choice.
std::vector<std::string> CAudioPluginIOWindow::CountEntries(bool inputs, int count, int current, int declared) {
  std::vector<std::string> entries;
  // The count in force is shown only while automatic is the chosen setting, for example "Automatic
  // (2)".
  entries.push_back(count == -1 ? Formatted("Automatic (%d)", current) : std::string("Automatic"));
  for (int k = 0; k <= declared; ++k) {
    std::string entry = Formatted(inputs ? "%d Inputs" : "%d Outputs", k);
    if (k == 1)
      entry.pop_back(); // "1 Input", "1 Output"
    entries.push_back(entry);
  }
  return entries;
}

CAudioPluginIOWindow::CAudioPluginIOWindow(DSP::CProcessorIOMap& map, Plugin::IAudioProcessor& processor,
                                           int inputChannels, int outputChannels)
    : mMap(map), mProcessor(processor), mInputChannels(std::max(0, inputChannels)),
      mOutputChannels(std::max(0, outputChannels)), mMute(std::make_unique<CMuteBox>()) {
  SetFlags(kFlagTitleBar | kFlagClose | kFlagSystemMenu);
  mContent.SetBackgroundColor(platform::gui::controls::syscolor::kBtnFace);
  mDeclaredInputs = processor.GetProcessInfo().GetInputs().GetCount();
  mDeclaredOutputs = processor.GetProcessInfo().GetOutputs().GetCount();
  for (bool inputs : {true, false}) {
    const int declared = inputs ? mDeclaredInputs : mDeclaredOutputs;
    for (int i = 0; i < declared; ++i) {
      auto row = std::make_unique<SRow>();
      // The label counts from 1, so the first row reads "01.", while the command below keeps the
      // index from 0 that the map uses.
      row->number.SetText(Formatted("%02d.", i + 1).c_str());
      row->chosen = std::make_unique<CRowCommand>(*this, inputs, i);
      row->list.GetSelectionChangedEvent()->AddListener(row->chosen.get());
      Rows(inputs).push_back(std::move(row));
    }
  }
  mInputsLabel.SetText("Audio Inputs:");
  mOutputsLabel.SetText("Audio Outputs:");
  mInputsTitle.SetText("Input Channels");
  mOutputsTitle.SetText("Output Channels");
  mInputsCount.GetSelectionChangedEvent()->AddListener(&mOnInputsCount);
  mOutputsCount.GetSelectionChangedEvent()->AddListener(&mOnOutputsCount);
  mMute->GetClickedEvent()->AddListener(&mOnMute);
  mOk.GetClickedEvent()->AddListener(&mOnOk);
  mCancel.GetClickedEvent()->AddListener(&mOnCancel);
  GetDefaultButtonManager()->AddButton(&mOk);
  GetDefaultButtonManager()->AddButton(&mCancel);
}

// The listeners are removed before the native window is destroyed, so events raised while the
// controls go no longer reach this object, and before the commands they point to are freed.
CAudioPluginIOWindow::~CAudioPluginIOWindow() {
  for (bool inputs : {true, false})
    for (auto& row : Rows(inputs))
      row->list.GetSelectionChangedEvent()->RemoveListener(row->chosen.get());
  mInputsCount.GetSelectionChangedEvent()->RemoveListener(&mOnInputsCount);
  mOutputsCount.GetSelectionChangedEvent()->RemoveListener(&mOnOutputsCount);
  mMute->GetClickedEvent()->RemoveListener(&mOnMute);
  mOk.GetClickedEvent()->RemoveListener(&mOnOk);
  mCancel.GetClickedEvent()->RemoveListener(&mOnCancel);
  GetDefaultButtonManager()->RemoveAllButtons();
  DestroyWindow();
}

// As in the other row accessors, row counts from 0 and must be below the declared count of that
// side; it is not checked.
GUI::Widgets::CDropDownList& CAudioPluginIOWindow::GetChannelList(bool inputs, int row) {
  return Rows(inputs)[static_cast<std::size_t>(row)]->list;
}

GUI::Widgets::CTextWidget& CAudioPluginIOWindow::GetRowNumber(bool inputs, int row) {
  return Rows(inputs)[static_cast<std::size_t>(row)]->number;
}

bool CAudioPluginIOWindow::IsRowDisplayed(bool inputs, int row) {
  return Rows(inputs)[static_cast<std::size_t>(row)]->displayed;
}

// The place given by the last Layout. A row that is not displayed keeps its earlier position, or
// the default one if it was never shown.
Core::C2DPoint CAudioPluginIOWindow::GetRowPosition(bool inputs, int row) {
  return Rows(inputs)[static_cast<std::size_t>(row)]->position;
}

GUI::Widgets::CCheckBoxBase& CAudioPluginIOWindow::GetMuteBox() {
  return *mMute;
}

// Stops at the first control that cannot be made and answers false; what was made until then stays
// until the window is destroyed. The lists are filled only once all the controls exist.
bool CAudioPluginIOWindow::Create(GUI::HWND owner) {
  if (!CGenericWindow::Create(owner) || !mContent.CreateChildWindow(GUI::FindWindow(GetHandle()), true, false))
    return false;
  SetContentWidget(&mContent, false);
  for (GUI::Widgets::CTextWidget* text : {&mInputsLabel, &mOutputsLabel, &mInputsTitle, &mOutputsTitle})
    if (!text->CreateNativeWindow(&mContent))
      return false;
  if (!mInputsCount.CreateNativeWindow(&mContent) || !mOutputsCount.CreateNativeWindow(&mContent))
    return false;
  for (bool inputs : {true, false})
    for (auto& row : Rows(inputs))
      if (!row->number.CreateNativeWindow(&mContent) || !row->list.CreateNativeWindow(&mContent))
        return false;
  if (!mMute->CreateNativeWindow(&mContent))
    return false;
  if (auto* button = mMute->GetButton())
    button->setText("Mute unused channels");
  mMute->SetChecked(mMap.GetMuteUnusedChannels());
  mOk.SetText("Ok");
  mCancel.SetText("Cancel");
  if (!mOk.CreateNativeWindow(&mContent) || !mCancel.CreateNativeWindow(&mContent))
    return false;
  GetDefaultButtonManager()->SetDefaultButton(&mOk);
  FillCountLists();
  // Has to follow the creation of the buttons, because the layout it ends with places them by the
  // size of the Ok button.
  UpdateRows();
  FillChannelLists();
  // Comes last because the layout has by now given the content its size, and centring depends on
  // it.
  CenterWindow(*this, owner != GUI::kNoWindow ? GUI::CWidgetAdapter::FindOrCreate(owner) : nullptr);
  return true;
}

bool CAudioPluginIOWindow::RunModal(GUI::IWidget* owner) {
  // Only OnOk sets this to true, so closing the window by its title bar answers false, also when
  // an earlier run was confirmed.
  mConfirmed = false;
  if (!Create(owner != nullptr ? owner->GetHandle() : GUI::kNoWindow))
    return false;
  CGenericWindow::RunModal(true);
  return mConfirmed;
}

void CAudioPluginIOWindow::FillCountLists() {
  mFilling = true;
  for (bool inputs : {true, false}) {
    GUI::Widgets::CDropDownList& list = GetCountList(inputs);
    // A count above the declared number selects the last entry: with 2 declared and a count of 8,
    // index 9 is clamped to 3, "2 Inputs". The map itself keeps the 8.
    const int count = inputs ? mMap.GetInputsCount() : mMap.GetOutputsCount();
    Plugin::IAudioProcessor& processor = mProcessor;
    // These are the channel counts after the processor's last Init, which may differ from the
    // declared ones.
    const int current = inputs ? processor.GetIOConfiguration().GetInputs().GetCount()
                               : processor.GetIOConfiguration().GetOutputs().GetCount();
    list.ResetContent();
    for (const std::string& entry : CountEntries(inputs, count, current, inputs ? mDeclaredInputs : mDeclaredOutputs))
      list.AddString(entry.c_str());
    // The entry index is the value minus the minimum (-1).
    list.SetSelection(std::clamp(count + 1, 0, list.GetCount() - 1));
  }
  mFilling = false;
}

// An entry's index is the mapped channel plus 1: "None" at 0 stands for -1, and "Channel 1" at 1
// stands for channel 0.
void CAudioPluginIOWindow::FillChannelLists() {
  mFilling = true;
  for (bool inputs : {true, false}) {
    const int channels = inputs ? mInputChannels : mOutputChannels;
    int index = 0;
    for (auto& row : Rows(inputs)) {
      row->list.ResetContent();
      row->list.AddString("None");
      for (int k = 1; k <= channels; ++k)
        row->list.AddString(Formatted("Channel %d", k).c_str());
      // With 2 offered channels the list has 3 entries, so a mapping to channel 5 would need index
      // 6 and falls back to "None".
      const int c = inputs ? mMap.GetInputMapping(index) : mMap.GetOutputMapping(index);
      // A mapping beyond the offered channels shows "None"; the map keeps it.
      row->list.SetSelection(c + 1 >= 0 && c + 1 < row->list.GetCount() ? c + 1 : 0);
      ++index;
    }
  }
  mFilling = false;
}

void CAudioPluginIOWindow::UpdateRows() {
  for (bool inputs : {true, false}) {
    const int n = inputs ? mMap.GetInputsCount() : mMap.GetOutputsCount();
    int index = 0;
    for (auto& row : Rows(inputs)) {
      // A count of 2 shows rows 0 and 1. Automatic (-1) and 0 both hide every row and the title,
      // so channels can be assigned only under an explicit count.
      row->displayed = index < n;
      row->number.SetVisible(row->displayed);
      row->list.SetVisible(row->displayed);
      ++index;
    }
    (inputs ? mInputsTitle : mOutputsTitle).SetVisible(n > 0);
  }
  // Runs after the flags are set, since it gives places only to the displayed rows.
  Layout();
}

// Works downwards with y as the next free line: the two count lists, the channel blocks, the mute
// box, then the buttons. The window's size comes out of this, so it has to run again whenever the
// displayed rows change.
void CAudioPluginIOWindow::Layout() {
  const int rowWidth = kNumberWidth + kListWidth + kGap;
  int y = kMargin;
  int width = kLabelWidth + kListWidth;
  for (bool inputs : {true, false}) {
    (inputs ? mInputsLabel : mOutputsLabel).SetPosition(Core::C2DPoint(kMargin, y + 2));
    (inputs ? mInputsLabel : mOutputsLabel).SetSize(Core::C2DSize(kLabelWidth, kTextHeight));
    GetCountList(inputs).SetPosition(Core::C2DPoint(kMargin + kLabelWidth, y));
    GetCountList(inputs).SetSize(Core::C2DSize(kListWidth, kListHeight));
    y += kRowHeight;
  }
  // The two channel blocks side by side; each a column of displayed rows
  // that goes on in a new column once it would pass kMaxColumnHeight.
  const int blocksTop = y + kGap;
  int x = kMargin;
  int blocksBottom = blocksTop;
  for (bool inputs : {true, false}) {
    const int n = inputs ? mMap.GetInputsCount() : mMap.GetOutputsCount();
    if (n <= 0)
      continue;
    GUI::Widgets::CTextWidget& title = inputs ? mInputsTitle : mOutputsTitle;
    title.SetPosition(Core::C2DPoint(x, blocksTop));
    title.SetSize(Core::C2DSize(rowWidth, kTextHeight));
    const int columnTop = blocksTop + kTextHeight + 4;
    int rowY = columnTop;
    int columnX = x;
    int columns = 1;
    for (auto& row : Rows(inputs)) {
      if (!row->displayed)
        continue;
      // The test is strict, so a column may fill the height exactly. If ten rows just fitted, the
      // eleventh displayed row would start the next column at the top.
      if (rowY + kRowHeight - columnTop > kMaxColumnHeight) {
        rowY = columnTop;
        columnX += rowWidth;
        ++columns;
      }
      row->position = Core::C2DPoint(columnX, rowY);
      row->number.SetPosition(Core::C2DPoint(columnX, rowY + 2));
      row->number.SetSize(Core::C2DSize(kNumberWidth, kTextHeight));
      row->list.SetPosition(Core::C2DPoint(columnX + kNumberWidth, rowY));
      row->list.SetSize(Core::C2DSize(kListWidth, kListHeight));
      rowY += kRowHeight;
      // Keeps the lowest edge of any column in either block, so a short last column does not pull
      // the mute box up over a longer one.
      blocksBottom = std::max(blocksBottom, rowY);
    }
    // The next block starts to the right of all the columns this one used; a side without rows
    // takes no space.
    x += columns * rowWidth + kGap;
  }
  // The two count lists set the least width, which is what remains when neither side has rows.
  width = std::max(width, x - kMargin);
  y = blocksBottom + kGap;
  mMute->SetPosition(Core::C2DPoint(kMargin, y));
  mMute->SetSize(Core::C2DSize(180, kTextHeight));
  y += kRowHeight + kGap;
  // The buttons are placed from the right edge: with the edge at 400 and a width of 75, Cancel
  // starts at 325 and Ok at 240, which leaves the gap of 10 between them.
  const int buttonWidth = static_cast<int>(mOk.GetSize().GetWidth());
  const int right = kMargin + width;
  mCancel.SetPosition(Core::C2DPoint(right - buttonWidth, y));
  mOk.SetPosition(Core::C2DPoint(right - 2 * buttonWidth - kButtonGap, y));
  y += static_cast<int>(mOk.GetSize().GetHeight()) + kMargin;
  // The window follows its content's size.
  mContent.SetSize(Core::C2DSize(right + kMargin, y));
}

void CAudioPluginIOWindow::OnCountChosen(bool inputs) {
  if (mFilling)
    return;
  // Index 0, Automatic, becomes -1 and index 3 becomes a count of 2.
  const int count = GetCountList(inputs).GetSelection() - 1;
  if (inputs)
    mMap.SetInputsCount(count);
  else
    mMap.SetOutputsCount(count);
  // The count lists are refilled too, because the text of the automatic entry depends on whether
  // it is chosen. The channel lists then show the mappings the map holds after the change.
  FillCountLists();
  UpdateRows();
  FillChannelLists();
}

void CAudioPluginIOWindow::OnChannelChosen(bool inputs, int row) {
  if (mFilling)
    return;
  // Index 0, "None", becomes -1, and "Channel 3" becomes channel 2.
  const int channel = GetChannelList(inputs, row).GetSelection() - 1;
  if (inputs)
    mMap.SetInputMapping(row, channel);
  else
    mMap.SetOutputMapping(row, channel);
}

void CAudioPluginIOWindow::OnMuteClicked() {
  mMap.SetMuteUnusedChannels(mMute->IsChecked());
}

void CAudioPluginIOWindow::OnOk() {
  // Set before the window goes, because RunModal returns this value once the modal run has ended.
  mConfirmed = true;
  DestroyWindow();
}

void CAudioPluginIOWindow::OnCancel() {
  mConfirmed = false;
  DestroyWindow();
}

// The same number of channels is offered for inputs and outputs. The window lives only for the
// call, and the caller's map already holds the edits when the result comes back, whether it is
// true or false.
CSlotOperations::TIOEditor DefaultAudioIOEditor() {
  return [](GUI::IWidget* owner, const std::string& title, DSP::CProcessorIOMap& map,
            Plugin::IAudioProcessor& processor, int channels) {
    CAudioPluginIOWindow window(map, processor, channels, channels);
    window.SetTitle(title.c_str());
    return window.RunModal(owner);
  };
}

} // namespace Wicker::Audio::PluginHost
