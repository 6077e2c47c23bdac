#include "Wicker/GUI/CDrawnMessageBoxService.h"

#include "Wicker/GUI/Dialogs/CDrawnFileDialogService.h"
#include "Wicker/System/CScriptedMessageBoxService.h"

#include <platform/gui/UiThread.h>

#include <cstdint>
#include <mutex>

namespace Wicker::System {

namespace pd = platform::gui::dialogs;

pd::MessageRequest CDrawnMessageBoxService::RequestOf(const CXDialogTemplate& box, void* owner) {
  pd::MessageRequest r;
  r.caption = box.GetCaption();
  r.text = box.GetText();
  switch (box.GetType() & 0xF0) {
  case 0x10:
    r.icon = pd::MessageIcon::Error;
    break;
  case 0x20:
    r.icon = pd::MessageIcon::Question;
    break;
  case 0x30:
    r.icon = pd::MessageIcon::Warning;
    break;
  case 0x40:
    r.icon = pd::MessageIcon::Information;
    break;
  default:
    r.icon = pd::MessageIcon::None;
    break;
  }
  // An OK-only box is the platform's OK set (id 1); custom buttons keep their
  // ids 23 on, in order. Their "&" marks are not drawn.
  if (!box.IsOkOnly())
    for (const CXDialogItem* button : box.GetButtons()) {
      std::string label;
      for (char c : button->caption)
        if (c != '&')
          label += c;
      r.customLabels.push_back(label);
    }
  r.timeout = std::chrono::seconds(box.GetAutoCloseSeconds() > 0 ? box.GetAutoCloseSeconds() : 0);
  // Escape closes every framework box as its cancel.
  r.escapeAnswer = pd::answer::kCancel;
  r.owner = static_cast<platform::gui::WindowHandle>(reinterpret_cast<std::uintptr_t>(owner));
  return r;
}

namespace {
// Per thread: each module's UI thread runs its own boxes.
thread_local bool tInterrupted = false;
} // namespace

bool CDrawnMessageBoxService::WasInterrupted() const {
  return tInterrupted;
}

int CDrawnMessageBoxService::Run(CXDialogTemplate& box, void* owner) {
  pd::DialogService& service = mService != nullptr ? *mService : pd::dialogService();
  const int answer = service.showMessage(RequestOf(box, owner));
  // The loops end for a host call at depth 0 (an editor's close): the box
  // went without the user's answer.
  const platform::gui::UiThread* thread = platform::gui::UiThread::current();
  tInterrupted = thread != nullptr && thread->endRequested();
  if (answer == pd::answer::kTimedOut)
    box.OnAutoClose();
  else if (answer == pd::answer::kCancel)
    box.OnCommand(CXDialogTemplate::kCancelId);
  else
    box.OnCommand(answer);
  return box.GetResult();
}

IMessageBoxService& InstallDrawnMessageBoxService() {
  static CDrawnMessageBoxService drawn;
  static std::once_flag once;
  std::call_once(once, [] {
    SetMessageBoxService(&drawn);
    // The file dialogs are drawn by the same windowing layer.
    GUI::Dialogs::InstallDrawnFileDialogService();
  });
  return drawn;
}

} // namespace Wicker::System
