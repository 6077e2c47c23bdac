// A plug-in's editor view, the host's frame around it and, on Linux, the
// run loop through which views ask the host for file-descriptor and timer
// callbacks on the UI thread.
#pragma once

#include "platform/vst3/Vst3Base.h"

namespace platform::vst3 {

struct ViewRect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
  int32_t width() const { return right - left; }
  int32_t height() const { return bottom - top; }
};

/// Platform types of IPlugView::attached; on Linux the parent is an X11
/// window id passed as the pointer.
constexpr const char* kPlatformTypeHWND = "HWND";
constexpr const char* kPlatformTypeNSView = "NSView";
constexpr const char* kPlatformTypeX11EmbedWindowID = "X11EmbedWindowID";
/// The view type of IEditController::createView.
constexpr const char* kViewTypeEditor = "editor";

struct IPlugFrame;

struct IPlugView : FUnknown {
  static constexpr Uid iid = Uid::fromWords(0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29);
  virtual tresult isPlatformTypeSupported(FIDString type) = 0;
  virtual tresult attached(void* parent, FIDString type) = 0;
  virtual tresult removed() = 0;
  virtual tresult onWheel(float distance) = 0;
  virtual tresult onKeyDown(char16_t key, int16_t keyCode, int16_t modifiers) = 0;
  virtual tresult onKeyUp(char16_t key, int16_t keyCode, int16_t modifiers) = 0;
  virtual tresult getSize(ViewRect* size) = 0;
  virtual tresult onSize(ViewRect* newSize) = 0;
  virtual tresult onFocus(TBool state) = 0;
  virtual tresult setFrame(IPlugFrame* frame) = 0;
  virtual tresult canResize() = 0;
  virtual tresult checkSizeConstraint(ViewRect* rect) = 0;
};

struct IPlugFrame : FUnknown {
  static constexpr Uid iid = Uid::fromWords(0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3);
  virtual tresult resizeView(IPlugView* view, ViewRect* newSize) = 0;
};

namespace linux_ui {

struct IEventHandler : FUnknown {
  static constexpr Uid iid = Uid::fromWords(0x561E65C9, 0x13A0496F, 0x813A2C35, 0x654D7983);
  virtual void onFDIsSet(FileDescriptor fd) = 0;
};

struct ITimerHandler : FUnknown {
  static constexpr Uid iid = Uid::fromWords(0x10BDD94F, 0x41424774, 0x821FAD8F, 0xECA72CA9);
  virtual void onTimer() = 0;
};

/// Answered by the host's IPlugFrame on Linux: a view registers its
/// descriptors and timers and is called back on the UI thread.
struct IRunLoop : FUnknown {
  static constexpr Uid iid = Uid::fromWords(0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389);
  virtual tresult registerEventHandler(IEventHandler* handler, FileDescriptor fd) = 0;
  virtual tresult unregisterEventHandler(IEventHandler* handler) = 0;
  virtual tresult registerTimer(ITimerHandler* handler, TimerInterval milliseconds) = 0;
  virtual tresult unregisterTimer(ITimerHandler* handler) = 0;
};

} // namespace linux_ui

} // namespace platform::vst3
