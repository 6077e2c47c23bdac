// The editor a host sees: every editor opcode runs the framework's editor on
// the module's UI thread, and the framework's host calls go back the way
// the host can take them.
#pragma once

#include <platform/gui/UiThread.h>
#include <platform/vst2/AEffEditor.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace platform::vst2 {

/// Host thread side (the AEffEditor calls): any host thread, several at once.
///
/// | call | on the UI thread | the host thread |
/// |---|---|---|
/// | getRect, open, close, setKnobMode | the editor's own | waits at most hostCall (10 s); false on time-out |
/// | onKeyDown/Up, onWheel | the editor's own | waits at most keys (100 ms) for "handled" |
///
/// A key the framework's editor does not handle becomes a key event of our
/// windows (KeyDown with its Char, or KeyUp) on the root holding the focus,
/// else the active root, else the editor's root in the host's window; it is
/// handled when a window took it (WindowTree::lastKeyTaken).
/// | idle | an idle tick (the editor's idle()), unless it wants none | runs the outbox; never waits |
///
/// open() while open and close() while closed do nothing (false). An open
/// that finishes after its time-out is closed at once. close() runs at depth 0
/// (nested loops end first); after it returns nothing of the editor runs until
/// the next open. Once the UI thread is dead every call fails at once.
///
/// UI side (callHost, and the plug-in's own AudioEffect::callHost made on
/// the UI thread, see routeHostCall): a host call made while a host thread
/// waits in one of the calls above runs on that thread (rendezvous). Outside
/// that, audioMasterSizeWindow and audioMasterIOChanged wait in the outbox
/// for the next host entry (idle, close, onHostEntry) or run here after
/// 250 ms without one. Edits (audioMasterBeginEdit, audioMasterAutomate,
/// audioMasterEndEdit) call the host directly, as every other opcode
/// (updateDisplay, getTime, the string queries) does — except for a host
/// that cannot take them off its own threads (Ardour, by its product
/// string, asked at the first idle), which gets them on its processing
/// thread: they wait in a fixed lock-free ring (kept in order behind a
/// UI-side overflow when full) for the next block (onProcessCall), whatever
/// thread waits in a call, and no time-out sends them from the UI thread. Calls of other
/// threads (the audio thread's) always go straight to the host: the outbox
/// is the UI thread's and the host threads' only.
class ThreadedEditor : public AEffEditor {
public:
  using HostCallback = std::function<VstIntPtr(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)>;
  struct Limits {
    std::chrono::milliseconds hostCall{10000};
    std::chrono::milliseconds keys{100};
    std::chrono::milliseconds outbox{250};
  };

  /// Whether the framework's editor wants the host's idle ticks. One that
  /// paints and ticks from its own timers wants none: idle() then only runs
  /// the outbox on the host's thread and never wakes the UI thread, so a
  /// host idling at 50 Hz costs the editor nothing.
  enum class IdleTicks { Wanted, NotWanted };

  /// editor: the framework's editor, made on any thread, used and deleted on
  /// the UI thread. host: the plug-in's host callback (audioMaster with its effect).
  ThreadedEditor(AudioEffect* effect, gui::ModuleUi& module, std::unique_ptr<AEffEditor> editor, HostCallback host,
                 Limits limits, IdleTicks idle = IdleTicks::Wanted);
  ThreadedEditor(AudioEffect* effect, gui::ModuleUi& module, std::unique_ptr<AEffEditor> editor, HostCallback host,
                 IdleTicks idle = IdleTicks::Wanted)
      : ThreadedEditor(effect, module, std::move(editor), std::move(host), Limits{}, idle) {}
  /// Closes an open editor and deletes the framework's editor on the UI thread.
  ~ThreadedEditor() override;

  bool getRect(ERect** rect) override;
  bool open(void* ptr) override;
  void close() override;
  bool isOpen() override;
  void idle() override;
  bool onKeyDown(VstKeyCode& keyCode) override;
  bool onKeyUp(VstKeyCode& keyCode) override;
  bool onWheel(float distance) override;
  bool setKnobMode(VstInt32 val) override;

  /// A host entry other than idle (effIdle, any non-audio dispatcher call):
  /// runs the queued outbox calls on this host thread.
  void onHostEntry();

  /// For the framework's editor (UI thread; from elsewhere it is a direct call).
  /// Queued outbox calls answer 1.
  VstIntPtr callHost(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f);
  /// The plug-in's own edit, size and I/O calls made on the UI thread take
  /// the way of callHost; any other call, or one from another thread, is
  /// left to the plug-in (false, without a lock or an allocation).
  bool routeHostCall(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt,
                     VstIntPtr& result) override;
  /// The host's processing thread, before a block: delivers the edits
  /// waiting for it (no lock, no allocation).
  void onProcessCall() override;

  /// The UI thread, started when needed; nullptr when it cannot run.
  gui::UiThread* uiThread() { return mModule.thread(); }
  std::size_t outboxSize() const;
  /// The edits waiting in the ring for the next block.
  std::size_t editsForProcessCall() const;

private:
  /// What the UI thread works on. Shared with every call in flight, so a call
  /// that finishes after its host gave up (or after this object went) still
  /// finds its editor, outbox and flags.
  struct Core;

  bool hostKey(const VstKeyCode& keyCode, bool down);
  bool onUi(const std::function<void()>& body, std::chrono::milliseconds limit, bool atDepthZero = false,
            std::function<void()> late = {});

  gui::ModuleUi& mModule;
  Limits mLimits;
  IdleTicks mIdle;
  std::shared_ptr<Core> mCore;
  std::mutex mRectMutex;
  ERect mRect{};
};

} // namespace platform::vst2
