#pragma once

#include "Wicker/GUI/ITypedEvents.h"

#include <cstdint>

namespace Wicker::GUI {

/// The key code of a virtual key (the table of IKeyEvent::GetKey).
int KeyCodeOfVirtualKey(std::uint64_t virtualKey);

/// Whether a modifier was down when the message was made. The tree carries
/// no GetKeyState, so the widget procedure keeps the state of Shift, Control
/// and Alt from the key and mouse messages it passes on (per UI thread).
bool IsModifierDown(int modifier);
/// Updates that state from one message (the widget procedure calls it).
void TrackModifiers(std::uint32_t message, std::uint64_t wParam);

/// Typed views over one native event, which outlives them (same stack frame).
class CWin32TypedEventBase : public virtual IEvent {
public:
  explicit CWin32TypedEventBase(INativeEvent& event) : mEvent(&event) {}
  INativeEvent* GetNativeEvent() override { return mEvent; }

protected:
  std::uint64_t W() const { return mEvent->GetWParam(); }
  std::int64_t L() const { return mEvent->GetLParam(); }
  INativeEvent* mEvent;
};

class CWin32KeyEvent : public CWin32TypedEventBase, public IKeyEvent {
public:
  using CWin32TypedEventBase::CWin32TypedEventBase;
  INativeEvent* GetNativeEvent() override { return mEvent; }
  int GetKey() const override;
  unsigned char GetChar() const override;
  bool IsKeyDown(int modifier) const override { return IsModifierDown(modifier); }
  int GetRepeatCount() const override { return static_cast<int>(L() & 0xFFFF); }
};

class CWin32HotKeyEvent : public CWin32TypedEventBase, public IHotKeyEvent {
public:
  using CWin32TypedEventBase::CWin32TypedEventBase;
  INativeEvent* GetNativeEvent() override { return mEvent; }
  int GetKey() const override { return static_cast<int>((L() >> 16) & 0xFFFF); }
  int GetModifiers() const override { return static_cast<int>(L() & 0xFFFF); }
};

class CWin32PositionEvent : public CWin32TypedEventBase, public virtual IPositionEvent {
public:
  using CWin32TypedEventBase::CWin32TypedEventBase;
  INativeEvent* GetNativeEvent() override { return mEvent; }
  Core::C2DPoint GetPosition() const override;
};

class CWin32MouseEvent : public CWin32PositionEvent, public IMouseEvent {
public:
  using CWin32PositionEvent::CWin32PositionEvent;
  INativeEvent* GetNativeEvent() override { return mEvent; }
  bool IsKeyDown(int modifier) const override { return IsModifierDown(modifier); }
  bool IsButtonDown(int button) const override;
  bool IsAnyButtonDown() const override { return (W() & 0x73) != 0; }
};

class CWin32MouseWheelEvent : public CWin32TypedEventBase, public IMouseWheelEvent {
public:
  using CWin32TypedEventBase::CWin32TypedEventBase;
  INativeEvent* GetNativeEvent() override { return mEvent; }
  int GetWheelSteps() const override;
  bool IsKeyDown(int modifier) const override { return IsModifierDown(modifier); }
};

class CWin32EnableEvent : public CWin32TypedEventBase, public IEnableEvent {
public:
  using CWin32TypedEventBase::CWin32TypedEventBase;
  INativeEvent* GetNativeEvent() override { return mEvent; }
  bool IsEnabled() const override { return W() == 1; }
};

class CWin32OpenEvent : public CWin32TypedEventBase, public IWindowCreateEvent {
public:
  using CWin32TypedEventBase::CWin32TypedEventBase;
  INativeEvent* GetNativeEvent() override { return mEvent; }
  /// The rectangle the window is made with; empty for a window gone.
  Core::C2DRectangle GetCreateRect() const override;
};

class CWin32SizeEvent : public CWin32TypedEventBase, public ISizeEvent {
public:
  using CWin32TypedEventBase::CWin32TypedEventBase;
  INativeEvent* GetNativeEvent() override { return mEvent; }
  Core::C2DSize GetSize() const override;
};

} // namespace Wicker::GUI
