#pragma once
// A small modal dialog that asks the user to pick one entry of a list: a
// prompt, a drop-down list of the entries and the buttons "Ok" and
// "Cancel". RunModal answers (true, the selection) for "Ok", (false, the
// selection) for "Cancel" and (false, -1) when the window closed otherwise.

#include "Wicker/Core/TCommand.h"
#include "Wicker/GUI/CWindow.h"
#include "Wicker/GUI/Widgets/CButton.h"
#include "Wicker/GUI/Widgets/CDropDownList.h"
#include "Wicker/GUI/Widgets/CPanelWidget.h"
#include "Wicker/GUI/Widgets/CTextWidget.h"

#include <string>
#include <vector>

namespace Wicker::GUI::Dialogs {

/// Window's thread only.
class CDropDownDialog : public CGenericWindow {
public:
  static constexpr int kMarginX = 20;
  static constexpr int kMarginY = 10;
  static constexpr int kSpacing = 5;
  static constexpr int kButtonSpacing = 10;

  CDropDownDialog();
  ~CDropDownDialog() override;

  /// Before the window is made; null gives an empty entry.
  void AddEntry(const char* text);
  void SetMessage(const char* text) { mPrompt.SetText(text); }
  /// Makes the window over owner with the list filled, the first entry
  /// selected and focused, "Ok" the default button, centred over the owner.
  bool Create(HWND owner) override;
  /// Runs the modal loop (the owner disabled); see the class comment.
  bool RunModal(int* selected);
  using CGenericWindow::RunModal;

  Widgets::CDropDownList& GetList() { return mList; }
  Widgets::CButton& GetOkButton() { return mOk; }
  Widgets::CButton& GetCancelButton() { return mCancel; }
  Widgets::CTextWidget& GetPrompt() { return mPrompt; }

private:
  void OnOk() { Close(true); }
  void OnCancel() { Close(false); }
  void Close(bool ok);
  void Layout();

  Widgets::CPanelWidget mContent;
  Widgets::CTextWidget mPrompt;
  Widgets::CDropDownList mList;
  Widgets::CButton mOk;
  Widgets::CButton mCancel;
  bool mOkFlag = false;
  std::vector<std::string> mEntries;
  int mLongest = 0;
  int mSelected = -1;
  Core::TCommand<CDropDownDialog> mOkCommand;
  Core::TCommand<CDropDownDialog> mCancelCommand;
  bool mListening = false;
};

} // namespace Wicker::GUI::Dialogs
