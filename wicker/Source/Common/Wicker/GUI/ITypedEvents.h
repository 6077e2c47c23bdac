#pragma once

#include "Wicker/Core/C2DRectangle.h"
#include "Wicker/GUI/INativeEvent.h"

namespace Wicker::GUI {

/// Key codes of IKeyEvent::GetKey; 0 for characters (WM_CHAR).
enum EKeyCode : int {
  kKeyCharacter = 0,
  kKeyReturn = 1,
  kKeySpace = 2,
  kKeyTab = 3,
  kKeyEscape = 4,
  kKeyShift = 5,
  kKeyAlt = 6,
  kKeyUp = 7,
  kKeyDown = 8,
  kKeyLeft = 9,
  kKeyRight = 10,
  kKeyPageUp = 11,
  kKeyPageDown = 12,
  kKeyDelete = 13,
  kKeyBackspace = 14,
  kKeyOther = 15,
};

/// Modifier indexes of IsKeyDown; index 2 has no key here and is never down.
enum EModifier : int { kModifierAlt = 0, kModifierShift = 1, kModifierNone = 2, kModifierControl = 3 };

/// Button indexes of IsButtonDown; 3 is either extra button.
enum EMouseButton : int { kButtonLeft = 0, kButtonRight = 1, kButtonMiddle = 2, kButtonExtra = 3 };

class IKeyEvent : public virtual IEvent {
public:
  virtual int GetKey() const = 0;
  /// The character of WM_CHAR; 255 for other messages.
  virtual unsigned char GetChar() const = 0;
  virtual bool IsKeyDown(int modifier) const = 0;
  virtual int GetRepeatCount() const = 0;
};

class IHotKeyEvent : public virtual IEvent {
public:
  virtual int GetKey() const = 0;
  virtual int GetModifiers() const = 0;
};

class IMouseEvent : public virtual IEvent {
public:
  virtual bool IsKeyDown(int modifier) const = 0;
  virtual bool IsButtonDown(int button) const = 0;
  virtual bool IsAnyButtonDown() const = 0;
};

class IPositionEvent : public virtual IEvent {
public:
  virtual Core::C2DPoint GetPosition() const = 0;
};

class IMouseWheelEvent : public virtual IEvent {
public:
  /// Whole notches of 120, truncated toward zero.
  virtual int GetWheelSteps() const = 0;
  virtual bool IsKeyDown(int modifier) const = 0;
};

class IEnableEvent : public virtual IEvent {
public:
  virtual bool IsEnabled() const = 0;
};

class IWindowCreateEvent : public virtual IEvent {
public:
  virtual Core::C2DRectangle GetCreateRect() const = 0;
};

class ISizeEvent : public virtual IEvent {
public:
  virtual Core::C2DSize GetSize() const = 0;
};

} // namespace Wicker::GUI
