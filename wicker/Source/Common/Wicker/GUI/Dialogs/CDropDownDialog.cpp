/*
 * Lays out and runs a modal list picker. Entries are collected first, because Create sizes the
 * controls from the longest one and copies them into the native list. The button commands lead to
 * Close, which records the answer and destroys the window; RunModal then hands that answer to its
 * caller.
 */
#include "Wicker/GUI/Dialogs/CDropDownDialog.h"

#include "Wicker/GUI/CWidgetAdapter.h"
#include "Wicker/GUI/NativeWindow.h"
#include "Wicker/GUI/WindowFunctions.h"

#include <platform/gui/controls/Control.h>

#include <algorithm>
#include <cstring>

namespace Wicker::GUI::Dialogs {

namespace {
constexpr int kPromptHeight = 16;
constexpr int kMinListWidth = 200;
constexpr int kCharWidth = 7; // a rough width of the GUI font's characters
constexpr int kMaxListWidth = 600;
} // namespace

CDropDownDialog::CDropDownDialog()
    : mOkCommand(this, &CDropDownDialog::OnOk), mCancelCommand(this, &CDropDownDialog::OnCancel) {
  SetFlags(kFlagTitleBar | kFlagClose | kFlagSystemMenu);
  mPrompt.SetText("");
  // The dialog's face between its controls, as its window class paints it.
  mContent.SetBackgroundColor(platform::gui::controls::syscolor::kBtnFace);
  GetDefaultButtonManager()->AddButton(&mOk);
  GetDefaultButtonManager()->AddButton(&mCancel);
}

// The buttons, list and panel are members and die before the base class destructor runs, so they
// must be unregistered and the window destroyed here, while they still exist.
CDropDownDialog::~CDropDownDialog() {
  if (mListening) {
    mOk.GetClickedEvent()->RemoveListener(&mOkCommand);
    mCancel.GetClickedEvent()->RemoveListener(&mCancelCommand);
  }
  GetDefaultButtonManager()->RemoveAllButtons();
  DestroyWindow();
}

void CDropDownDialog::AddEntry(const char* text) {
  mEntries.emplace_back(text != nullptr ? text : "");
  // Length is counted in bytes and capped at 1048576, which keeps the width computed in Layout
  // within int.
  if (text != nullptr)
    mLongest = std::max(mLongest, static_cast<int>(std::min<std::size_t>(std::strlen(text), 1u << 20)));
}

// Works from the top down, with the buttons aligned to the list's right edge. A longest entry of
// 50 gives 50 * 7 + 30 = 380; 10 gives 100, raised to 200, and 100 gives 730, cut to 600. With a
// list 380 wide the right edge is 400 and the panel 420.
void CDropDownDialog::Layout() {
  const int listWidth = std::clamp(mLongest * kCharWidth + 30, kMinListWidth, kMaxListWidth);
  const int rowHeight = static_cast<int>(mOk.GetSize().GetHeight());
  const int buttonWidth = static_cast<int>(mOk.GetSize().GetWidth());
  int y = kMarginY;
  mPrompt.SetPosition(Core::C2DPoint(kMarginX, y));
  mPrompt.SetSize(Core::C2DSize(listWidth, kPromptHeight));
  y += kPromptHeight + kSpacing;
  mList.SetPosition(Core::C2DPoint(kMarginX, y));
  mList.SetSize(Core::C2DSize(listWidth, mList.GetSize().GetHeight()));
  y += static_cast<int>(mList.GetSize().GetHeight()) + kSpacing;
  y += kSpacing; // the empty group between the list and the buttons
  const int right = kMarginX + listWidth;
  mCancel.SetPosition(Core::C2DPoint(right - buttonWidth, y));
  mOk.SetPosition(Core::C2DPoint(right - 2 * buttonWidth - kButtonSpacing, y));
  y += rowHeight + kMarginY;
  mContent.SetSize(Core::C2DSize(right + kMarginX, y));
}

bool CDropDownDialog::Create(HWND owner) {
  Layout();
  if (!CGenericWindow::Create(owner) || !mContent.CreateChildWindow(FindWindow(GetHandle()), true, false))
    return false;
  // Passed as not owned: the panel is a member, and the window deletes a content it owns.
  SetContentWidget(&mContent, false);
  if (!mList.CreateNativeWindow(&mContent))
    return false;
  mList.InitStorage(static_cast<int>(mEntries.size()), mLongest);
  for (const std::string& entry : mEntries)
    mList.AddString(entry.c_str());
  mList.SetSelection(0);
  mOk.SetText("Ok");
  mCancel.SetText("Cancel");
  if (!mOk.CreateNativeWindow(&mContent) || !mCancel.CreateNativeWindow(&mContent) ||
      !mPrompt.CreateNativeWindow(&mContent))
    return false;
  GetDefaultButtonManager()->SetDefaultButton(&mOk);
  CenterWindow(*this, owner != kNoWindow ? CWidgetAdapter::FindOrCreate(owner) : nullptr);
  // Keeps a repeated Create from adding the commands twice, and tells the destructor whether there
  // is anything to remove.
  if (!mListening) {
    mOk.GetClickedEvent()->AddListener(&mOkCommand);
    mCancel.GetClickedEvent()->AddListener(&mCancelCommand);
    mListening = true;
  }
  mList.SetFocus(true);
  return true;
}

void CDropDownDialog::Close(bool ok) {
  mOkFlag = ok;
  // The selection is read before DestroyWindow, while the list still has its native window.
  mSelected = mList.GetSelection();
  DestroyWindow();
}

bool CDropDownDialog::RunModal(int* selected) {
  // Close overwrites this; if neither button ran, the caller gets -1. selected may be null when
  // only the answer matters.
  mSelected = -1;
  CGenericWindow::RunModal(true);
  if (selected != nullptr)
    *selected = mSelected;
  return mOkFlag;
}

} // namespace Wicker::GUI::Dialogs
