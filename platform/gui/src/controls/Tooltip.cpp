/*
 * Shows one popup with a short text some time after the pointer enters a registered tool, and
 * takes it away on a press, on leaving, or when its time is up. Windows pass their mouse messages
 * to relayEvent(), which finds the tool, records it as the hot one and schedules a show; tick(),
 * driven by the popup's timer and by relayed events, carries out what is due. While shown, the
 * popup captures the mouse, so its own window procedure feeds events back into relayEvent().
 */
#include <platform/gui/controls/Tooltip.h>

#include "Canvas.h"
#include "PopupPlace.h"

#include <platform/gui/UiThread.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace platform::gui::controls {
namespace {

constexpr std::uint64_t kTipTimer = 1;

bool isMouse(std::uint32_t id) {
  return id >= msg::kMouseMove && id <= msg::kMouseHWheel;
}

bool isPress(std::uint32_t id) {
  return id == msg::kLButtonDown || id == msg::kRButtonDown || id == msg::kMButtonDown || id == msg::kXButtonDown ||
         id == msg::kLButtonDblClk || id == msg::kRButtonDblClk || id == msg::kMButtonDblClk;
}

// Time a is at or after b on the wrapping millisecond clock.
bool reached(std::uint32_t now, std::uint32_t at) {
  // The unsigned difference wraps and its sign tells the order: at = 0xFFFFFFF0 and now = 0x10
  // give 0x20, so the time is reached. This holds while the two lie less than 2^31 ms (about 24
  // days) apart.
  return static_cast<std::int32_t>(now - at) >= 0;
}

} // namespace

Tooltip::Tooltip(UiThread& thread) : mThread(thread), mAlive(std::make_shared<Tooltip*>(this)) {
  mFont = Fonts::instance().resolve(Fonts::defaultGuiFont());
  ClassRegistry::add({kClassName, 0, std::nullopt});
  CreateParams p;
  p.className = kClassName;
  p.style = ws::kPopup; // hidden until a tip shows
  p.bounds = Rect::ofSize(0, 0, 1, 1);
  p.rootKind = RootKind::Popup;
  // The procedure holds a shared cell with the tooltip's address, not the address itself. The
  // destructor nulls the cell before it destroys the popup, so late messages get the default
  // handling instead of reaching a dead object.
  p.proc = [alive = mAlive](Window& w, const Msg& m) -> std::int64_t {
    Tooltip* self = *alive;
    if (!self || m.id == msg::kNcCreate || m.id == msg::kCreate)
      return w.defaultProc(m);
    switch (m.id) {
    case msg::kEraseBkgnd:
      return 1;
    case msg::kPaint:
      self->paint(w);
      return 0;
    case msg::kTimer:
      self->tick(self->mThread.tree().now());
      return 0;
    case msg::kClose:
      // A press outside while the tip holds the grab.
      self->hide(m.time);
      // The hot tool stays recorded, so further moves over it bring no new tip; moving off it
      // clears the flag.
      self->mSuppressed = true;
      return 0;
    default:
      if (isMouse(m.id) && self->mShown) {
        // The shown tip holds the mouse (its popup has the grab): each event
        // counts as relayed by the tool's window and goes on to that window.
        if (Window* hot = self->mThread.tree().find(self->mHotWindow)) {
          const WindowHandle hotHandle = hot->handle();
          const Rect b = w.bounds();
          const auto [ox, oy] = toScreen(*hot, 0, 0);
          Msg moved = m;
          // Popup coordinates become the tool window's by way of the screen: a popup at left 300,
          // x 5 and a window whose client area starts at 250 give 300 + 5 - 250 = 55.
          moved.lParam = makeLParam(b.left + lParamX(m.lParam) - ox, b.top + lParamY(m.lParam) - oy);
          self->relayEvent(*hot, moved);
          // relayEvent() may hide the tip and run other window code, so both the window and this
          // object are checked anew before the message is passed on.
          if (Window* still = self->mThread.tree().find(hotHandle); still && *alive)
            still->send(moved.id, moved.wParam, moved.lParam);
        } else {
          self->hide(m.time);
        }
        return 0;
      }
      return w.defaultProc(m);
    }
  };
  mTip = Window::create(thread, p);
}

Tooltip::~Tooltip() {
  *mAlive = nullptr;
  if (mTip && mThread.tree().find(mTip->handle()))
    mTip->destroy();
}

void Tooltip::addWindowTool(Window& window, std::string text) {
  // Removing first keeps each pair of window and id unique in mTools; registering again replaces
  // the entry and hides the tip if it belonged to the old one.
  removeTool(window, kWholeWindow);
  mTools.push_back(Tool{window.handle(), kWholeWindow, {}, std::move(text)});
}

void Tooltip::addRectTool(Window& window, std::uint32_t id, const Rect& rect, std::string text) {
  removeTool(window, id);
  mTools.push_back(Tool{window.handle(), id, rect, std::move(text)});
}

bool Tooltip::updateText(Window& window, std::uint32_t id, std::string text) {
  for (Tool& t : mTools) {
    if (t.window == window.handle() && t.id == id) {
      t.text = std::move(text);
      // Lays the popup out again for the new text. Passing the old mShownAt leaves the deadline
      // that tick() checks where it was.
      if (mShown && mHasHot && mHotWindow == t.window && mHotId == t.id)
        show(t, mShownAt);
      return true;
    }
  }
  return false;
}

void Tooltip::removeTool(Window& window, std::uint32_t id) {
  if (mHasHot && mHotWindow == window.handle() && mHotId == id) {
    hide(mThread.tree().now());
    mHasHot = false;
    mPending = false;
  }
  std::erase_if(mTools, [&](const Tool& t) { return t.window == window.handle() && t.id == id; });
}

void Tooltip::activate(bool active) {
  mActive = active;
  if (!active) {
    hide(mThread.tree().now());
    mPending = false;
  }
}

void Tooltip::setDelay(TipDelay which, std::uint32_t ms) {
  const bool reset = ms == kDefaultDelay;
  switch (which) {
  case TipDelay::Automatic: {
    // One value sets all three in Win32's proportions.
    const std::uint32_t initial = reset ? kDefaultInitialMs : ms;
    mInitial = initial;
    // 400 ms gives an auto-pop time of 4000 ms and a reshow delay of 80 ms.
    mAutoPop = initial * 10;
    mReshow = initial / 5;
    break;
  }
  case TipDelay::Initial:
    mInitial = reset ? kDefaultInitialMs : ms;
    break;
  case TipDelay::AutoPop:
    mAutoPop = reset ? kDefaultInitialMs * 10 : ms;
    break;
  case TipDelay::Reshow:
    mReshow = reset ? kDefaultInitialMs / 5 : ms;
    break;
  }
}

std::uint32_t Tooltip::delay(TipDelay which) const {
  switch (which) {
  case TipDelay::Reshow:
    return mReshow;
  case TipDelay::AutoPop:
    return mAutoPop;
  default:
    return mInitial;
  }
}

void Tooltip::setMaxWidth(std::int32_t px) {
  mMaxWidth = px;
}

void Tooltip::setColors(std::uint32_t background, std::uint32_t text) {
  mBackground = background;
  mText = text;
  if (mShown)
    mTip->invalidate();
}

void Tooltip::setFont(Font font) {
  mFont = font.isNull() ? Fonts::instance().resolve(Fonts::defaultGuiFont()) : std::move(font);
}

const Tooltip::Tool* Tooltip::toolAt(Window& from, std::int32_t x, std::int32_t y) const {
  // Rectangle tools before the whole-window tool of the same window.
  const Tool* whole = nullptr;
  // Among overlapping rectangles the first registered wins, because the scan returns at once. The
  // result points into mTools and goes stale when tools are added or removed.
  for (const Tool& t : mTools) {
    if (t.window != from.handle())
      continue;
    if (t.id == kWholeWindow) {
      if (from.clientRect().contains(x, y))
        whole = &t;
    } else if (t.rect.contains(x, y)) {
      return &t;
    }
  }
  return whole;
}

void Tooltip::relayEvent(Window& from, const Msg& m) {
  if (!isMouse(m.id) && m.id != msg::kMouseLeave)
    return;
  tick(m.time);
  const Tool* tool = m.id == msg::kMouseLeave ? nullptr : toolAt(from, lParamX(m.lParam), lParamY(m.lParam));
  if (m.id != msg::kMouseLeave) {
    const auto [sx, sy] = toScreen(from, lParamX(m.lParam), lParamY(m.lParam));
    mScreenX = sx;
    mScreenY = sy;
  }
  if (!tool) {
    if (mShown)
      hide(m.time);
    mHasHot = false;
    mPending = false;
    // Leaving also lifts a suppression set by a press or by auto-pop.
    mSuppressed = false;
    return;
  }
  const bool same = mHasHot && mHotWindow == tool->window && mHotId == tool->id;
  if (isPress(m.id)) {
    hide(m.time);
    mPending = false;
    mSuppressed = true; // no tip again until the pointer leaves this tool
    mHasHot = true, mHotWindow = tool->window, mHotId = tool->id;
    return;
  }
  if (same)
    return; // a shown tip stays put; a pending one keeps its time
  // Another tool: from a tip just shown (or hidden a moment ago) the
  // neighbour's tip follows after the reshow delay, else after the initial one.
  const bool recent = mShown || (mEverShown && !reached(m.time, mHiddenAt + mReshow));
  if (mShown)
    hide(m.time);
  mHasHot = true, mHotWindow = tool->window, mHotId = tool->id;
  mSuppressed = false;
  if (!mActive)
    return;
  // With a reshow delay of 100 ms, a tip hidden at 5000 and a new tool entered at 5060, the next
  // tip is due at 5160.
  schedule(m.time + (recent ? mReshow : mInitial), m.time);
}

// Waiting to show and waiting to auto-pop share one timer id. The difference at - now is unsigned,
// so it stays right across the clock's wrap, and a zero delay becomes 1 ms.
void Tooltip::schedule(std::uint32_t at, std::uint32_t now) {
  mPending = true;
  mShowAt = at;
  if (mTip)
    mTip->setTimer(kTipTimer, std::chrono::milliseconds(std::max<std::uint32_t>(1, at - now)));
}

// Judges by the clock and not by who called, so an early or extra call does nothing.
void Tooltip::tick(std::uint32_t now) {
  if (mShown && reached(now, mShownAt + mAutoPop)) {
    hide(now);
    mSuppressed = true; // popped: not again until the pointer moves to another tool
    return;
  }
  if (!mPending || !reached(now, mShowAt))
    return;
  mPending = false;
  if (!mActive || mSuppressed || !mHasHot)
    return;
  for (const Tool& t : mTools)
    if (t.window == mHotWindow && t.id == mHotId) {
      show(t, now);
      return;
    }
}

std::int32_t Tooltip::maxHeight() const {
  return Monitors::nearest(mScreenX, mScreenY).workArea.height();
}

std::vector<std::string> Tooltip::breakLines(const std::string& text) const {
  const double lineHeight = std::ceil(mFont.metrics().lineHeight());
  // With 100 pixels left after the padding and lines of 16, 6 lines fit; the outer maximum grants
  // one line even on a tiny work area.
  const std::size_t most =
      static_cast<std::size_t>(std::max(1.0, std::floor((maxHeight() - 2 * kPadding) / std::max(1.0, lineHeight))));
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The test with <= lets an empty text yield one empty line, and a text ending in a break yield
  // an empty last line.
  while (start <= text.size() && lines.size() < most) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos)
      end = text.size();
    std::string line = text.substr(start, end - start);
    // With a maximum width a line also breaks at its last space that fits.
    while (mMaxWidth > 0 && lines.size() < most && textWidth(mFont, line) > mMaxWidth - 2 * kPadding) {
      std::size_t cut = line.size();
      while (cut > 0) {
        // Tries spaces from the right: for "red green blue" where only "red green" fits, cut is 9,
        // that part becomes a line, the space is dropped and "blue" is measured next.
        cut = line.rfind(' ', cut - 1);
        if (cut == std::string::npos || cut == 0)
          break;
        if (textWidth(mFont, line.substr(0, cut)) <= mMaxWidth - 2 * kPadding)
          break;
      }
      if (cut == std::string::npos || cut == 0)
        break; // one long word: it stays whole
      lines.push_back(line.substr(0, cut));
      line = line.substr(cut + 1);
    }
    if (lines.size() < most)
      lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

void Tooltip::show(const Tool& tool, std::uint32_t now) {
  if (!mTip)
    return;
  mLines = breakLines(tool.text);
  double widest = 0;
  for (const std::string& l : mLines)
    widest = std::max(widest, textWidth(mFont, l));
  const std::int32_t lineHeight = static_cast<std::int32_t>(std::ceil(mFont.metrics().lineHeight()));
  const std::int32_t width = static_cast<std::int32_t>(std::ceil(widest)) + 2 * kPadding + 2;
  const std::int32_t height =
      std::min(static_cast<std::int32_t>(mLines.size()) * lineHeight + 2 * kPadding, maxHeight());
  mTip->setBounds(placeOnScreen(mScreenX, mScreenY + kPointerOffset, width, height, mScreenY));
  mTip->invalidate();
  if (!mShown)
    mTip->show(true);
  mTip->setCapture();
  mShown = true;
  mEverShown = true;
  mShownAt = now;
  mTip->setTimer(kTipTimer, std::chrono::milliseconds(std::max<std::uint32_t>(1, mAutoPop)));
}

void Tooltip::hide(std::uint32_t now) {
  if (!mShown)
    return;
  // Cleared before the popup is touched: messages arising from releasing the capture or hiding
  // then find no shown tip and are not relayed.
  mShown = false;
  mHiddenAt = now;
  if (mTip) {
    if (mThread.tree().capture() == mTip)
      mThread.tree().releaseCapture();
    mTip->show(false);
    // A pending show waits on the same timer and must keep it.
    if (!mPending)
      mTip->killTimer(kTipTimer);
  }
}

void Tooltip::paint(Window& w) {
  Canvas c(w);
  if (!c.isValid())
    return;
  const Rect all = w.clientRect();
  // The popup is square: its corners outside the balloon take the window colour.
  c.fill(all, syscolor::kWindow);
  c.roundedBox(all, 4, mBackground, syscolor::kWindowFrame);
  const std::int32_t lineHeight = static_cast<std::int32_t>(std::ceil(mFont.metrics().lineHeight()));
  std::int32_t y = kPadding;
  for (const std::string& line : mLines) {
    if (y >= all.bottom - kPadding)
      break;
    c.text(mFont, line, kPadding + 1, Rect{1, y, all.right - 1, std::min(y + lineHeight, all.bottom - 1)}, mText);
    y += lineHeight;
  }
}

} // namespace platform::gui::controls
