#include <platform/gui/controls/Edit.h>

#include "Canvas.h"
#include "PopupPlace.h"

#include <platform/gui/Keys.h>
#include <platform/gui/UiThread.h>

#include <algorithm>
#include <cmath>

namespace platform::gui::controls {
namespace {

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The characters typed as control codes with Ctrl held.
constexpr std::uint32_t kCtrlA = 0x01, kCtrlC = 0x03, kCtrlV = 0x16, kCtrlX = 0x18;

} // namespace

Edit* Edit::create(const ControlPlace& place, bool clientEdge) {
  Edit* e = make(std::shared_ptr<Edit>(new Edit(clientEdge)), place, kClassName, cs::kDblClks);
  if (e) {
    e->mText = place.text.substr(0, std::min(place.text.size(), e->mLimit));
    e->mText.resize(e->snap(e->mText.size()));
  }
  return e;
}

std::size_t Edit::snap(std::size_t position) const {
  position = std::min(position, mText.size());
  const std::vector<std::size_t> starts = characterStarts(mText);
  return *std::prev(std::upper_bound(starts.begin(), starts.end(), position));
}

std::size_t Edit::previousStart(std::size_t position) const {
  const std::vector<std::size_t> starts = characterStarts(mText);
  auto it = std::lower_bound(starts.begin(), starts.end(), position);
  return it == starts.begin() ? 0 : *std::prev(it);
}

std::size_t Edit::nextStart(std::size_t position) const {
  const std::vector<std::size_t> starts = characterStarts(mText);
  auto it = std::upper_bound(starts.begin(), starts.end(), position);
  return it == starts.end() ? mText.size() : *it;
}

void Edit::setText(std::string_view text) {
  mText.assign(text.substr(0, std::min(text.size(), mLimit)));
  mText.resize(snap(mText.size()));
  mCaret = mAnchor = 0;
  mScroll = 0;
  changed();
}

void Edit::setSelection(std::size_t start, std::size_t end) {
  mAnchor = snap(start);
  mCaret = snap(end);
  scrollToCaret();
  repaint();
}

std::pair<std::size_t, std::size_t> Edit::selection() const {
  return {std::min(mAnchor, mCaret), std::max(mAnchor, mCaret)};
}

std::string Edit::selectedText() const {
  const auto [a, b] = selection();
  return mText.substr(a, b - a);
}

void Edit::setLimit(std::size_t bytes) {
  mLimit = bytes == 0 ? kDefaultLimit : bytes;
}

void Edit::changed() {
  scrollToCaret();
  repaint();
  // EN_UPDATE before the new text shows, EN_CHANGE after: both per change.
  if (notifyCommand(en::kUpdate))
    notifyCommand(en::kChange);
}

void Edit::replaceSelection(std::string_view text) {
  // A single line keeps what comes before the first line break.
  const std::size_t cut = text.find_first_of("\r\n");
  if (cut != std::string_view::npos)
    text = text.substr(0, cut);
  const auto [a, b] = selection();
  const std::size_t room = mLimit > mText.size() - (b - a) ? mLimit - (mText.size() - (b - a)) : 0;
  bool truncated = false;
  if (text.size() > room) {
    // Cut at a character start of the inserted text.
    const std::vector<std::size_t> starts = characterStarts(text);
    text = text.substr(0, *std::prev(std::upper_bound(starts.begin(), starts.end(), room)));
    truncated = true;
  }
  if (text.empty() && a == b) {
    if (truncated)
      notifyCommand(en::kMaxText);
    return;
  }
  mText.replace(a, b - a, text);
  // Stray bytes on both sides of the change may have become one character:
  // the caret goes to that character's start, never inside it.
  mCaret = mAnchor = snap(a + text.size());
  changed();
  if (truncated && isAlive())
    notifyCommand(en::kMaxText);
}

void Edit::clearSelection() {
  if (mCaret != mAnchor)
    replaceSelection({});
}

void Edit::copy() {
  if (!mClipboard || mCaret == mAnchor)
    return;
  const std::string s = selectedText();
  mClipboard->set({ClipboardItem{std::string(clipformat::kUtf8Text), std::vector<std::uint8_t>(s.begin(), s.end())}});
}

void Edit::cut() {
  if (!mClipboard || mCaret == mAnchor)
    return;
  copy();
  clearSelection();
}

void Edit::paste() {
  if (!mClipboard)
    return;
  std::vector<std::uint8_t> bytes;
  if (!mClipboard->get(clipformat::kUtf8Text, bytes))
    return;
  replaceSelection(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void Edit::showContextMenu(std::int32_t x, std::int32_t y) {
  if (!isAlive() || isContextMenuOpen())
    return;
  const bool selected = mCaret != mAnchor;
  std::vector<std::uint8_t> probe;
  const bool canPaste = mClipboard && mClipboard->get(clipformat::kUtf8Text, probe);
  const auto entry = [](const char* text, bool enabled) {
    MenuItem m;
    m.text = text;
    m.grayed = !enabled;
    return m;
  };
  std::vector<MenuItem> items{entry("Cu&t", selected && mClipboard),
                              entry("&Copy", selected && mClipboard),
                              entry("&Paste", canPaste),
                              entry("&Delete", selected),
                              MenuItem::line(),
                              entry("Select &All", !mText.empty())};
  const auto [sx, sy] = toScreen(window(), x, y);
  UiThread& thread = window().thread();
  const WindowHandle self = window().handle();
  mMenu = PopupMenu::open(thread, std::move(items), sx, sy, [this, &thread, self](std::optional<MenuPath> path) {
    // The box may have gone while the menu was open.
    if (!path || path->size() != 1 || !thread.tree().find(self))
      return;
    switch (static_cast<EditMenuItem>(path->front())) {
    case EditMenuItem::Cut:
      cut();
      break;
    case EditMenuItem::Copy:
      copy();
      break;
    case EditMenuItem::Paste:
      paste();
      break;
    case EditMenuItem::Delete:
      clearSelection();
      break;
    case EditMenuItem::SelectAll:
      setSelection(0, mText.size());
      break;
    }
  });
}

double Edit::prefixWidth(std::size_t bytes) const {
  return textWidth(font(), std::string_view(mText).substr(0, std::min(bytes, mText.size())));
}

std::int32_t Edit::caretX(std::size_t position) const {
  return kMargin + static_cast<std::int32_t>(std::lround(prefixWidth(position))) - mScroll;
}

std::size_t Edit::positionAt(std::int32_t x) const {
  // The character start nearest to x: a binary search over prefix widths.
  const std::vector<std::size_t> starts = characterStarts(mText);
  const double target = x - kMargin + mScroll;
  std::size_t lo = 0, hi = starts.size() - 1;
  while (lo < hi) {
    const std::size_t mid = (lo + hi + 1) / 2;
    if (prefixWidth(starts[mid]) <= target)
      lo = mid;
    else
      hi = mid - 1;
  }
  if (lo + 1 < starts.size()) {
    const double left = prefixWidth(starts[lo]), right = prefixWidth(starts[lo + 1]);
    if (target - left > right - target)
      ++lo;
  }
  return starts[lo];
}

void Edit::scrollToCaret() {
  if (!isAlive())
    return;
  const std::int32_t view = std::max<std::int32_t>(1, window().clientRect().width() - 2 * kMargin);
  const std::int32_t x = static_cast<std::int32_t>(std::lround(prefixWidth(mCaret)));
  // As ES_AUTOHSCROLL: jump by a quarter of the view when the caret leaves it.
  if (x < mScroll)
    mScroll = std::max(0, x - view / 4);
  else if (x > mScroll + view)
    mScroll = x - view + view / 4;
  const std::int32_t total = static_cast<std::int32_t>(std::lround(prefixWidth(mText.size())));
  mScroll = std::clamp(mScroll, 0, std::max(0, total - view + 1));
  if (x > mScroll + view)
    mScroll = x - view;
}

void Edit::moveCaret(std::size_t position, bool extend) {
  mCaret = position;
  if (!extend)
    mAnchor = position;
  scrollToCaret();
  repaint();
}

bool Edit::onKeyDown(std::uint32_t key) {
  switch (key) {
  case vk::kShift:
    mShift = true;
    return true;
  case vk::kLeft:
    if (!mShift && mCaret != mAnchor)
      moveCaret(selection().first, false);
    else
      moveCaret(previousStart(mCaret), mShift);
    return true;
  case vk::kRight:
    if (!mShift && mCaret != mAnchor)
      moveCaret(selection().second, false);
    else
      moveCaret(nextStart(mCaret), mShift);
    return true;
  case vk::kHome:
    moveCaret(0, mShift);
    return true;
  case vk::kEnd:
    moveCaret(mText.size(), mShift);
    return true;
  case vk::kDelete:
    if (mCaret == mAnchor) {
      if (mCaret == mText.size())
        return true;
      mAnchor = nextStart(mCaret);
    }
    if (mShift)
      cut(); // Shift+Delete cuts
    else
      clearSelection();
    return true;
  default:
    return false;
  }
}

bool Edit::onChar(std::uint32_t unit) {
  switch (unit) {
  case '\r':
  case '\n':
  case '\t':
  case 0x1B:
    return false; // passed on: never part of a single line
  case 0x08:      // Backspace
    if (mCaret == mAnchor) {
      if (mCaret == 0)
        return true;
      mAnchor = previousStart(mCaret);
    }
    clearSelection();
    return true;
  case kCtrlA:
    setSelection(0, mText.size());
    return true;
  case kCtrlC:
    copy();
    return true;
  case kCtrlX:
    cut();
    return true;
  case kCtrlV:
    paste();
    return true;
  default:
    break;
  }
  if (unit < 0x20 || unit == 0x7F)
    return true; // other control characters are swallowed, as Win32 boxes do
  std::string typed;
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    mHighSurrogate = unit;
    return true;
  }
  if (unit >= 0xDC00 && unit <= 0xDFFF) {
    if (mHighSurrogate == 0)
      return true;
    appendUtf8(typed, 0x10000 + ((mHighSurrogate - 0xD800) << 10) + (unit - 0xDC00));
  } else {
    appendUtf8(typed, unit);
  }
  mHighSurrogate = 0;
  replaceSelection(typed);
  return true;
}

std::optional<std::int64_t> Edit::handle(const Msg& m) {
  Window& w = window();
  const bool enabled = w.isEnabled();
  switch (m.id) {
  case msg::kEraseBkgnd:
    return 1;
  case msg::kPaint:
    paint();
    return 0;
  case msg::kSetFocus:
    mFocused = true;
    repaint();
    notifyCommand(en::kSetFocus);
    return 0;
  case msg::kKillFocus:
    mFocused = false;
    mShift = false;
    repaint();
    notifyCommand(en::kKillFocus);
    return 0;
  case msg::kEnable:
    repaint();
    return 0;
  case msg::kKeyDown:
  case msg::kChar:
    if (mPreTranslate) {
      const WindowHandle self = w.handle();
      if (mPreTranslate(m))
        return 0;
      if (!isAlive() || w.handle() != self)
        return 0;
    }
    if (!enabled)
      return 0;
    if (m.id == msg::kKeyDown)
      return onKeyDown(static_cast<std::uint32_t>(m.wParam)) ? std::optional<std::int64_t>(0) : std::nullopt;
    return onChar(static_cast<std::uint32_t>(m.wParam)) ? std::optional<std::int64_t>(0) : std::nullopt;
  case msg::kKeyUp:
    if (m.wParam == vk::kShift) {
      mShift = false;
      return 0;
    }
    return std::nullopt;
  case msg::kLButtonDown:
  case msg::kLButtonDblClk:
    if (!enabled)
      return 0;
    w.setFocus();
    if (!isAlive())
      return 0;
    if (m.id == msg::kLButtonDblClk) {
      setSelection(0, mText.size());
      return 0;
    }
    mSelecting = true;
    w.setCapture();
    moveCaret(positionAt(lParamX(m.lParam)), (m.wParam & mk::kShift) != 0);
    return 0;
  case msg::kMouseMove:
    if (mSelecting)
      moveCaret(positionAt(lParamX(m.lParam)), true);
    return 0;
  case msg::kLButtonUp:
    if (mSelecting) {
      mSelecting = false;
      if (w.thread().tree().capture() == &w)
        w.thread().tree().releaseCapture();
    }
    return 0;
  case msg::kCaptureChanged:
    mSelecting = false;
    return 0;
  case msg::kDestroy:
    if (mMenu)
      mMenu->close(); // its choice has nothing to act on any more
    return std::nullopt;
  case msg::kRButtonDown:
    if (enabled)
      w.setFocus();
    return 0;
  case msg::kRButtonUp:
    if (enabled)
      showContextMenu(lParamX(m.lParam), lParamY(m.lParam));
    return 0;
  default:
    return std::nullopt;
  }
}

void Edit::paint() {
  Canvas c(window());
  if (!c.isValid())
    return;
  const Window& w = window();
  const Rect all = w.clientRect();
  const bool enabled = w.isEnabled();
  ControlColors colors = enabled ? askColors(msg::kCtlColorEdit, {syscolor::kWindowText, syscolor::kWindow})
                                 : askColors(msg::kCtlColorStatic, {syscolor::kGrayText, syscolor::kBtnFace});
  // A disabled edit's text is greyed whatever colour its parent answers,
  // as the system draws it: a field on a greyed row must not look editable.
  if (!enabled)
    colors.text = syscolor::kGrayText;
  // The fill colour, when the parent gives one, takes the control and the
  // background stays behind the characters, one line high, as a system
  // edit control paints its brush and its text's background colour.
  c.fill(all, colors.fill != 0 ? colors.fill : colors.background);
  if (colors.fill != 0 && !mText.empty()) {
    const double h = font().metrics().lineHeight();
    const std::int32_t top = all.top + 1 + static_cast<std::int32_t>((all.height() - 2 - h) / 2);
    const Rect behind{caretX(0), top, caretX(mText.size()), top + static_cast<std::int32_t>(std::ceil(h))};
    c.fill(behind.intersect(Rect{all.left + 1, all.top + 1, all.right - 1, all.bottom - 1}), colors.background);
  }
  if (mClientEdge)
    c.frame(all, enabled ? syscolor::kWindowFrame : syscolor::kBtnShadow);
  const Rect inner{all.left + 1, all.top + 1, all.right - 1, all.bottom - 1};
  const double x0 = kMargin - mScroll;
  c.text(font(), mText, x0, inner, colors.text);
  const auto [a, b] = selection();
  if (a != b && mFocused) {
    const Rect sel{caretX(a), inner.top + 1, caretX(b), inner.bottom - 1};
    const Rect shown = sel.intersect(inner);
    c.fill(shown, syscolor::kHighlight);
    cairo_save(c.cr());
    cairo_rectangle(c.cr(), shown.left, shown.top, shown.width(), shown.height());
    cairo_clip(c.cr());
    c.text(font(), mText, x0, inner, syscolor::kHighlightText);
    cairo_restore(c.cr());
  }
  if (mFocused) {
    const std::int32_t x = caretX(mCaret);
    const double h = font().metrics().lineHeight();
    const std::int32_t top = inner.top + static_cast<std::int32_t>((inner.height() - h) / 2);
    c.fill(Rect{x, top, x + 1, top + static_cast<std::int32_t>(std::ceil(h))}.intersect(inner), colors.text);
  }
}

} // namespace platform::gui::controls
