#pragma once

#include "Wicker/GUI/ITypedEvents.h"

namespace Wicker::GUI::Private {

/// A host's mouse event as one light widget sees it: the position shifted by
/// the offset (minus the widget's position in the host), every other answer
/// the source's. Lives on the stack for one forwarded call.
class CTranslatedMouseEvent : public IMouseEvent, public IPositionEvent {
public:
  CTranslatedMouseEvent(IMouseEvent& source, Core::C2DPoint offset) : mSource(source), mOffset(offset) {}
  INativeEvent* GetNativeEvent() override { return mSource.GetNativeEvent(); }
  bool IsKeyDown(int modifier) const override { return mSource.IsKeyDown(modifier); }
  bool IsButtonDown(int button) const override { return mSource.IsButtonDown(button); }
  bool IsAnyButtonDown() const override { return mSource.IsAnyButtonDown(); }
  Core::C2DPoint GetPosition() const override {
    Core::C2DPoint p = PositionOf(mSource);
    return {p.GetX() + mOffset.GetX(), p.GetY() + mOffset.GetY()};
  }

  /// The event's position; (0, 0) for an event without one.
  static Core::C2DPoint PositionOf(const IMouseEvent& e) {
    auto* positioned = dynamic_cast<const IPositionEvent*>(&e);
    return positioned != nullptr ? positioned->GetPosition() : Core::C2DPoint();
  }

private:
  IMouseEvent& mSource;
  Core::C2DPoint mOffset;
};

} // namespace Wicker::GUI::Private
