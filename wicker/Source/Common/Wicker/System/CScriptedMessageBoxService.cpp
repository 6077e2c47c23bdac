/*
 * Answers message boxes from a queue of scripted replies instead of a user, and routes box
 * requests to the service in use. ShowCustomMessageBox first offers a box to the thread's
 * deferral; if none keeps it, the box goes to the installed service or, without one, to a built-in
 * scripted instance. Run takes one answer per box, applies it and records the outcome, with mMutex
 * guarding the answers, the records and the echo flag.
 */
#include "Wicker/System/CScriptedMessageBoxService.h"
#include "Wicker/System/CMessageBoxDeferral.h"

#include <cstdio>

namespace Wicker::System {

namespace {
IMessageBoxService* gInstalled = nullptr;
constexpr std::uint32_t kBuiltInTexts = 0x20000000;
} // namespace

void CScriptedMessageBoxService::AnswerButton(int id) {
  std::lock_guard<std::mutex> hold(mMutex);
  // Answers are used first in, first out: after AnswerButton(6) and AnswerEscape(), the first box
  // gets command 6, the second kCancelId, and a third falls back to its default.
  mAnswers.emplace_back(EAnswer::Button, id);
}

void CScriptedMessageBoxService::AnswerEscape() {
  std::lock_guard<std::mutex> hold(mMutex);
  mAnswers.emplace_back(EAnswer::Escape, 0);
}

void CScriptedMessageBoxService::AnswerAutoClose() {
  std::lock_guard<std::mutex> hold(mMutex);
  mAnswers.emplace_back(EAnswer::AutoClose, 0);
}

std::vector<CScriptedMessageBoxService::SRecord> CScriptedMessageBoxService::GetRecords() const {
  std::lock_guard<std::mutex> hold(mMutex);
  return mRecords;
}

void CScriptedMessageBoxService::ClearRecords() {
  std::lock_guard<std::mutex> hold(mMutex);
  // Answers still queued are left in place and apply to the boxes that follow.
  mRecords.clear();
}

int CScriptedMessageBoxService::Run(CXDialogTemplate& box, void*) {
  std::pair<EAnswer, int> answer(EAnswer::Escape, 0);
  bool answered = false;
  bool echo = false;
  {
    // Held only to fetch the answer, not while the box's own methods run.
    std::lock_guard<std::mutex> hold(mMutex);
    if (!mAnswers.empty()) {
      answer = mAnswers.front();
      mAnswers.pop_front();
      answered = true;
    }
    echo = mEcho;
  }
  if (!answered) {
    if (echo)
      std::fprintf(stderr, "%s", box.GetCopyText().c_str());
    // With no scripted answer, a box with a positive auto-close time closes that way and the rest
    // as by Escape, so Run does not wait for input.
    answer.first = box.GetAutoCloseSeconds() > 0 ? EAnswer::AutoClose : EAnswer::Escape;
  }
  switch (answer.first) {
  case EAnswer::Button:
    box.OnCommand(answer.second);
    break;
  case EAnswer::AutoClose:
    box.OnAutoClose();
    break;
  case EAnswer::Escape:
    box.OnCommand(CXDialogTemplate::kCancelId);
    break;
  }
  // Built after the answer was applied, because GetResult is part of the record.
  SRecord record{box.GetCaption(), box.GetText(), box.GetType(), {}, box.GetResult(), box.GetAutoCloseSeconds()};
  for (const CXDialogItem* button : box.GetButtons())
    record.buttons.push_back(button->caption);
  std::lock_guard<std::mutex> hold(mMutex);
  mRecords.push_back(std::move(record));
  return box.GetResult();
}

IMessageBoxService& GetMessageBoxService() {
  static CScriptedMessageBoxService inProcess;
  // The installed pointer is looked up on each call, so a change takes effect with the next box;
  // setting null brings back the built-in instance.
  return gInstalled != nullptr ? *gInstalled : inProcess;
}

IMessageBoxService* SetMessageBoxService(IMessageBoxService* service) {
  // The previous service is returned, not deleted, so a caller can put it back later; null means
  // none was installed.
  IMessageBoxService* previous = gInstalled;
  gInstalled = service;
  return previous;
}

int ShowCustomMessageBox(void* owner, const char* text, const char* caption, std::uint32_t type,
                         const SMessageBoxParams& params) {
  // Asked inside a load: shown after it, the load goes on as if closed.
  int kept = 0;
  if (CMessageBoxDeferral::Keep(text, caption, type, params, owner, kept))
    return kept;
  // The box lives on this stack frame, so a service must not hold on to it after Run returns.
  CXDialogTemplate box(text, caption, type, params);
  return GetMessageBoxService().Run(box, owner);
}

int ShowErrorMessage(void* owner, const char* text, const char* caption) {
  return ShowCustomMessageBox(owner, text, caption, 0x10 | kBuiltInTexts, SMessageBoxParams());
}

int ShowWarningMessage(void* owner, const char* text, const char* caption) {
  return ShowCustomMessageBox(owner, text, caption, 0x30 | kBuiltInTexts, SMessageBoxParams());
}

int ShowInfoMessage(void* owner, const char* text, const char* caption) {
  return ShowCustomMessageBox(owner, text, caption, 0x40 | kBuiltInTexts, SMessageBoxParams());
}

} // namespace Wicker::System
