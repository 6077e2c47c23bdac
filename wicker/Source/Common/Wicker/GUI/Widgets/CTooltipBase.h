#pragma once
// The native tooltip over the platform's drawn tip: one tool, the whole
// window of the widget it follows, whose text is kept equal to a text value.
// The followed widget's mouse messages are relayed to the tip; a press hides
// it (or, with show-on-click, shows it at once) and leaving hides it.
//
// The tip is no child window: the widget holds the platform's tip object
// (through ITipControl, so the typed calls can be recorded) instead of a
// window of its own.

#include "Wicker/Core/TCommand.h"
#include "Wicker/Core/TValueInterfaces.h"
#include "Wicker/GUI/CWidget.h"
#include "Wicker/Graphics/IFont.h"

#include <platform/gui/controls/Tooltip.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Wicker::GUI {
class CLightWidget;
class IEvent;
} // namespace Wicker::GUI

namespace Wicker::GUI::Widgets {

/// The typed calls a tooltip makes of the platform's tip.
class ITipControl {
public:
  virtual void AddWindowTool(platform::gui::Window& window, const std::string& text) = 0;
  virtual void UpdateText(platform::gui::Window& window, const std::string& text) = 0;
  virtual void SetMaxWidth(std::int32_t px) = 0;
  /// Opaque ARGB each.
  virtual void SetColors(std::uint32_t background, std::uint32_t text) = 0;
  /// The low 16 bits of a time, as TTM_SETDELAYTIME takes it.
  virtual void SetDelay(platform::gui::controls::TipDelay which, std::uint32_t ms) = 0;
  virtual void Activate(bool active) = 0;
  virtual void SetFont(const platform::gui::Font& font) = 0;
  /// The font the tip draws with; nullptr when it cannot tell (a recording tip).
  virtual const platform::gui::Font* GetFont() const { return nullptr; }
  virtual void RelayEvent(platform::gui::Window& from, const platform::gui::Msg& message) = 0;
  /// The drawn tip behind the calls; nullptr for a recording one.
  virtual platform::gui::controls::Tooltip* GetPlatformTip() { return nullptr; }
  virtual ~ITipControl() = default;
};

/// Makes the tip of a window style (0x03 standard, 0x43 balloon) on a thread.
using TipControlFactory =
    std::function<std::unique_ptr<ITipControl>(platform::gui::UiThread& thread, std::uint32_t style)>;

/// Window's thread only.
class CTooltipBase : public CWidget {
public:
  static constexpr std::uint32_t kStandardStyle = 0x03;
  static constexpr std::uint32_t kBalloonStyle = 0x43;
  static constexpr std::int32_t kMaxTipWidth = 4096;

  /// text is not owned and must outlive the tooltip; tipStyle 1 is a balloon.
  CTooltipBase(const Core::TIConstValue<const char*>* text, int tipStyle);
  ~CTooltipBase() override;

  /// The tip of every tooltip made afterwards (the platform's tip when unset).
  static void SetTipControlFactory(TipControlFactory factory);

  /// Follows the native widget parent.
  bool CreateNativeWindow(IWidget* parent) override;
  /// Follows a light widget inside its host: the host's mouse messages are
  /// relayed, and the tip hides when the light widget loses the mouse;
  /// false without a host.
  bool CreateInParentObject(CLightWidget* parent);
  /// Lets go of the followed widget and drops the tip, so that the widget
  /// may go first; a later creation follows again.
  void Detach();

  /// Opaque RGB (0xRRGGBB); applied now and at every creation.
  void SetBackgroundColor(std::uint32_t rgb);
  void SetTextColor(std::uint32_t rgb);
  /// Milliseconds; the low 16 bits reach the tip (-1 restores its default).
  void SetInitialDelay(std::int32_t ms);
  void SetShowTime(std::int32_t ms);
  void SetShowOnClick(bool on) { mShowOnClick = on; }
  bool GetShowOnClick() const { return mShowOnClick; }
  /// The values set (-1 for a colour or delay never set).
  std::int64_t GetBackgroundColor() const { return mBackground ? std::int64_t(*mBackground) : -1; }
  std::int64_t GetTextColor() const { return mTextColor ? std::int64_t(*mTextColor) : -1; }
  std::int32_t GetInitialDelay() const { return mInitialDelay.value_or(-1); }
  std::int32_t GetShowTime() const { return mShowTime.value_or(-1); }
  /// Holds a copy; applied now and at every creation (the tip keeps its own
  /// font until one is set).
  void SetFont(const Graphics::IFont& font);
  /// The font the tip draws with: asked of the tip while it exists (a font
  /// of its own replaces the one held), else the one held, which starts as
  /// the default GUI font. Never null; the same object while nothing changed.
  const Graphics::IFont* GetFont();
  std::uint32_t GetWindowStyle() const { return mTipStyle == 1 ? kBalloonStyle : kStandardStyle; }

  /// The tip while it exists.
  ITipControl* GetTip() const { return mTip.get(); }

private:
  bool CreateTooltipWindow(IWidget* host);
  void Unfollow();
  void OnTextChanged();
  void OnNativeEvent(IEvent& event);
  void OnMouseOverChanged();
  std::string CurrentText() const;
  void ApplyColors();

  const Core::TIConstValue<const char*>* mText;
  int mTipStyle;
  bool mShowOnClick = false;
  std::optional<std::uint32_t> mBackground;
  std::optional<std::uint32_t> mTextColor;
  std::optional<std::int32_t> mInitialDelay;
  std::optional<std::int32_t> mShowTime;
  std::unique_ptr<ITipControl> mTip;
  std::unique_ptr<Graphics::IFont> mFont;
  bool mFontSet = false;
  platform::gui::WindowHandle mToolWindow = 0;
  IWidgetBase* mFollowed = nullptr;
  CLightWidget* mFollowedLight = nullptr;
  Core::TArgCommand<CTooltipBase, IEvent&> mNativeListener;
  Core::TCommand<CTooltipBase> mMouseOverListener;
  Core::TCommand<CTooltipBase> mTextListener;
};

} // namespace Wicker::GUI::Widgets
