#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Wicker/System/CXDialogTemplate.h"

namespace Wicker::System {

/// While one is alive on a thread, the message boxes that thread asks for
/// are kept instead of shown: a load (a skin, a nested skin, a collection
/// item) runs inside the caller's locks, and a box there would hold every
/// host call waiting on those locks for as long as the user takes, while
/// its nested loop dispatches clicks that take them again. A kept box
/// answers at once as one closed without a choice (its auto-close answer,
/// else Escape's) and is shown when the outermost deferral ends: handed to
/// its post, which runs it on the thread's loop after the locks are gone,
/// or, where nothing can be posted, shown there and then. Deferrals nest;
/// the inner ones keep their boxes for the outer one. One thread each.
class CMessageBoxDeferral {
public:
  /// Shows what was kept, in order, from the first box not yet answered;
  /// boxes asked without an owner get owner. False when a box was closed
  /// unanswered by the thread's loops ending (IMessageBoxService::
  /// WasInterrupted): it and the rest are shown by the next call (copies
  /// share where they are).
  using TShow = std::function<bool(void* owner)>;
  /// Hands show to the thread's loop; false when it could not.
  using TPost = std::function<bool(TShow show)>;

  /// owner: what a box shown there and then belongs to when it named none.
  explicit CMessageBoxDeferral(TPost post = nullptr, void* owner = nullptr);
  ~CMessageBoxDeferral();
  CMessageBoxDeferral(const CMessageBoxDeferral&) = delete;
  CMessageBoxDeferral& operator=(const CMessageBoxDeferral&) = delete;

  /// Whether boxes asked on this thread now are kept.
  static bool IsActive();
  /// Keeps the box for the outermost deferral of this thread and gives in
  /// result the answer of the box closed without a choice; false (nothing
  /// kept) when no deferral is alive here.
  static bool Keep(const char* text, const char* caption, std::uint32_t type, const SMessageBoxParams& params,
                   void* owner, int& result);

private:
  struct SKept {
    std::string text;
    std::string caption;
    std::uint32_t type;
    SMessageBoxParams params;
    void* owner;
  };
  TPost mPost;
  void* mOwner;
  CMessageBoxDeferral* mOuter;
  std::vector<SKept> mKept;
};

} // namespace Wicker::System
