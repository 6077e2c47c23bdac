#include "Wicker/DataModel/GUIWidgets/CFineEditDialogBase.h"

#include "Wicker/GUI/NativeWindow.h"

namespace Wicker::DataModel::GUIWidgets {

namespace msg = platform::gui::msg;

/// Destroys the dialog's window unless the dialog is gone by then.
class CFineEditDialogBase::CPostedClose : public Core::ICommand {
public:
  explicit CPostedClose(std::weak_ptr<CFineEditDialogBase*> token) : mToken(std::move(token)) {}
  void Execute() override {
    const std::shared_ptr<CFineEditDialogBase*> alive = mToken.lock();
    if (alive == nullptr || *alive == nullptr)
      return;
    (*alive)->mClosePending = false;
    (*alive)->DestroyWindow();
  }

private:
  std::weak_ptr<CFineEditDialogBase*> mToken;
};

CFineEditDialogBase::CFineEditDialogBase(GUI::Widgets::CTextEditBoxBase& edit)
    : mEdit(edit), mCloseNow(this, &CFineEditDialogBase::CloseNow),
      mCloseOnFocusLoss(this, &CFineEditDialogBase::CloseOnFocusLoss),
      mCloseLater(this, &CFineEditDialogBase::CloseLaterOnFocusLoss),
      mToken(std::make_shared<CFineEditDialogBase*>(this)) {
  // The edit box is the subclass's member, not built yet: nothing touches it here.
  SetFlags(kFlagBorderless | kFlagFloating);
}

CFineEditDialogBase::~CFineEditDialogBase() {
  Shutdown();
}

void CFineEditDialogBase::Shutdown() {
  *mToken = nullptr; // a close still queued finds nothing
  Listen(false);
  DestroyWindow();
}

void CFineEditDialogBase::SetWidth(int width) {
  const Core::C2DSize size = mEdit.GetSize();
  mEdit.SetSize(Core::C2DSize(width, size.GetHeight()));
}

void CFineEditDialogBase::Listen(bool on) {
  if (on == mListening)
    return;
  mListening = on;
  if (on) {
    mEdit.GetFocusChangedEvent()->AddListener(&mCloseOnFocusLoss);
    mEdit.GetEnterEvent()->AddListener(&mCloseNow);
    GetFocusChangedEvent()->AddListener(&mCloseLater);
  } else {
    mEdit.GetFocusChangedEvent()->RemoveListener(&mCloseOnFocusLoss);
    mEdit.GetEnterEvent()->RemoveListener(&mCloseNow);
    GetFocusChangedEvent()->RemoveListener(&mCloseLater);
  }
}

bool CFineEditDialogBase::Create(GUI::HWND owner) {
  Listen(false); // a re-created window does not listen twice
  if (!mGestureOpen) {
    BeginGesture();
    mGestureOpen = true;
  }
  mContent.SetSize(mEdit.GetSize());
  const bool made =
      CGenericWindow::Create(owner) && mContent.CreateChildWindow(GUI::FindWindow(GetHandle()), true, false);
  if (made)
    SetContentWidget(&mContent, false);
  if (!made || !mEdit.CreateNativeWindow(&mContent)) {
    DestroyWindow();
    if (mGestureOpen) {
      mGestureOpen = false;
      EndGesture();
    }
    return false;
  }
  mEdit.SelectAll();
  mEdit.SetFocus(true);
  // Made shown, the focus it holds is the user's; made hidden (to be placed
  // first), the system's focus may still be on its way to the window the
  // user clicked to open it, and only the focus the system gives the
  // dialog counts.
  mArmed = GetVisible();
  Listen(true);
  return true;
}

void CFineEditDialogBase::CloseNow() {
  // The box committed before it reported Enter or the loss of its focus.
  DestroyWindow();
}

void CFineEditDialogBase::CloseOnFocusLoss() {
  // The box committed before it reported the loss of its focus.
  if (!mEdit.HasFocus() && mArmed)
    DestroyWindow();
}

void CFineEditDialogBase::CloseLaterOnFocusLoss() {
  if (mArmed)
    CloseLater();
}

void CFineEditDialogBase::CloseLater() {
  if (HasFocus() || mClosePending || !HasHandle())
    return;
  mClosePending = GetThreadInvoker()->AsyncExecute(new CPostedClose(mToken), true);
}

void CFineEditDialogBase::HandleNativeMessage(GUI::INativeEvent& event) {
  const bool destroying = event.GetMessageId() == msg::kDestroy;
  if (destroying)
    Listen(false);
  CGenericWindow::HandleNativeMessage(event);
  if (event.GetMessageId() == msg::kActivate && event.GetWParam() != platform::gui::wa::kInactive && HasHandle()) {
    // The system gave the window the focus: the box takes it back from
    // whatever took it meanwhile (the window's own activation included),
    // its whole text selected for what the user types first (a refresh of
    // the text since it was made may have dropped the selection), and from
    // now on losing it closes the dialog.
    if (!mActivated)
      mEdit.SelectAll();
    mEdit.SetFocus(true);
    mActivated = true;
    mArmed = true;
  }
  if (destroying && mGestureOpen) {
    mGestureOpen = false;
    EndGesture();
  }
}

} // namespace Wicker::DataModel::GUIWidgets
