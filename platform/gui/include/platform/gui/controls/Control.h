// What the drawn controls share: the fixed system colours, the notification
// shapes they send their parent (Command, Notify, CtlColor*) and the base that
// binds a control object to its child window.
//
// A control's object lives exactly as long as its window: the window's
// handler owns it, so a parent that destroys a control from inside one of its
// notifications never leaves the control running on freed memory. After such
// a notification the control stops (nothing more runs for that input).
#pragma once

#include <platform/gui/Cursor.h>
#include <platform/gui/Fonts.h>
#include <platform/gui/Window.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform::gui::controls {

/// GetSysColor as a fixed table (opaque ARGB).
namespace syscolor {
inline constexpr std::uint32_t kWindow = 0xFFFFFFFFu;
inline constexpr std::uint32_t kWindowText = 0xFF000000u;
inline constexpr std::uint32_t kInfoBk = 0xFFFFFFE1u;
inline constexpr std::uint32_t kInfoText = 0xFF000000u;
inline constexpr std::uint32_t kBtnFace = 0xFFF0F0F0u;
inline constexpr std::uint32_t kBtnText = 0xFF000000u;
inline constexpr std::uint32_t kBtnShadow = 0xFFA0A0A0u;
inline constexpr std::uint32_t kGrayText = 0xFF6D6D6Du;
inline constexpr std::uint32_t kHighlight = 0xFF0078D7u;
inline constexpr std::uint32_t kHighlightText = 0xFFFFFFFFu;
inline constexpr std::uint32_t kWindowFrame = 0xFF646464u;
inline constexpr std::uint32_t kScrollBar = 0xFFE8E8E8u;
} // namespace syscolor

/// WM_NOTIFY's lParam points at one of these (NMHDR).
struct NotifyHeader {
  WindowHandle from = 0;
  std::uint64_t id = 0;
  std::int32_t code = 0;
};

/// CtlColorEdit/CtlColorStatic/CtlColorBtn: wParam points at these colours,
/// filled with the control's defaults; the parent may change them and
/// answers non-zero to have them used. lParam is the control's handle.
struct ControlColors {
  std::uint32_t text = syscolor::kWindowText;
  /// Behind the characters (the whole control when fill is 0).
  std::uint32_t background = syscolor::kWindow;
  /// The rest of the control; 0: the background.
  std::uint32_t fill = 0;
};

/// HIWORD/LOWORD of Command's wParam.
constexpr std::uint64_t makeCommandWParam(std::uint32_t id, std::uint32_t code) {
  return (std::uint64_t(code & 0xFFFFu) << 16) | (id & 0xFFFFu);
}
constexpr std::uint32_t commandId(std::uint64_t wParam) {
  return static_cast<std::uint32_t>(wParam & 0xFFFFu);
}
constexpr std::uint32_t commandCode(std::uint64_t wParam) {
  return static_cast<std::uint32_t>((wParam >> 16) & 0xFFFFu);
}

/// Where a control is made: its parent, place, control id, window style
/// (ws:: bits; kChild is added) and text.
struct ControlPlace {
  Window* parent = nullptr;
  Rect bounds;
  std::uint32_t id = 0;
  std::uint32_t style = ws::kVisible;
  std::string text;
};

/// UI thread only.
class Control {
public:
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  /// Valid while the control is (until its window's NcDestroy).
  Window& window() const { return *mWindow; }
  std::uint32_t id() const { return mId; }
  bool isAlive() const { return mWindow && mWindow->isAlive(); }

  /// WM_SETFONT / WM_GETFONT; the default GUI font until set.
  void setFont(Font font);
  const Font& font() const { return mFont; }

protected:
  Control() = default;

  /// Makes the child window of class className (registered on first use
  /// with classStyle) and binds owner to it; nullptr when the window
  /// cannot be made. The returned pointer is owner's object.
  template <class T> static T* make(std::shared_ptr<T> owner, const ControlPlace& place, const std::string& className,
                                    std::uint32_t classStyle) {
    T* raw = owner.get();
    return bind(std::move(owner), place, className, classStyle) ? raw : nullptr;
  }

  /// The control's handling; what it returns nullopt for goes to defaultProc.
  virtual std::optional<std::int64_t> handle(const Msg& msg) = 0;
  /// The class cursor (a CursorKind number): what SetCursor left to the
  /// default handling shows over the client area when the parent chose none.
  virtual int classCursor() const;

  /// Command(MAKEWPARAM(id, code), handle) to the parent. False when the
  /// control died during the notification: the caller must stop.
  bool notifyCommand(std::uint32_t code);
  /// Notify with a header (and what follows it in T) to the parent; the
  /// parent's answer, or nullopt when the control died meanwhile.
  std::optional<std::int64_t> notify(std::int32_t code);
  /// Asks the parent for colours with id (CtlColorEdit, CtlColorStatic, ...).
  ControlColors askColors(std::uint32_t id, ControlColors defaults);

  void repaint() {
    if (isAlive())
      mWindow->invalidate();
  }

private:
  std::int64_t setCursor(Window& w, const Msg& m);
  static bool bind(std::shared_ptr<Control> owner, const ControlPlace& place, const std::string& className,
                   std::uint32_t classStyle);

  Window* mWindow = nullptr;
  std::uint32_t mId = 0;
  Font mFont;
};

} // namespace platform::gui::controls
