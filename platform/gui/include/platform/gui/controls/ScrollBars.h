// The drawn scroll bars of a window (what WS_HSCROLL/WS_VSCROLL give on
// Win32): each bar is a child along the window's bottom or right edge that
// sends HScroll/VScroll with SB_ codes to the window (lParam 0, as a
// window's own bars do). Range, page and position are kept as SCROLLINFO
// keeps them and normalised as SetScrollInfo does. Arrows and the page
// area repeat while held (timers); the thumb sends THUMBTRACK while dragged
// and THUMBPOSITION on release; ENDSCROLL ends every mouse action. A bar
// given the focus scrolls from the keys (Home SB_TOP, End SB_BOTTOM).
#pragma once

#include <platform/gui/controls/Control.h>

namespace platform::gui::controls {

/// Scroll codes (the low word of HScroll/VScroll's wParam).
namespace sb {
inline constexpr std::uint32_t kLineUp = 0;
inline constexpr std::uint32_t kLineDown = 1;
inline constexpr std::uint32_t kPageUp = 2;
inline constexpr std::uint32_t kPageDown = 3;
inline constexpr std::uint32_t kThumbPosition = 4;
inline constexpr std::uint32_t kThumbTrack = 5;
inline constexpr std::uint32_t kTop = 6;
inline constexpr std::uint32_t kBottom = 7;
inline constexpr std::uint32_t kEndScroll = 8;
} // namespace sb

/// SCROLLINFO's fMask bits.
namespace sif {
inline constexpr std::uint32_t kRange = 0x01;
inline constexpr std::uint32_t kPage = 0x02;
inline constexpr std::uint32_t kPos = 0x04;
inline constexpr std::uint32_t kDisableNoScroll = 0x08;
inline constexpr std::uint32_t kTrackPos = 0x10;
inline constexpr std::uint32_t kAll = kRange | kPage | kPos | kTrackPos;
} // namespace sif

struct ScrollInfo {
  std::uint32_t mask = sif::kAll;
  std::int32_t min = 0;
  std::int32_t max = 0;
  std::uint32_t page = 0;
  std::int32_t pos = 0;
  std::int32_t trackPos = 0; ///< read only
};

/// The high word of HScroll/VScroll's wParam for the thumb codes.
constexpr std::int32_t scrollPosition(std::uint64_t wParam) {
  return static_cast<std::int32_t>((wParam >> 16) & 0xFFFFu);
}

enum class ScrollBarSide { Horizontal, Vertical };

/// One bar. UI thread only.
class ScrollBar final : public Control {
public:
  static constexpr const char* kClassName = "LmxScrollBar";
  /// The bar's thickness and each arrow's length.
  static constexpr std::int32_t kThickness = 17;
  static constexpr std::int32_t kMinThumb = 8;
  /// Held arrows and page areas repeat after the first delay, then at the interval.
  static constexpr std::uint32_t kFirstDelayMs = 300;
  static constexpr std::uint32_t kRepeatMs = 50;

  static ScrollBar* create(const ControlPlace& place, ScrollBarSide side);

  ScrollBarSide side() const { return mSide; }
  /// SetScrollInfo: the fields mask names, normalised: a minimum above the
  /// maximum (or a range of 2^31 or more) gives the range 0..0, the page is
  /// cut to the range, the position is kept in min..max-(page-1). Returns
  /// the position.
  std::int32_t setInfo(const ScrollInfo& info, bool redraw = true);
  /// GetScrollInfo (trackPos is the thumb's place while dragged, else pos).
  ScrollInfo info() const;
  /// Nothing to scroll: the range is not larger than the page.
  bool isScrollable() const;

  enum class Part { None, ArrowUp, PageUp, Thumb, PageDown, ArrowDown };
  /// Where a client point falls.
  Part partAt(std::int32_t x, std::int32_t y) const;
  /// The thumb's rectangle (empty when the bar cannot scroll).
  Rect thumbRect() const;

private:
  explicit ScrollBar(ScrollBarSide side) : mSide(side) {}
  std::optional<std::int64_t> handle(const Msg& msg) override;
  void paint();
  bool send(std::uint32_t code, std::int32_t pos = 0);
  /// The code of a key (arrows, Page Up/Down, Home SB_TOP, End SB_BOTTOM); none for other keys.
  static std::optional<std::uint32_t> keyCode(std::uint32_t key);
  std::uint32_t codeOf(Part part) const;
  std::int32_t length() const;
  std::int32_t positionForThumb(std::int32_t thumbStart) const;
  void stopRepeat();

  ScrollBarSide mSide;
  std::int32_t mMin = 0;
  std::int32_t mMax = 0;
  std::uint32_t mPage = 0;
  std::int32_t mPos = 0;
  std::int32_t mTrackPos = 0;
  bool mDisableNoScroll = false;
  Part mHeld = Part::None;
  bool mDragging = false;
  std::int32_t mDragOffset = 0;
  std::int32_t mPointerX = 0;
  std::int32_t mPointerY = 0;
  bool mRepeating = false;
};

/// A window's pair of bars, laid out along its edges. Call layout() when the
/// window's size changes; clientArea() is what is left for its content.
class ScrollBars {
public:
  /// Makes the bars asked for as children of owner (control ids 0).
  ScrollBars(Window& owner, bool horizontal, bool vertical);
  ScrollBars(const ScrollBars&) = delete;
  ScrollBars& operator=(const ScrollBars&) = delete;

  /// nullptr when not made or gone with the window.
  ScrollBar* bar(ScrollBarSide side) const;
  std::int32_t setInfo(ScrollBarSide side, const ScrollInfo& info, bool redraw = true);
  ScrollInfo info(ScrollBarSide side) const;
  void layout();
  Rect clientArea() const;

private:
  Window& mOwner;
  WindowHandle mOwnerHandle;
  ScrollBar* mH = nullptr;
  ScrollBar* mV = nullptr;
  WindowHandle mHHandle = 0;
  WindowHandle mVHandle = 0;
};

} // namespace platform::gui::controls
