#include <platform/vst2/ThreadedEditor.h>

#include "EditRing.h"

#include <platform/gui/Window.h>
#include <platform/vst2/HostKeys.h>
#include <platform/vst2/Vst2Opcodes.h>

#include <cctype>
#include <string>

namespace platform::vst2 {

// The window tree's types, which every call here works with.
using namespace platform::gui;

namespace {

bool isOutboxOpcode(VstInt32 opcode) {
  return opcode == audioMasterSizeWindow || opcode == audioMasterIOChanged;
}

// A user's edit: begin, the values, end.
bool isGestureOpcode(VstInt32 opcode) {
  return opcode == audioMasterBeginEdit || opcode == audioMasterAutomate || opcode == audioMasterEndEdit;
}

// Ardour (and Mixbus, built on it) runs its VST editor support (effEditIdle)
// on a thread of its own that lacks the tempo map its automation reads: an
// edit there, with the parameter's automation in Touch, writes a point and
// crashes Ardour 7. Its processing threads hold the map.
bool takesEditsOnItsProcessThread(const char* product) {
  std::string p(product);
  for (char& c : p)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return p.find("ardour") != std::string::npos || p.find("mixbus") != std::string::npos;
}

// Where the UI thread's edits go.
enum EditRoute : int {
  kEditsDirect,        // at once, from the UI thread (VST2 allows automate from any thread)
  kEditsOnProcessCall, // the ring: the host's next block on its processing thread
};

// A host key the framework's editor left alone, as a key event of the root
// that holds the focus (else the active root, else the editor's own root in
// the host's window). True when a window took it. UI thread.
bool deliverHostKey(UiThread& ui, void* parent, const VstKeyCode& code, bool down) {
  const HostKey key = fromVstKeyCode(code);
  if (key.vk == 0 && key.character == 0)
    return false;
  WindowTree& tree = ui.tree();
  Window* root = tree.focus() ? &tree.focus()->root() : tree.activeRoot();
  if (!root) {
    for (Window* r : tree.roots()) {
      if (r->rootKind() == RootKind::Embedded && r->nativeParent() == reinterpret_cast<std::uintptr_t>(parent)) {
        root = r;
        break;
      }
    }
  }
  if (!root)
    return false;
  InputEvent e;
  e.kind = down ? InputKind::KeyDown : InputKind::KeyUp;
  e.vk = key.vk;
  e.character = down ? key.character : 0;
  e.modifiers = key.modifiers;
  e.time = tree.now();
  tree.dispatchInput(root->handle(), e);
  return tree.lastKeyTaken();
}

} // namespace

struct ThreadedEditor::Core : std::enable_shared_from_this<Core> {
  struct OutCall {
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr value;
    float opt;
    std::chrono::steady_clock::time_point due; // runs from the UI thread from then on
  };

  Core(std::unique_ptr<AEffEditor> e, HostCallback h, const Limits& limits)
      : editor(std::move(e)), host(std::move(h)), outboxDelay(limits.outbox) {}

  // UI thread, except where noted.
  std::unique_ptr<AEffEditor> editor;
  std::atomic<bool> open{false}; // decided on the UI thread, read anywhere
  void* parent = nullptr;        // the host window of the open editor
  bool gone = false;             // the editor was deleted
  const HostCallback host;
  const std::chrono::milliseconds outboxDelay;
  // The editor's wantsIdle() as last asked (on the UI thread); read by idle() on any thread.
  std::atomic<bool> idleWanted{true};
  std::atomic<unsigned> idleSkipped{0};     // ticks not passed on since the last one that was
  std::atomic<bool> routeAsked{false};      // the host's product asked (its first idle)
  std::atomic<int> editRoute{kEditsDirect}; // decided at the host's first idle (any thread)
  std::mutex outboxMutex;                   // any thread
  std::deque<OutCall> outbox;
  platform::os::MessageTarget outboxTarget;
  std::uint32_t outboxTimer = 0;
  EditRing edits;                      // the UI thread's edits for the processing thread
  std::deque<EditRing::Edit> overflow; // UI thread: edits that did not fit into the ring yet
  static constexpr std::chrono::milliseconds kOverflowRetry{20};

  // UI thread: the waiting edits into the ring, oldest first; true when all went.
  bool flushOverflow() {
    while (!overflow.empty() && edits.push(overflow.front()))
      overflow.pop_front();
    return overflow.empty();
  }
  void pushEdit(UiThread& t, const EditRing::Edit& e) {
    // Behind those still waiting, so the order holds.
    if (!flushOverflow() || !edits.push(e)) {
      overflow.push_back(e);
      armOutboxTimer(t);
    }
  }

  // UI thread: whether the host's next idle should wake this thread.
  void askIdleWanted() { idleWanted.store(editor != nullptr && editor->wantsIdle(), std::memory_order_relaxed); }

  void closeEditor() {
    if (open.load() && editor) {
      editor->close();
      open.store(false);
    }
  }

  // Closes and deletes the editor and withdraws what it left in the queue.
  // Runs once; t is the UI thread (nullptr when none runs).
  void teardown(UiThread* t) {
    if (gone)
      return;
    gone = true;
    closeEditor();
    editor.reset();
    if (t && outboxTarget)
      t->queue().removeHandler(outboxTarget);
    overflow.clear();
    std::lock_guard lock(outboxMutex);
    outbox.clear();
  }

  // Any thread.
  void runOutbox(bool onlyDue) {
    while (true) {
      OutCall call;
      {
        std::lock_guard lock(outboxMutex);
        if (outbox.empty())
          return;
        if (onlyDue && std::chrono::steady_clock::now() < outbox.front().due)
          return;
        call = outbox.front();
        outbox.pop_front();
      }
      host(call.opcode, call.index, call.value, nullptr, call.opt);
    }
  }

  void armOutboxTimer(UiThread& t) {
    if (!outboxTarget) {
      outboxTarget =
          t.queue().addHandler([self = shared_from_this(), &t](const platform::os::Message& m) -> std::int64_t {
            if (m.message != platform::os::kTimerMessage)
              return 0;
            self->outboxTimer = 0;
            // No host entry came in time: the host takes them from this thread.
            self->runOutbox(true);
            self->flushOverflow();
            self->armOutboxTimer(t);
            return 0;
          });
    }
    if (outboxTimer != 0)
      return;
    std::chrono::milliseconds wait = kOverflowRetry;
    {
      std::lock_guard lock(outboxMutex);
      if (outbox.empty() && overflow.empty())
        return;
      // Rounded up: a timer that fires before the call is due would find nothing to run.
      if (!outbox.empty()) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(outbox.front().due - std::chrono::steady_clock::now());
        wait = std::max(std::chrono::milliseconds(1), overflow.empty() ? left : std::min(left, kOverflowRetry));
      }
    }
    outboxTimer = t.queue().startTimer(outboxTarget, wait, false);
  }
};

ThreadedEditor::ThreadedEditor(AudioEffect* effect, ModuleUi& module, std::unique_ptr<AEffEditor> editor,
                               HostCallback host, Limits limits, IdleTicks idle)
    : AEffEditor(effect), mModule(module), mLimits(limits), mIdle(idle),
      mCore(std::make_shared<Core>(std::move(editor), std::move(host), limits)) {}

ThreadedEditor::~ThreadedEditor() {
  UiThread* t = mModule.existingThread();
  std::shared_ptr<Core> core = mCore;
  // Closed and deleted on the UI thread at depth 0; nothing of it stays queued.
  auto teardown = [core, t] { core->teardown(t); };
  if (!t) {
    core->teardown(nullptr); // no UI thread ever ran it, or it is gone with its windows
    return;
  }
  if (t->callFromHost(teardown, mLimits.hostCall, true)) {
    return;
  }
  if (!t->isDead() && t->post(teardown)) {
    return; // a stuck UI thread: it deletes the editor when it gets there
  }
  // Dead: once its thread has finished nothing else touches the editor.
  if (t->waitFinished(mLimits.hostCall)) {
    core->teardown(nullptr);
  }
}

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
      [core = mCore, result] {
        ERect* r = nullptr;
        result->first = core->editor && core->editor->getRect(&r) && r;
        if (result->first)
          result->second = *r;
      },
      mLimits.hostCall);
  if (!ran || !result->first) {
    return false;
  }
  std::lock_guard lock(mRectMutex);
  mRect = result->second;
  *rect = &mRect;
  return true;
}

bool ThreadedEditor::open(void* ptr) {
  onHostEntry();
  auto ok = std::make_shared<bool>(false);
  const bool ran = onUi(
      [core = mCore, ptr, ok] {
        if (core->open.load() || !core->editor) {
          return; // a second open: false, the first stays
        }
        *ok = core->editor->open(ptr);
        core->parent = *ok ? ptr : nullptr;
        core->open.store(*ok);
        core->askIdleWanted();
      },
      mLimits.hostCall, false,
      [core = mCore, ok] {
        // The host gave up before the open finished: it believes no editor is open.
        if (*ok)
          core->closeEditor();
      });
  if (ran && *ok) {
    systemWindow = ptr;
    return true;
  }
  return false;
}

void ThreadedEditor::close() {
  onHostEntry();
  if (!mCore->open.load()) {
    return;
  }
  onUi([core = mCore] { core->closeEditor(); }, mLimits.hostCall, true);
  systemWindow = nullptr;
  // An edit the close ended (a drag cut short) reaches the host now.
  mCore->runOutbox(false);
}

bool ThreadedEditor::isOpen() {
  return mCore->open.load();
}

void ThreadedEditor::idle() {
  // An idle tick for the editor that wants one, never waiting; then what
  // waits for a host thread. At the first, on a host thread, the host says
  // whether it can take edits from the UI thread.
  if (!mCore->routeAsked.exchange(true)) {
    char product[kVstMaxProductStrLen + 1] = {};
    if (mCore->host)
      mCore->host(audioMasterGetProductString, 0, 0, product, 0.0f);
    product[kVstMaxProductStrLen] = 0;
    if (takesEditsOnItsProcessThread(product))
      mCore->editRoute.store(kEditsOnProcessCall);
  }
  // A tick the editor has no work for would only wake the UI thread (at
  // 50 Hz that is most of an idle editor's cost). One in kIdleRecheck still
  // goes, so an editor whose wish changed without a host call (a new size
  // in a host without sizeWindow) is asked again within a second or so.
  constexpr unsigned kIdleRecheck = 50;
  bool wanted = mIdle == IdleTicks::Wanted && mCore->idleWanted.load(std::memory_order_relaxed);
  if (mIdle == IdleTicks::Wanted && !wanted && mCore->idleSkipped.fetch_add(1) + 1 >= kIdleRecheck)
    wanted = true;
  if (wanted)
    mCore->idleSkipped.store(0);
  UiThread* t = wanted ? mModule.existingThread() : nullptr;
  if (t && !t->isDead()) {
    t->post([core = mCore] {
      if (core->editor) {
        core->editor->idle();
        core->askIdleWanted();
      }
    });
  }
  mCore->runOutbox(false);
}

void ThreadedEditor::onHostEntry() {
  mCore->runOutbox(false);
}

bool ThreadedEditor::onKeyDown(VstKeyCode& keyCode) {
  return hostKey(keyCode, true);
}

bool ThreadedEditor::onKeyUp(VstKeyCode& keyCode) {
  return hostKey(keyCode, false);
}

bool ThreadedEditor::hostKey(const VstKeyCode& keyCode, bool down) {
  auto handled = std::make_shared<bool>(false);
  return onUi(
             [core = mCore, key = keyCode, handled, down]() mutable {
               if (!core->open.load())
                 return;
               // The framework's editor first; what it leaves becomes a key of our windows.
               *handled = down ? core->editor->onKeyDown(key) : core->editor->onKeyUp(key);
               if (!*handled)
                 if (UiThread* ui = UiThread::current())
                   *handled = deliverHostKey(*ui, core->parent, key, down);
             },
             mLimits.keys) &&
         *handled;
}

bool ThreadedEditor::onWheel(float distance) {
  auto handled = std::make_shared<bool>(false);
  return onUi(
             [core = mCore, distance, handled] {
               if (core->open.load())
                 *handled = core->editor->onWheel(distance);
             },
             mLimits.keys) &&
         *handled;
}

bool ThreadedEditor::setKnobMode(VstInt32 val) {
  auto done = std::make_shared<bool>(false);
  return onUi(
             [core = mCore, val, done] {
               if (core->editor)
                 *done = core->editor->setKnobMode(val);
             },
             mLimits.hostCall) &&
         *done;
}

VstIntPtr ThreadedEditor::callHost(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
  const HostCallback& host = mCore->host;
  if (!host) {
    return 0;
  }
  UiThread* t = UiThread::current();
  if (t && t->isCurrent()) {
    // The editor's state may have changed with what it tells the host (a
    // new size: it wants its idle ticks again).
    mCore->askIdleWanted();
    const int route = isGestureOpcode(opcode) ? mCore->editRoute.load() : kEditsDirect;
    // Never on a waiting host thread either: that is the thread the host
    // cannot take edits on.
    if (route == kEditsOnProcessCall) {
      mCore->pushEdit(*t, {opcode, index, opt});
      return 1;
    }
    VstIntPtr result = 0;
    if (t->runOnWaitingHost([&] { result = host(opcode, index, value, ptr, opt); })) {
      return result;
    }
    if (isOutboxOpcode(opcode)) {
      const auto due = std::chrono::steady_clock::now() + mCore->outboxDelay;
      {
        std::lock_guard lock(mCore->outboxMutex);
        mCore->outbox.push_back({opcode, index, value, opt, due});
      }
      mCore->armOutboxTimer(*t);
      return 1;
    }
  }
  return host(opcode, index, value, ptr, opt);
}

void ThreadedEditor::onProcessCall() {
  // The edits the UI thread queued for a host that takes them here. The
  // ring is fixed and lock-free; the host callback is the host's own.
  EditRing::Edit e;
  while (mCore->edits.pop(e))
    mCore->host(e.opcode, e.index, 0, nullptr, e.opt);
}

std::size_t ThreadedEditor::editsForProcessCall() const {
  return mCore->edits.size();
}

bool ThreadedEditor::routeHostCall(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt,
                                   VstIntPtr& result) {
  // Only the UI thread's own calls: another thread (the audio thread above
  // all) goes straight to the host, never near the outbox's lock.
  if (!isGestureOpcode(opcode) && !isOutboxOpcode(opcode))
    return false;
  UiThread* t = UiThread::current();
  if (!t || !t->isCurrent())
    return false;
  result = callHost(opcode, index, value, ptr, opt);
  return true;
}

std::size_t ThreadedEditor::outboxSize() const {
  std::lock_guard lock(mCore->outboxMutex);
  return mCore->outbox.size();
}

} // namespace platform::vst2
