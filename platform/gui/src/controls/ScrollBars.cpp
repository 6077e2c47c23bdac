/*
 * Runs a scroll bar as a child window of its own, and places up to two of them along an owner's
 * bottom and right edges. Pointer, timer, key and wheel input turns into HSCROLL or VSCROLL
 * messages sent to the bar's parent. The bar does not change its own position for them: the parent
 * answers by calling setInfo, and only a thumb drag keeps a separate track position meanwhile. Hit
 * testing, dragging and painting share the geometry of thumbRect. A send may destroy the bar, so
 * code that continues after one checks its result first.
 */
#include <platform/gui/controls/ScrollBars.h>

#include "Canvas.h"

#include <platform/gui/Keys.h>
#include <platform/gui/UiThread.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace platform::gui::controls {
namespace {

constexpr std::uint64_t kRepeatTimer = 1;
// Lines one wheel notch scrolls (SPI_GETWHEELSCROLLLINES' default).
constexpr int kWheelLines = 3;

} // namespace

ScrollBar* ScrollBar::create(const ControlPlace& place, ScrollBarSide side) {
  return make(std::shared_ptr<ScrollBar>(new ScrollBar(side)), place, kClassName, 0);
}

// Takes the fields the mask selects, then fits page and position to the range again, whichever of
// them changed. With 0..99 and a page of 10 the highest position is 99 - 9 = 90, so a request for
// 95 stores and returns 90. Pages of 0 and 1 both allow positions up to the maximum.
std::int32_t ScrollBar::setInfo(const ScrollInfo& in, bool redraw) {
  if (in.mask & sif::kPage)
    mPage = in.page;
  if (in.mask & sif::kPos)
    mPos = in.pos;
  if (in.mask & sif::kRange) {
    // SetScrollInfo's rule: an inverted or too wide range becomes 0..0.
    const std::int64_t span = std::int64_t(in.max) - std::int64_t(in.min);
    if (span < 0 || span >= 0x80000000ll)
      mMin = mMax = 0;
    else
      mMin = in.min, mMax = in.max;
  }
  // Computed in 64 bits, since the widest range accepted holds 0x80000000 positions, one more than
  // a signed 32-bit value can count.
  const std::int64_t range = std::int64_t(mMax) - mMin + 1;
  if (std::int64_t(mPage) > range)
    mPage = static_cast<std::uint32_t>(range);
  const std::int64_t highest = std::int64_t(mMax) - std::max<std::int64_t>(std::int64_t(mPage) - 1, 0);
  mPos = static_cast<std::int32_t>(std::clamp<std::int64_t>(mPos, mMin, std::max<std::int64_t>(highest, mMin)));
  mDisableNoScroll = (in.mask & sif::kDisableNoScroll) != 0;
  // During a drag the thumb follows the pointer, so a parent that calls setInfo while handling
  // THUMBTRACK must not pull it elsewhere.
  if (!mDragging)
    mTrackPos = mPos;
  if (redraw)
    repaint();
  return mPos;
}

// The track position differs from the position only during a drag. A parent reads it here in full,
// as the message carries just 16 bits of it.
ScrollInfo ScrollBar::info() const {
  return {sif::kAll, mMin, mMax, mPage, mPos, mDragging ? mTrackPos : mPos};
}

// A page as large as the range leaves nothing to scroll. The second test excludes 0..0 with a page
// of 0, where one position would still exceed the page.
bool ScrollBar::isScrollable() const {
  return std::int64_t(mMax) - mMin + 1 > std::int64_t(mPage) && mMax > mMin;
}

std::int32_t ScrollBar::length() const {
  const Rect c = window().clientRect();
  return mSide == ScrollBarSide::Horizontal ? c.width() : c.height();
}

// Empty when the bar is disabled, has nothing to scroll or is too short for a thumb. For a track
// of 200 pixels, a range of 0..99 and a page of 10, the thumb is 200 * 10 / 100 = 20 long, if
// kMinThumb is no larger. Position 45 then puts it 45 * 180 / 90 = 90 pixels past the first arrow.
Rect ScrollBar::thumbRect() const {
  if (!isScrollable() || !window().isEnabled())
    return {};
  const std::int32_t len = length();
  // On a very short bar the arrows share the length between them, so they never overlap.
  const std::int32_t arrow = std::min(kThickness, len / 2);
  const std::int32_t track = len - 2 * arrow;
  const std::int64_t range = std::int64_t(mMax) - mMin + 1;
  std::int32_t thumb = mPage == 0 ? kThickness : static_cast<std::int32_t>(std::int64_t(track) * mPage / range);
  thumb = std::max(thumb, kMinThumb);
  if (thumb > track)
    return {}; // no room for a thumb
  // The distance between the lowest and highest reachable positions, not the whole range: this is
  // what brings the thumb flush against the last arrow at the highest position.
  const std::int64_t span = std::int64_t(mMax) - mMin - std::max<std::int64_t>(std::int64_t(mPage) - 1, 0);
  const std::int32_t at = mDragging ? mTrackPos : mPos;
  const std::int32_t start =
      arrow + (span > 0 ? static_cast<std::int32_t>((std::int64_t(at) - mMin) * (track - thumb) / span) : 0);
  const Rect c = window().clientRect();
  return mSide == ScrollBarSide::Horizontal ? Rect{start, 0, start + thumb, c.bottom}
                                            : Rect{0, start, c.right, start + thumb};
}

// The inverse of thumbRect, for a thumb start in client pixels. Starts beyond the track are
// clamped to its ends, and the result is rounded to the nearest position: with 180 pixels of room
// and a span of 90, a start 91 pixels past the arrow gives 45.5, hence 46.
std::int32_t ScrollBar::positionForThumb(std::int32_t thumbStart) const {
  const Rect t = thumbRect();
  const std::int32_t thumb = mSide == ScrollBarSide::Horizontal ? t.width() : t.height();
  const std::int32_t arrow = std::min(kThickness, length() / 2);
  const std::int32_t room = length() - 2 * arrow - thumb;
  const std::int64_t span = std::int64_t(mMax) - mMin - std::max<std::int64_t>(std::int64_t(mPage) - 1, 0);
  if (room <= 0 || span <= 0)
    return mMin;
  const double v = double(std::clamp(thumbStart - arrow, 0, room)) * double(span) / room;
  return static_cast<std::int32_t>(mMin + std::llround(v));
}

ScrollBar::Part ScrollBar::partAt(std::int32_t x, std::int32_t y) const {
  if (!window().clientRect().contains(x, y))
    return Part::None;
  const std::int32_t along = mSide == ScrollBarSide::Horizontal ? x : y;
  const std::int32_t len = length();
  const std::int32_t arrow = std::min(kThickness, len / 2);
  if (along < arrow)
    return Part::ArrowUp;
  if (along >= len - arrow)
    return Part::ArrowDown;
  // Without a thumb, the stretch between the arrows belongs to no part, so pressing there does
  // nothing.
  const Rect t = thumbRect();
  if (t.isEmpty())
    return Part::None;
  const std::int32_t t0 = mSide == ScrollBarSide::Horizontal ? t.left : t.top;
  const std::int32_t t1 = mSide == ScrollBarSide::Horizontal ? t.right : t.bottom;
  if (along < t0)
    return Part::PageUp;
  if (along >= t1)
    return Part::PageDown;
  return Part::Thumb;
}

std::uint32_t ScrollBar::codeOf(Part part) const {
  switch (part) {
  case Part::ArrowUp:
    return sb::kLineUp;
  case Part::ArrowDown:
    return sb::kLineDown;
  case Part::PageUp:
    return sb::kPageUp;
  case Part::PageDown:
    return sb::kPageDown;
  default:
    return sb::kEndScroll;
  }
}

std::optional<std::uint32_t> ScrollBar::keyCode(std::uint32_t key) {
  switch (key) {
  case vk::kUp:
  case vk::kLeft:
    return sb::kLineUp;
  case vk::kDown:
  case vk::kRight:
    return sb::kLineDown;
  case vk::kPrior:
    return sb::kPageUp;
  case vk::kNext:
    return sb::kPageDown;
  case vk::kHome:
    return sb::kTop;
  case vk::kEnd:
    return sb::kBottom;
  default:
    return std::nullopt;
  }
}

// Packs the code into the low 16 bits and the position into the next 16, so a position of 70000
// arrives as 4464. Returns whether the bar outlived the parent's handling; after false, its
// members must not be touched.
bool ScrollBar::send(std::uint32_t code, std::int32_t pos) {
  if (!isAlive())
    return false;
  if (Window* owner = window().parent()) {
    const std::uint64_t wParam = (std::uint64_t(static_cast<std::uint16_t>(pos)) << 16) | code;
    owner->send(mSide == ScrollBarSide::Horizontal ? msg::kHScroll : msg::kVScroll, wParam, 0);
  }
  return isAlive();
}

void ScrollBar::stopRepeat() {
  if (mRepeating && isAlive())
    window().killTimer(kRepeatTimer);
  mRepeating = false;
}

std::optional<std::int64_t> ScrollBar::handle(const Msg& m) {
  Window& w = window();
  switch (m.id) {
  // The background counts as erased because paint fills the whole client area.
  case msg::kEraseBkgnd:
    return 1;
  case msg::kPaint:
    paint();
    return 0;
  case msg::kLButtonDown:
  // Treated as a press, so the second of two quick clicks scrolls as well.
  case msg::kLButtonDblClk: {
    if (!w.isEnabled() || !isScrollable())
      return 0;
    mPointerX = lParamX(m.lParam);
    mPointerY = lParamY(m.lParam);
    const Part part = partAt(mPointerX, mPointerY);
    if (part == Part::None)
      return 0;
    w.setCapture();
    mHeld = part;
    if (part == Part::Thumb) {
      const Rect t = thumbRect();
      mDragging = true;
      mTrackPos = mPos;
      // Keeps the grabbed point of the thumb under the pointer: pressed at 57 on a thumb starting
      // at 50, the offset is 7, and moving to 67 asks for a start of 60.
      mDragOffset = mSide == ScrollBarSide::Horizontal ? mPointerX - t.left : mPointerY - t.top;
      repaint();
      return 0;
    }
    // Started before the send, after which the bar may be gone. The first step goes out at once;
    // the timer only delays the following ones.
    mRepeating = w.setTimer(kRepeatTimer, std::chrono::milliseconds(kFirstDelayMs));
    send(codeOf(part));
    return 0;
  }
  case msg::kMouseMove:
    // Recorded even without a drag, because the repeat timer tests this point against the held
    // part.
    mPointerX = lParamX(m.lParam);
    mPointerY = lParamY(m.lParam);
    if (mDragging) {
      const std::int32_t along = mSide == ScrollBarSide::Horizontal ? mPointerX : mPointerY;
      const std::int32_t track = positionForThumb(along - mDragOffset);
      if (track != mTrackPos) {
        // Stored before the send, so that a parent calling info() from its handler sees the new
        // track position.
        mTrackPos = track;
        repaint();
        send(sb::kThumbTrack, track);
      }
    }
    return 0;
  case msg::kTimer:
    if (m.wParam != kRepeatTimer)
      return std::nullopt;
    // Repeats only while the pointer stays on the part pressed (a page
    // repeat stops when the thumb has come under the pointer).
    if (mHeld != Part::None && mHeld != Part::Thumb) {
      // Set again on every tick of a held part, also while the pointer is off it, so scrolling
      // resumes when the pointer returns.
      w.setTimer(kRepeatTimer, std::chrono::milliseconds(kRepeatMs));
      if (partAt(mPointerX, mPointerY) == mHeld)
        send(codeOf(mHeld));
    } else {
      stopRepeat();
    }
    return 0;
  case msg::kLButtonUp:
  case msg::kCaptureChanged: {
    if (mHeld == Part::None)
      return 0;
    // The state is cleared before anything that can call back: a kCaptureChanged caused by the
    // release finds mHeld at None and returns, and setInfo called for THUMBPOSITION can already
    // move the thumb. Losing the capture ends a drag with the same two messages as letting go.
    const bool dragged = mDragging;
    mHeld = Part::None;
    mDragging = false;
    stopRepeat();
    if (m.id == msg::kLButtonUp && w.thread().tree().capture() == &w)
      w.thread().tree().releaseCapture();
    repaint();
    if (dragged && !send(sb::kThumbPosition, mTrackPos))
      return 0;
    send(sb::kEndScroll);
    return 0;
  }
  case msg::kKeyDown:
  case msg::kKeyUp: {
    // A bar with the focus scrolls from the keys as a scroll-bar control
    // does: each press sends its code, the release ENDSCROLL.
    const std::optional<std::uint32_t> code = keyCode(static_cast<std::uint32_t>(m.wParam));
    if (!code)
      return std::nullopt;
    if (w.isEnabled() && isScrollable())
      send(m.id == msg::kKeyDown ? *code : sb::kEndScroll);
    return 0;
  }
  case msg::kMouseWheel: {
    if (!w.isEnabled() || !isScrollable())
      return 0;
    // Division drops partial notches, so a smaller delta sends nothing, while two whole notches
    // send six line codes.
    const int notches = wheelDelta(m.wParam) / kWheelDelta;
    const std::uint32_t code = notches > 0 ? sb::kLineUp : sb::kLineDown;
    for (int i = 0; i < std::abs(notches) * kWheelLines; ++i)
      if (!send(code))
        return 0;
    return 0;
  }
  default:
    return std::nullopt;
  }
}

void ScrollBar::paint() {
  Canvas c(window());
  if (!c.isValid())
    return;
  const Rect all = window().clientRect();
  const bool live = window().isEnabled() && isScrollable();
  c.fill(all, syscolor::kScrollBar);
  const std::int32_t len = length();
  const std::int32_t arrow = std::min(kThickness, len / 2);
  const bool horizontal = mSide == ScrollBarSide::Horizontal;
  const Rect first = horizontal ? Rect{0, 0, arrow, all.bottom} : Rect{0, 0, all.right, arrow};
  const Rect last = horizontal ? Rect{len - arrow, 0, len, all.bottom} : Rect{0, len - arrow, all.right, len};
  cairo_t* cr = c.cr();
  for (int end = 0; end < 2; ++end) {
    const Rect& r = end == 0 ? first : last;
    const bool pressed = end == 0 ? mHeld == Part::ArrowUp : mHeld == Part::ArrowDown;
    c.fill(r, pressed ? syscolor::kBtnShadow : syscolor::kBtnFace);
    c.setColor(live ? syscolor::kWindowText : syscolor::kGrayText);
    const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
    // Mirrors the triangle: its tip lies 2.5 pixels from the centre towards the bar's end, its
    // base 1.5 pixels the other way.
    const double s = end == 0 ? -1 : 1;
    if (horizontal) {
      cairo_move_to(cr, cx + s * 2.5, cy);
      cairo_line_to(cr, cx - s * 1.5, cy - 4);
      cairo_line_to(cr, cx - s * 1.5, cy + 4);
    } else {
      cairo_move_to(cr, cx, cy + s * 2.5);
      cairo_line_to(cr, cx - 4, cy - s * 1.5);
      cairo_line_to(cr, cx + 4, cy - s * 1.5);
    }
    cairo_close_path(cr);
    cairo_fill(cr);
  }
  const Rect t = thumbRect();
  if (!t.isEmpty()) {
    const Rect inset =
        horizontal ? Rect{t.left, t.top + 2, t.right, t.bottom - 2} : Rect{t.left + 2, t.top, t.right - 2, t.bottom};
    c.fill(inset, mDragging ? syscolor::kWindowFrame : syscolor::kBtnShadow);
  }
}

// Each bar's handle is kept beside its raw pointer, because bar() must be able to ask whether the
// window still exists without touching the object.
ScrollBars::ScrollBars(Window& owner, bool horizontal, bool vertical) : mOwner(owner), mOwnerHandle(owner.handle()) {
  const auto make = [&](ScrollBarSide side) {
    ControlPlace p;
    p.parent = &owner;
    p.style = ws::kVisible;
    return ScrollBar::create(p, side);
  };
  if (horizontal && (mH = make(ScrollBarSide::Horizontal)))
    mHHandle = mH->window().handle();
  if (vertical && (mV = make(ScrollBarSide::Vertical)))
    mVHandle = mV->window().handle();
  layout();
}

ScrollBar* ScrollBars::bar(ScrollBarSide side) const {
  ScrollBar* b = side == ScrollBarSide::Horizontal ? mH : mV;
  const WindowHandle h = side == ScrollBarSide::Horizontal ? mHHandle : mVHandle;
  // The bars go with their window; the tree knows whether they still are.
  if (!b || !mOwner.thread().tree().find(h))
    return nullptr;
  return b;
}

// The bar is updated first, since whether it shows depends on the new range and page. A change of
// visibility needs a new layout, as the other bar gains or loses the corner. Returns 0 when there
// is no such bar.
std::int32_t ScrollBars::setInfo(ScrollBarSide side, const ScrollInfo& info, bool redraw) {
  ScrollBar* b = bar(side);
  if (!b)
    return 0;
  const bool shown = b->window().isVisible();
  const std::int32_t pos = b->setInfo(info, redraw);
  // As Win32: a bar with nothing to scroll is hidden unless asked to stay disabled.
  const bool show = b->isScrollable() || (info.mask & sif::kDisableNoScroll) != 0;
  if (show != shown) {
    b->window().show(show);
    layout();
  }
  return pos;
}

ScrollInfo ScrollBars::info(ScrollBarSide side) const {
  ScrollBar* b = bar(side);
  return b ? b->info() : ScrollInfo{};
}

// When both bars show, each stops one thickness short and leaves the corner free. A hidden bar is
// placed too, but takes no room from the other. Nothing in these methods follows the owner's size,
// so a resize needs a call here.
void ScrollBars::layout() {
  if (!mOwner.thread().tree().find(mOwnerHandle))
    return;
  const Rect c = mOwner.clientRect();
  ScrollBar* h = bar(ScrollBarSide::Horizontal);
  ScrollBar* v = bar(ScrollBarSide::Vertical);
  const bool hShown = h && h->window().isVisible();
  const bool vShown = v && v->window().isVisible();
  const std::int32_t t = ScrollBar::kThickness;
  if (h)
    h->window().setBounds(Rect{0, c.bottom - t, c.right - (vShown ? t : 0), c.bottom});
  if (v)
    v->window().setBounds(Rect{c.right - t, 0, c.right, c.bottom - (hShown ? t : 0)});
}

Rect ScrollBars::clientArea() const {
  Rect c = mOwner.clientRect();
  if (ScrollBar* h = bar(ScrollBarSide::Horizontal); h && h->window().isVisible())
    c.bottom -= ScrollBar::kThickness;
  if (ScrollBar* v = bar(ScrollBarSide::Vertical); v && v->window().isVisible())
    c.right -= ScrollBar::kThickness;
  return c;
}

} // namespace platform::gui::controls
