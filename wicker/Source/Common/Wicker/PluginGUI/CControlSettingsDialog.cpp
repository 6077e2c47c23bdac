/*
 * Lets the user edit one MIDI assignment through parameter objects that are bound to widgets. The
 * constructor makes the parameters and the learner, Create makes the native window and its panel,
 * and BuildControls lays out the widgets and watches each parameter behind them. Watched
 * parameters report the start and end of an edit, which is passed on to the capture object. When
 * the window is destroyed, RemoveControls undoes the watching while the parameters stay, so Create
 * can run again on the same object.
 */
#include "Wicker/PluginGUI/CControlSettingsDialog.h"

#include "Wicker/DataModel/Objects/CEnumToText.h"
#include "Wicker/DataModel/TCaptureValueWrapper.h"
#include "Wicker/GUI/NativeWindow.h"

#include <platform/gui/controls/Control.h>

#include <cstring>

namespace Wicker::Audio::Plugin {
namespace {

constexpr int kMargin = 10;
constexpr int kColumnSpacing = 10;
constexpr int kRowSpacing = 5;
constexpr int kTitleWidth = 50;
constexpr int kSubTitleWidth = 60;
constexpr int kRowHeight = 25;
// The x of the control column, right of both label columns: 10 + 50 + 10 + 60 + 10 = 140.
constexpr int kControlX = kMargin + kTitleWidth + kColumnSpacing + kSubTitleWidth + kColumnSpacing;
// 72 is the width of the widest control, the curve list, so the panel is 140 + 72 + 10 = 222 wide.
constexpr int kWidth = kControlX + 72 + kMargin;

} // namespace

CGUIControlSetupDialog::CGUIControlSetupDialog(CMIDICCSetting* setting, IConstMIDICCMessage* source,
                                               const DataModel::Objects::IConstParamInfo* control,
                                               Core::ICapture* capture, bool automationAllowed,
                                               IMIDICCSettingsGuard* guard)
    : mControl(control), mCapture(capture), mAutomationAllowed(automationAllowed),
      mLearner(source, setting, false, guard), mParams(setting, guard, control, automationAllowed) {
  SetFlags(kFlagTitleBar | kFlagClose | kFlagSystemMenu);
  // Learning is not part of the assignment, so its switch gets a description made here instead of
  // coming from mParams.
  DataModel::Objects::CParamInfo learn(DataModel::Objects::kParamTypeBoolean, 0, 1, 0, "Learn", "", "",
                                       new DataModel::Objects::CEnumToText("Off;On", 0));
  // The switch keeps no state of its own: it reads the learner and writes to it, so the two cannot
  // disagree.
  mLearn = std::make_unique<CEditorParam>(
      learn, [this] { return mLearner.IsEnabled() ? 1.0 : 0.0; },
      [this](double v) { mLearner.SetEnabled(DataModel::ParamToBool(v)); });
  // The learner can also change without the button, for instance when RemoveControls stops it, so
  // the switch follows the learner's event.
  mLearn->Follow(mLearner.GetEnabledChangedEvent());
}

// The listener is removed first, so that destroying the window does not call back into an object
// being torn down. RemoveControls is then called directly, which also covers a window that was
// never made or is already gone.
CGUIControlSetupDialog::~CGUIControlSetupDialog() {
  if (mDestroyListening)
    GetDestroyedEvent()->RemoveListener(&mDestroyedCommand);
  DestroyWindow();
  RemoveControls();
  mControls.Clear();
}

// A null control or a null name gives an empty pair of quotes before the fixed text.
std::string CGUIControlSetupDialog::TitleOf(const DataModel::Objects::IConstParamInfo* control) {
  const char* name = control != nullptr && control->GetName() != nullptr ? control->GetName() : "";
  return std::string("\"") + name + "\" - MIDI & Automation Settings";
}

DataModel::ICaptureParam* CGUIControlSetupDialog::GetParam(const char* name) {
  if (name != nullptr && std::strcmp(name, "learn") == 0)
    return mLearn.get();
  // Where automation is not allowed its parameter is hidden from callers, just as BuildControls
  // leaves out its row.
  if (name != nullptr && std::strcmp(name, "automationEnabled") == 0 && !mAutomationAllowed)
    return nullptr;
  return mParams.Find(name);
}

bool CGUIControlSetupDialog::Create(GUI::HWND owner) {
  if (!CGenericWindow::Create(owner))
    return false;
  // Create may run many times on one object, but the listener must be added only once, or one
  // destruction would call RemoveControls repeatedly.
  if (!mDestroyListening) {
    GetDestroyedEvent()->AddListener(&mDestroyedCommand);
    mDestroyListening = true;
  }
  SetTitle(TitleOf(mControl).c_str());
  // The controls of an earlier window went with it; new ones for this one.
  mControls.Clear();
  auto content = std::make_unique<GUI::Widgets::CPanelWidget>();
  content->SetBackgroundColor(platform::gui::controls::syscolor::kBtnFace);
  // The ten fixed rows are seven with controls, two blank ones after "Learn" and one at the
  // bottom. The height is then 20 + 10 * 25 + 9 * 5 = 315, or 345 with the automation row. A row
  // added in BuildControls must be counted here too.
  const int rows = (mAutomationAllowed ? 1 : 0) + 10;
  content->SetSize(Core::C2DSize(kWidth, 2 * kMargin + rows * kRowHeight + (rows - 1) * kRowSpacing));
  if (!content->CreateChildWindow(GUI::FindWindow(GetHandle()), true, false))
    return false;
  // The window is pointed at the new panel before mContent releases the one from an earlier
  // window.
  SetContentWidget(content.get(), false);
  mContent = std::move(content);
  BuildControls(mContent.get());
  SetSize(mContent->GetSize());
  return true;
}

void CGUIControlSetupDialog::BuildControls(GUI::IWidget* parent) {
  int y = kMargin;
  // Captures y by reference, so the labels land on whichever row is current when it is called.
  auto labels = [&](const char* title, const char* subTitle) {
    mControls.Label(parent, title, kMargin, y + 4, kTitleWidth, 16, CControlWidgets::kBold);
    mControls.Label(parent, subTitle, kMargin + kTitleWidth + kColumnSpacing, y + 4, kSubTitleWidth, 16);
  };
  // Moves down by 25 + 5 = 30: the rows start at y = 10, 40, 70 and so on.
  auto next = [&] { y += kRowHeight + kRowSpacing; };
  if (mAutomationAllowed) {
    labels("Enable", "Autom.");
    mControls.Check(parent, mParams.automation.get(), kControlX, y + 2, 20, 20);
    Watch(mParams.automation.get());
    next();
  }
  labels("Enable", "MIDI");
  mControls.Check(parent, mParams.midi.get(), kControlX, y + 2, 20, 20);
  Watch(mParams.midi.get());
  next();
  labels("Channel", mAutomationAllowed ? "(1-16)" : "(0-16)");
  mControls.Edit(parent, mParams.channel.get(), kControlX, y + 2, 40, 20);
  Watch(mParams.channel.get());
  next();
  labels("CC", "(0-127)");
  mControls.Edit(parent, mParams.number.get(), kControlX, y + 2, 40, 20);
  Watch(mParams.number.get());
  next();
  // This row has no labels, because the button carries its own caption.
  mControls.Check(parent, mLearn.get(), kControlX, y, 60, 25, "Learn", true);
  Watch(mLearn.get());
  next();
  // The two further steps leave two blank rows between learning and the response settings.
  next();
  next();
  labels("Control", "Response");
  mControls.CurveList(parent, mParams.curve.get(), mAutomationAllowed, kControlX, y + 1, 72, 22);
  Watch(mParams.curve.get());
  next();
  labels("Control", "Min");
  mControls.Edit(parent, mParams.min.get(), kControlX, y + 2, 70, 20);
  Watch(mParams.min.get());
  next();
  labels("Control", "Max");
  mControls.Edit(parent, mParams.max.get(), kControlX, y + 2, 70, 20);
  Watch(mParams.max.get());
}

// The parameters outlive the window, so each one is recorded for RemoveControls to unhook;
// otherwise every new window would add its listeners again.
void CGUIControlSetupDialog::Watch(CEditorParam* param) {
  param->GetBeginCaptureEvent()->AddListener(&mBeginCommand);
  param->GetEndCaptureEvent()->AddListener(&mEndCommand);
  mWatched.push_back(param);
}

// May run twice, from the destroyed event and from the destructor: the second run finds mWatched
// empty. The widgets stay in mControls until Create or the destructor clears them.
void CGUIControlSetupDialog::RemoveControls() {
  mLearner.SetEnabled(false);
  for (CEditorParam* param : mWatched) {
    param->GetBeginCaptureEvent()->RemoveListener(&mBeginCommand);
    param->GetEndCaptureEvent()->RemoveListener(&mEndCommand);
  }
  mWatched.clear();
}

// The capture, if there is one, is opened before listeners hear of the edit. They are told once at
// its start and not again at its end.
void CGUIControlSetupDialog::OnBeginEdit() {
  if (mCapture != nullptr)
    mCapture->BeginCapture();
  mChanged.Notify();
}

// Closes the capture opened in OnBeginEdit, so the two events must come in pairs.
void CGUIControlSetupDialog::OnEndEdit() {
  if (mCapture != nullptr)
    mCapture->EndCapture();
}

} // namespace Wicker::Audio::Plugin
