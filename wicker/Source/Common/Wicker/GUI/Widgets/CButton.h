#pragma once
// The native push button over the platform's drawn button: a text, the
// default-button look (which follows the focus), Enter and Space, and a
// click that runs OnClicked and then the clicked event's listeners.

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/GUI/CWidget.h"
#include "Wicker/GUI/IButton.h"
#include "Wicker/Graphics/IFont.h"

#include <platform/gui/controls/Button.h>

#include <memory>
#include <string>

namespace Wicker::GUI::Widgets {

/// Window's thread only.
class CButton : public CWidget, public virtual IButton {
public:
  CButton();
  ~CButton() override;

  bool CreateNativeWindow(IWidget* parent) override;
  void HandleNativeMessage(INativeEvent& event) override;
  /// Runs first on each click, before the clicked event; nothing here.
  virtual void OnClicked() {}

  /// Null gives the empty text; applied now or when the window is made.
  void SetText(const char* text);
  const std::string& GetText() const { return mText; }
  /// Holds a copy; applied now and at every creation (the default GUI font until set).
  void SetFont(const Graphics::IFont& font);
  /// The copy SetFont keeps; null until then.
  const Graphics::IFont* GetFont() const { return mFont.get(); }
  /// Notified after each click, in the order the listeners were added.
  Core::IEventProvider* GetClickedEvent() { return &mClickedEvent; }

  // IButton
  void SetDefault(bool isDefault) override;
  /// BM_CLICK: reports a click as a mouse click does (nothing when disabled).
  void Click() override;
  bool IsDefault() const { return mIsDefault; }

  platform::gui::controls::Button* GetButton() const { return GetLiveWindow() != nullptr ? mButton : nullptr; }

private:
  Core::CEventProvider mClickedEvent;
  std::string mText;
  bool mIsDefault = false;
  platform::gui::controls::Button* mButton = nullptr;
  std::unique_ptr<Graphics::IFont> mFont;
};

} // namespace Wicker::GUI::Widgets
