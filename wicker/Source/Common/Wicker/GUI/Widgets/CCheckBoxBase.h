#pragma once
// The native check box over the platform's drawn automatic check box: it
// toggles itself on a click (or Space) and then reports the click to the
// events handler its subclass gives and to its clicked event.

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/GUI/CWidget.h"

#include <platform/gui/controls/Button.h>

namespace Wicker::GUI {

/// Told of each click of a button, after a check box toggled.
class IButtonEventsHandler {
public:
  virtual void OnButtonClicked() = 0;
  virtual ~IButtonEventsHandler() = default;
};

} // namespace Wicker::GUI

namespace Wicker::GUI::Widgets {

/// Window's thread only. Only subclasses are made (they give the handler).
class CCheckBoxBase : public CWidget {
public:
  CCheckBoxBase();
  ~CCheckBoxBase() override;

  bool CreateNativeWindow(IWidget* parent) override;
  void HandleNativeMessage(INativeEvent& event) override;
  virtual IButtonEventsHandler* GetButtonEventsHandler() = 0;

  /// The push-button look: the drawn control takes it when its window is
  /// made, and an existing one changes its style (seen at its next paint).
  void SetPushLike(bool pushLike);
  bool IsPushLike() const { return mPushLike; }
  /// BM_SETCHECK; nothing without a window. No notification.
  void SetChecked(bool checked);
  /// BM_GETCHECK; false without a window.
  bool IsChecked() const;
  /// Notified after every click, after the handler.
  Core::IEventProvider* GetClickedEvent() { return &mClickedEvent; }

  platform::gui::controls::Button* GetButton() const { return GetLiveWindow() != nullptr ? mButton : nullptr; }

private:
  Core::CEventProvider mClickedEvent;
  platform::gui::controls::Button* mButton = nullptr;
  bool mPushLike = false;
};

} // namespace Wicker::GUI::Widgets
