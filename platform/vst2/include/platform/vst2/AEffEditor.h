// The plug-in side of an editor: the object behind effEditGetRect, effEditOpen,
// effEditClose, effEditIdle and the key and knob-mode opcodes.
#pragma once

#include "platform/vst2/Vst2Abi.h"

class AudioEffect;

/// Base of every plug-in editor. Host's UI thread only.
///
/// On Linux the parent handed to open() is an X11 Window id (an XID cast to
/// a pointer); the editor creates its own window as a child of it. The base
/// keeps that parent as the system window; isOpen() is true while one is set.
/// Overrides of close() that do not call the base keep it set.
class AEffEditor {
 public:
  /// The effect does not own the editor through this call: AudioEffect::setEditor does.
  explicit AEffEditor(AudioEffect* effect = nullptr) : effect(effect) {}
  virtual ~AEffEditor() = default;

  AEffEditor(const AEffEditor&) = delete;
  AEffEditor& operator=(const AEffEditor&) = delete;

  virtual AudioEffect* getEffect() { return effect; }
  /// Hands out the editor's size (owned by the editor). Base: none, false.
  virtual bool getRect(ERect** rect) {
    *rect = nullptr;
    return false;
  }
  /// Remembers the parent window. Base: false (nothing was built); an
  /// override builds its window, calls this for the bookkeeping and answers true.
  virtual bool open(void* ptr) {
    systemWindow = ptr;
    return false;
  }
  /// Base: forgets the parent window.
  virtual void close() { systemWindow = nullptr; }
  virtual bool isOpen() { return systemWindow != nullptr; }
  /// effEditIdle, on the host's UI thread. Base: nothing.
  virtual void idle() {}
  /// Whether idle() has work now (on the editor's thread). An editor run on
  /// a thread of its own is sent no idle tick while this is false: the shim
  /// asks again after open, after each tick and at each host call the
  /// editor makes, so an editor that wants ticks again says so by calling
  /// the host. Base: true.
  virtual bool wantsIdle() { return true; }
  /// True when the key was used. Base: not handled.
  virtual bool onKeyDown(VstKeyCode& keyCode) {
    (void)keyCode;
    return false;
  }
  virtual bool onKeyUp(VstKeyCode& keyCode) {
    (void)keyCode;
    return false;
  }
  /// Mouse wheel (reached through a vendor extension, not an opcode). Base: not handled.
  virtual bool onWheel(float distance) {
    (void)distance;
    return false;
  }
  /// effSetEditKnobMode: 0 circular, 1 relative circular, 2 linear. Base: not handled.
  virtual bool setKnobMode(VstInt32 val) {
    (void)val;
    return false;
  }
  /// A call of the plug-in into its host (AudioEffect::callHost) offered to
  /// the editor first, on whatever thread makes it: true when the editor
  /// delivers it in its own way (result is then the answer the plug-in
  /// gets). It must not block, lock or allocate on a thread that is not the
  /// editor's own. Base: never, the call goes straight to the host.
  virtual bool routeHostCall(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt,
                             VstIntPtr& result) {
    (void)opcode, (void)index, (void)value, (void)ptr, (void)opt, (void)result;
    return false;
  }
  /// The host's processing thread is about to process a block (before
  /// processReplacing or processDoubleReplacing): real-time rules hold, no
  /// lock, no allocation, no wait. Base: nothing.
  virtual void onProcessCall() {}

protected:
  AudioEffect* effect;
  void* systemWindow = nullptr;
};
