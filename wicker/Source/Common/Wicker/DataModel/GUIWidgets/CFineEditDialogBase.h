#pragma once
// What the parameter and string fine-edit dialogs share: a small borderless
// window holding one edit box, open for one gesture, that closes itself on
// Enter or when the edit box loses the focus (at once), or when the window
// loses it (posted to the window's thread); a loss counts once the system
// gave the dialog the focus, so one still on its way to the window the
// user clicked to open it does not close it. A posted close holds a token
// that deleting the dialog invalidates, so it never reaches a deleted one.

#include "Wicker/Core/TCommand.h"
#include "Wicker/GUI/CWindow.h"
#include "Wicker/GUI/Widgets/CPanelWidget.h"
#include "Wicker/GUI/Widgets/CTextEditBoxBase.h"

#include <memory>

namespace Wicker::DataModel::GUIWidgets {

/// Window's thread only.
class CFineEditDialogBase : public GUI::CGenericWindow {
public:
  ~CFineEditDialogBase() override;

  /// Makes the window over owner, the edit box in it with its text
  /// selected and focused, and opens the gesture; false without a window.
  bool Create(GUI::HWND owner) override;
  void HandleNativeMessage(GUI::INativeEvent& event) override;

  /// Reads the edit box's size, replaces the width and sets it again.
  void SetWidth(int width);
  GUI::Widgets::CTextEditBoxBase& GetEditBox() { return mEdit; }
  /// Posts the window's destruction when the window no longer has the
  /// focus (what its focus-changed event runs); once until it ran.
  void CloseIfUnfocused() { CloseLater(); }
  /// A close posted and not yet run.
  bool IsClosePending() const { return mClosePending; }

protected:
  explicit CFineEditDialogBase(GUI::Widgets::CTextEditBoxBase& edit);
  /// Before the window exists: connects the box; the gesture begins.
  virtual void BeginGesture() = 0;
  virtual void EndGesture() = 0;
  /// Each subclass's destructor runs it first, while its edit box exists:
  /// no posted close runs any more, the listeners go, the window goes.
  void Shutdown();

private:
  class CPostedClose;
  void CloseNow();
  void CloseOnFocusLoss();
  void CloseLater();
  void CloseLaterOnFocusLoss();
  void Listen(bool on);

  GUI::Widgets::CTextEditBoxBase& mEdit;
  GUI::Widgets::CPanelWidget mContent;
  Core::TCommand<CFineEditDialogBase> mCloseNow;
  Core::TCommand<CFineEditDialogBase> mCloseOnFocusLoss;
  Core::TCommand<CFineEditDialogBase> mCloseLater;
  std::shared_ptr<CFineEditDialogBase*> mToken;
  bool mListening = false;
  bool mGestureOpen = false;
  bool mClosePending = false;
  bool mActivated = false; // the system gave the window the focus
  bool mArmed = false;     // a loss of the focus is the user's and closes
};

} // namespace Wicker::DataModel::GUIWidgets
