/*
 * Collects the message boxes a thread asks for while a deferral lives and replays them when the
 * outermost one is destroyed. Keep appends to the deferral in tOutermost and answers at once; that
 * deferral's destructor hands the replay to its post or runs it itself. Deferrals must end in
 * reverse order of creation, since each destructor puts back the tInnermost its constructor saved.
 */
#include "Wicker/System/CMessageBoxDeferral.h"

#include "Wicker/System/CScriptedMessageBoxService.h"

#include <memory>

namespace Wicker::System {

namespace {
thread_local CMessageBoxDeferral* tInnermost = nullptr;
thread_local CMessageBoxDeferral* tOutermost = nullptr;
} // namespace

CMessageBoxDeferral::CMessageBoxDeferral(TPost post, void* owner)
    : mPost(std::move(post)), mOwner(owner), mOuter(tInnermost) {
  tInnermost = this;
  if (tOutermost == nullptr)
    tOutermost = this;
}

CMessageBoxDeferral::~CMessageBoxDeferral() {
  tInnermost = mOuter;
  if (tOutermost != this)
    return;
  // Cleared before the replay: ShowCustomMessageBox asks Keep first, which would otherwise take
  // each box again instead of letting it show.
  tOutermost = nullptr;
  if (mKept.empty())
    return;
  struct SShown {
    std::vector<SKept> kept;
    std::size_t next = 0;
  };
  // The position sits behind a shared_ptr because std::function copies its callable: if the second
  // of three boxes is interrupted, next stays 1 and a call through another copy resumes there.
  TShow show = [shown = std::make_shared<SShown>(SShown{std::move(mKept)})](void* owner) {
    for (; shown->next < shown->kept.size(); ++shown->next) {
      const SKept& box = shown->kept[shown->next];
      ShowCustomMessageBox(box.owner != nullptr ? box.owner : owner, box.text.c_str(), box.caption.c_str(), box.type,
                           box.params);
      if (GetMessageBoxService().WasInterrupted())
        return false; // this box again, next time
    }
    return true;
  };
  // Shown here (no deferral is alive any more) only when nothing could take
  // it: the caller's load has returned by now.
  if (mPost && mPost(show))
    return;
  show(mOwner);
}

bool CMessageBoxDeferral::IsActive() {
  return tOutermost != nullptr;
}

bool CMessageBoxDeferral::Keep(const char* text, const char* caption, std::uint32_t type,
                               const SMessageBoxParams& params, void* owner, int& result) {
  if (tOutermost == nullptr)
    return false;
  tOutermost->mKept.push_back({text != nullptr ? text : "", caption != nullptr ? caption : "", type, params, owner});
  CXDialogTemplate box(text, caption, type, params);
  if (box.GetAutoCloseSeconds() > 0)
    box.OnAutoClose();
  else
    box.OnCommand(CXDialogTemplate::kCancelId);
  result = box.GetResult();
  return true;
}

} // namespace Wicker::System
