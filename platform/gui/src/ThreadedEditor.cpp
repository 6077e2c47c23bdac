/*
 * Lets a host drive a plug-in editor that lives on a separate UI thread. Host entries become
 * closures run there through onUi under a time limit, with results in shared heap cells that
 * outlive an abandoned call. The other way, callHost prefers a host thread already waiting;
 * failing that, two opcodes go to an outbox that later host entries empty, with a timer on the UI
 * thread as fallback. mOpen is atomic and the outbox has its mutex, while the timer and its target
 * are used on the UI thread alone.
 */
#include "platform/gui/ThreadedEditor.h"

#include <platform/vst2/Vst2Opcodes.h>

namespace platform::gui {

namespace {

bool isOutboxOpcode(VstInt32 opcode) { return opcode == audioMasterSizeWindow || opcode == audioMasterIOChanged; }

}  // namespace

ThreadedEditor::ThreadedEditor(AudioEffect* effect, ModuleUi& module, std::unique_ptr<AEffEditor> editor,
                               HostCallback host, Limits limits)
    : AEffEditor(effect), mModule(module), mEditor(std::move(editor)), mHost(std::move(host)), mLimits(limits) {}

ThreadedEditor::~ThreadedEditor() {
  // runningThread rather than thread(), which could start a thread just to tear down.
  UiThread* t = mModule.runningThread();
  // The editor is closed and deleted on the UI thread, at depth 0, with
  // nothing of it left in the queue.
  auto teardown = [this, t] {
    if (mOpen.load()) {
      mEditor->close();
      mOpen.store(false);
    }
    *mAlive = false;
    // The editor goes before the outbox handler, since its destructor may still call the host and
    // arm the timer.
    mEditor.reset();
    if (t && mOutboxTarget) {
      // The handler captures this and must not outlive the object.
      t->queue().removeHandler(mOutboxTarget);
    }
  };
  if (!t || !t->callFromHost(teardown, UiThread::kNoLimit, true)) {
    // No UI thread (never started, or dead and gone): nothing else runs it.
    if (!t || t->isDead()) {
      mEditor.reset();
    }
  }
  std::lock_guard lock(mOutboxMutex);
  // Calls still waiting are dropped, not sent.
  mOutbox.clear();
}

// False means the body did not finish in time or there is no live UI thread. After a time-out it
// may still be running, so bodies must not capture the caller's locals by reference.
bool ThreadedEditor::onUi(const std::function<void()>& body, std::chrono::milliseconds limit, bool atDepthZero,
                          std::function<void()> late) {
  UiThread* t = mModule.thread();
  return t && t->callFromHost(body, limit, atDepthZero, std::move(late));
}

bool ThreadedEditor::getRect(ERect** rect) {
  if (!rect) {
    return false;
  }
  *rect = nullptr;
  onHostEntry();
  // Results live on the heap: a call abandoned at its time-out may still finish.
  auto result = std::make_shared<std::pair<bool, ERect>>(false, ERect{});
  const bool ran = onUi(
      [this, result] {
        ERect* r = nullptr;
        result->first = mEditor->getRect(&r) && r;
        if (result->first) result->second = *r;
      },
      mLimits.hostCall);
  if (!ran || !result->first) {
    return false;
  }
  std::lock_guard lock(mRectMutex);
  // The host gets a pointer to this member, not to the editor's own rectangle; the next successful
  // getRect overwrites it.
  mRect = result->second;
  *rect = &mRect;
  return true;
}

bool ThreadedEditor::open(void* ptr) {
  onHostEntry();
  auto ok = std::make_shared<bool>(false);
  const bool ran = onUi(
      [this, ptr, ok] {
        if (mOpen.load()) {
          return;  // a second open: false, the first stays
        }
        *ok = mEditor->open(ptr);
        // Set on the UI thread together with the editor's own state, so later closures there see
        // the two agree.
        mOpen.store(*ok);
      },
      mLimits.hostCall, false,
      [this, ok] {
        // The host gave up before the open finished: it believes no editor is open.
        if (*ok) {
          mEditor->close();
          mOpen.store(false);
        }
      });
  if (ran && *ok) {
    systemWindow = ptr;
    return true;
  }
  return false;
}

void ThreadedEditor::close() {
  onHostEntry();
  // Returns early so that closing a closed editor does not start a UI thread. The closure tests
  // again, as the state may change before it runs.
  if (!mOpen.load()) {
    return;
  }
  onUi(
      [this] {
        if (mOpen.load()) {
          mEditor->close();
          mOpen.store(false);
        }
      },
      mLimits.hostCall, true);
  systemWindow = nullptr;
}

bool ThreadedEditor::isOpen() { return mOpen.load(); }

void ThreadedEditor::idle() {
  // An idle tick for the editor, never waiting; then what waits for a host thread.
  if (UiThread* t = mModule.runningThread()) {
    // The post is not waited for, so it may run after the teardown. The copied alive flag is
    // tested before any member is touched.
    t->post([this, alive = mAlive] {
      if (*alive && mEditor) mEditor->idle();
    });
  }
  runOutbox(false);
}

void ThreadedEditor::onHostEntry() { runOutbox(false); }

bool ThreadedEditor::onKeyDown(VstKeyCode& keyCode) {
  auto handled = std::make_shared<bool>(false);
  // Copied because the host's reference may be gone once the call times out; changes the editor
  // makes to the key do not reach the host.
  VstKeyCode key = keyCode;
  return onUi(
             [this, key, handled]() mutable {
               if (mOpen.load()) *handled = mEditor->onKeyDown(key);
             },
             mLimits.keys) &&
         *handled;
}

bool ThreadedEditor::onKeyUp(VstKeyCode& keyCode) {
  auto handled = std::make_shared<bool>(false);
  VstKeyCode key = keyCode;
  return onUi(
             [this, key, handled]() mutable {
               if (mOpen.load()) *handled = mEditor->onKeyUp(key);
             },
             mLimits.keys) &&
         *handled;
}

bool ThreadedEditor::onWheel(float distance) {
  auto handled = std::make_shared<bool>(false);
  return onUi(
             [this, distance, handled] {
               if (mOpen.load()) *handled = mEditor->onWheel(distance);
             },
             mLimits.keys) &&
         *handled;
}

// Unlike the key and wheel calls, this reaches the editor even while it is closed.
bool ThreadedEditor::setKnobMode(VstInt32 val) {
  auto done = std::make_shared<bool>(false);
  return onUi([this, val, done] { *done = mEditor->setKnobMode(val); }, mLimits.hostCall) && *done;
}

// On the UI thread the call is first offered to a host thread blocked in callFromHost, which gives
// the host's real answer. With none waiting, a size or I/O change is queued and 1 returned at
// once, meaning accepted, not done; ptr is not kept. Other opcodes, and calls from other threads,
// go straight to the host.
VstIntPtr ThreadedEditor::callHost(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
  if (!mHost) {
    return 0;
  }
  UiThread* t = UiThread::current();
  if (t && t->isCurrent()) {
    VstIntPtr result = 0;
    if (t->runOnWaitingHost([&] { result = mHost(opcode, index, value, ptr, opt); })) {
      return result;
    }
    if (isOutboxOpcode(opcode)) {
      {
        std::lock_guard lock(mOutboxMutex);
        mOutbox.push_back({opcode, index, value, opt, std::chrono::steady_clock::now()});
      }
      armOutboxTimer();
      return 1;
    }
  }
  return mHost(opcode, index, value, ptr, opt);
}

std::size_t ThreadedEditor::outboxSize() const {
  std::lock_guard lock(mOutboxMutex);
  return mOutbox.size();
}

// Sends queued calls oldest first; with onlyDue it stops at the first that has not yet waited
// mLimits.outbox, as those behind it are younger.
void ThreadedEditor::runOutbox(bool onlyDue) {
  while (true) {
    OutCall call;
    {
      std::lock_guard lock(mOutboxMutex);
      if (mOutbox.empty()) return;
      if (onlyDue && std::chrono::steady_clock::now() - mOutbox.front().queued < mLimits.outbox) return;
      call = mOutbox.front();
      mOutbox.pop_front();
    }
    // Called with the mutex released, since the host may come back in through an entry that runs
    // the outbox again.
    mHost(call.opcode, call.index, call.value, nullptr, call.opt);
  }
}

void ThreadedEditor::armOutboxTimer() {
  UiThread* t = UiThread::current();
  if (!t) return;
  if (!mOutboxTarget) {
    mOutboxTarget = t->queue().addHandler([this](const platform::os::Message& m) -> std::int64_t {
      if (m.message != platform::os::kTimerMessage) return 0;
      // Marks no timer as pending; otherwise the re-arming below would return without starting one
      // for the calls still waiting.
      mOutboxTimer = 0;
      // No host entry came in time: the host takes them from this thread.
      runOutbox(true);
      armOutboxTimer();
      return 0;
    });
  }
  // One timer is enough: it is set for the oldest call, and its handler re-arms for the next.
  if (mOutboxTimer != 0) return;
  std::chrono::milliseconds wait = mLimits.outbox;
  {
    std::lock_guard lock(mOutboxMutex);
    if (mOutbox.empty()) return;
    const auto age = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                           mOutbox.front().queued);
    // Waits out the rest of the oldest call's time: with a limit of 200 ms and an age of 150 ms,
    // 50 ms. An overdue call would give zero or less, hence the floor of 1 ms.
    wait = std::max(std::chrono::milliseconds(1), mLimits.outbox - age);
  }
  mOutboxTimer = t->queue().startTimer(mOutboxTarget, wait, false);
}

}  // namespace platform::gui
