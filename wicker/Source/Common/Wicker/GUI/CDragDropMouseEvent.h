#pragma once

#include "Wicker/GUI/CWin32NativeEvent.h"
#include "Wicker/GUI/ITypedEvents.h"

#include <cstdint>

namespace Wicker::GUI {

/// The mouse event of a system drag: the key-state word (MK_ bits with Alt
/// as 0x20) and the cursor point in the host widget's client coordinates.
class CDragDropMouseEvent : public virtual IMouseEvent, public virtual IPositionEvent {
public:
  static constexpr std::uint32_t kAlt = 0x20;

  CDragDropMouseEvent(std::uint32_t keyState, Core::C2DPoint point) : mKeys(keyState), mPoint(point) {}

  INativeEvent* GetNativeEvent() override { return &mPlaceholder; }
  bool IsKeyDown(int modifier) const override {
    switch (modifier) {
    case kModifierAlt:
      return (mKeys & kAlt) != 0;
    case kModifierShift:
      return (mKeys & 0x04) != 0;
    case kModifierControl:
      return (mKeys & 0x08) != 0;
    default:
      return false;
    }
  }
  bool IsButtonDown(int button) const override {
    switch (button) {
    case kButtonLeft:
      return (mKeys & 0x01) != 0;
    case kButtonRight:
      return (mKeys & 0x02) != 0;
    case kButtonMiddle:
      return (mKeys & 0x10) != 0;
    case kButtonExtra:
      return (mKeys & 0x60) != 0;
    default:
      return false;
    }
  }
  bool IsAnyButtonDown() const override { return (mKeys & 0x73) != 0; }
  Core::C2DPoint GetPosition() const override { return mPoint; }

private:
  std::uint32_t mKeys;
  Core::C2DPoint mPoint;
  CWin32NativeEvent mPlaceholder{kNoWindow, 0, 0, 0};
};

} // namespace Wicker::GUI
