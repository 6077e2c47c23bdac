#pragma once
// Where a native child widget's window life events go (creation, destruction,
// moves, sizes, enabling), and the default receiver that gives each back to
// the window's previous handling.
#include "Wicker/GUI/ISystemObject.h"
#include "Wicker/GUI/ITypedEvents.h"

namespace Wicker::GUI {

class IWidgetEventsTarget {
public:
  /// False makes the window's creation fail.
  virtual bool OnCreate(IWindowCreateEvent& event) = 0;
  virtual void OnDestroy(IEvent& event) = 0;
  virtual void OnSize(ISizeEvent& event) = 0;
  virtual void OnMove(IPositionEvent& event) = 0;
  virtual void OnEnable(IEnableEvent& event) = 0;
  virtual ~IWidgetEventsTarget() = default;
};

/// Answers creation with true and passes every other event's native message
/// to the owner's previous handling.
class CNativeWidgetEventsHandler : public IWidgetEventsTarget {
public:
  explicit CNativeWidgetEventsHandler(IWindowProc* owner) : mOwner(owner) {}
  bool OnCreate(IWindowCreateEvent& event) override {
    (void)event;
    return true;
  }
  void OnDestroy(IEvent& event) override { Forward(event); }
  void OnSize(ISizeEvent& event) override { Forward(event); }
  void OnMove(IPositionEvent& event) override { Forward(event); }
  void OnEnable(IEnableEvent& event) override { Forward(event); }

private:
  void Forward(IEvent& event) {
    if (INativeEvent* native = event.GetNativeEvent())
      mOwner->HandleWindowMessage(*native);
  }
  IWindowProc* mOwner;
};

} // namespace Wicker::GUI
