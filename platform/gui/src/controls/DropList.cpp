#include <platform/gui/controls/DropList.h>

#include "Canvas.h"
#include "PopupPlace.h"

#include <platform/gui/Keys.h>
#include <platform/gui/UiThread.h>

#include <algorithm>

namespace platform::gui::controls {

DropList* DropList::create(const ControlPlace& place) {
  ClassRegistry::add({kListClassName, 0, std::nullopt});
  return make(std::shared_ptr<DropList>(new DropList()), place, kClassName, 0);
}

DropList::~DropList() = default;

int DropList::addString(std::string text) {
  mItems.push_back(std::move(text));
  if (mList)
    mList->invalidate();
  return count() - 1;
}

void DropList::reserve(std::size_t items) {
  mItems.reserve(mItems.size() + items);
}

void DropList::resetContent() {
  if (mList) {
    Window* list = mList;
    mList = nullptr;
    list->destroy();
  }
  mItems.clear();
  mSelection = -1;
  mHot = -1;
  mTop = 0;
  repaint();
}

const std::string& DropList::itemText(int index) const {
  static const std::string kNone;
  return index >= 0 && index < count() ? mItems[static_cast<std::size_t>(index)] : kNone;
}

int DropList::setCurrentSelection(int index) {
  mSelection = index >= 0 && index < count() ? index : -1;
  if (mList)
    setHot(mSelection);
  repaint();
  return mSelection;
}

int DropList::visibleRows() const {
  return std::max(1, std::min(kVisibleRows, count()));
}

Rect DropList::rowRect(int index) const {
  if (!mList || index < mTop || index >= mTop + visibleRows() || index >= count())
    return {};
  return Rect::ofSize(1, 1 + (index - mTop) * kRowHeight, mList->clientRect().width() - 2, kRowHeight);
}

void DropList::showDropDown(bool openIt) {
  if (openIt && !mList)
    open();
  else if (!openIt && mList)
    closeUp(false);
}

void DropList::open() {
  if (!isAlive() || mList)
    return;
  Window& w = window();
  const Rect client = w.clientRect();
  const auto [x, y] = toScreen(w, 0, client.bottom);
  const std::int32_t height = visibleRows() * kRowHeight + 2;
  const Rect place = placeOnScreen(x, y, client.width(), height, y - client.height());
  mSelectionAtOpen = mSelection;
  mHot = mSelection;
  mTop = std::clamp(mSelection < 0 ? 0 : mSelection - visibleRows() / 2, 0, std::max(0, count() - visibleRows()));
  if (!notifyCommand(cbn::kDropDown))
    return;
  CreateParams p;
  p.className = kListClassName;
  p.style = ws::kVisible | ws::kPopup;
  p.bounds = place;
  p.rootKind = RootKind::Popup;
  UiThread& thread = w.thread();
  const WindowHandle self = w.handle();
  // The list may outlive the box by a moment (both go in one pass): its
  // handler asks the tree whether the box is still there.
  p.proc = [this, &thread, self](Window& list, const Msg& m) -> std::int64_t {
    if (!thread.tree().find(self) || (mList && mList != &list) || m.id == msg::kNcCreate || m.id == msg::kCreate)
      return list.defaultProc(m);
    return handleList(list, m);
  };
  mList = Window::create(thread, p);
  // The open list takes the mouse: a press anywhere else closes it.
  if (mList)
    mList->setCapture();
  repaint();
}

void DropList::closeUp(bool ok) {
  if (!mList)
    return;
  Window* list = mList;
  mList = nullptr;
  if (list->thread().tree().capture() == list)
    list->thread().tree().releaseCapture();
  list->destroy();
  const int before = mSelection;
  if (ok && mHot >= 0)
    mSelection = mHot;
  else if (!ok)
    mSelection = mSelectionAtOpen;
  repaint();
  if (!notifyCommand(ok ? cbn::kSelEndOk : cbn::kSelEndCancel))
    return;
  if (!notifyCommand(cbn::kCloseUp))
    return;
  if (ok && mSelection != before)
    notifyCommand(cbn::kSelChange);
}

void DropList::stepSelection(int to) {
  if (count() == 0)
    return;
  to = std::clamp(to, 0, count() - 1);
  if (to == mSelection)
    return;
  mSelection = to;
  repaint();
  notifyCommand(cbn::kSelChange);
}

void DropList::setHot(int index) {
  if (count() == 0)
    return;
  index = std::clamp(index, 0, count() - 1);
  mHot = index;
  if (mHot < mTop)
    mTop = mHot;
  else if (mHot >= mTop + visibleRows())
    mTop = mHot - visibleRows() + 1;
  if (mList)
    mList->invalidate();
}

std::optional<std::int64_t> DropList::handle(const Msg& m) {
  Window& w = window();
  const bool enabled = w.isEnabled();
  switch (m.id) {
  case msg::kEraseBkgnd:
    return 1;
  case msg::kPaint:
    paint();
    return 0;
  case msg::kSetFocus:
  case msg::kKillFocus:
    mFocused = m.id == msg::kSetFocus;
    repaint();
    return 0;
  case msg::kDestroy:
    if (mList) {
      // Gone with the box, without notifications.
      Window* list = mList;
      mList = nullptr;
      list->destroy();
    }
    return std::nullopt;
  case msg::kLButtonDown:
  case msg::kLButtonDblClk:
    if (!enabled)
      return 0;
    w.setFocus();
    if (!isAlive())
      return 0;
    if (mList)
      closeUp(false);
    else
      open();
    return 0;
  case msg::kMouseWheel:
    if (!enabled)
      return 0;
    if (mList)
      return handleList(*mList, m);
    // One notch moves one item, as the closed Win32 box does.
    stepSelection(mSelection - wheelDelta(m.wParam) / kWheelDelta);
    return 0;
  case msg::kKeyDown:
  case msg::kSysKeyDown: {
    if (!enabled)
      return 0;
    const std::uint32_t key = static_cast<std::uint32_t>(m.wParam);
    const bool alt = m.id == msg::kSysKeyDown;
    if (key == vk::kF1 + 3 || (alt && (key == vk::kDown || key == vk::kUp))) {
      showDropDown(!mList);
      return 0;
    }
    if (mList) {
      switch (key) {
      case vk::kReturn:
        closeUp(true);
        return 0;
      case vk::kEscape:
        closeUp(false);
        return 0;
      case vk::kDown:
        setHot(mHot + 1);
        return 0;
      case vk::kUp:
        setHot(mHot < 0 ? 0 : mHot - 1);
        return 0;
      case vk::kNext:
        setHot(mHot + visibleRows() - 1);
        return 0;
      case vk::kPrior:
        setHot(mHot - visibleRows() + 1);
        return 0;
      case vk::kHome:
        setHot(0);
        return 0;
      case vk::kEnd:
        setHot(count() - 1);
        return 0;
      default:
        return 0;
      }
    }
    switch (key) {
    case vk::kDown:
    case vk::kRight:
      stepSelection(mSelection + 1);
      return 0;
    case vk::kUp:
    case vk::kLeft:
      stepSelection(mSelection < 0 ? 0 : mSelection - 1);
      return 0;
    case vk::kNext:
      stepSelection(mSelection + kVisibleRows - 1);
      return 0;
    case vk::kPrior:
      stepSelection(mSelection - kVisibleRows + 1);
      return 0;
    case vk::kHome:
      stepSelection(0);
      return 0;
    case vk::kEnd:
      stepSelection(count() - 1);
      return 0;
    default:
      return std::nullopt;
    }
  }
  case msg::kChar:
    // Enter and Escape belong to the open list; closed, they go on.
    if (mList)
      return 0;
    return std::nullopt;
  default:
    return std::nullopt;
  }
}

std::int64_t DropList::handleList(Window& list, const Msg& m) {
  switch (m.id) {
  case msg::kEraseBkgnd:
    return 1;
  case msg::kPaint:
    paintList();
    return 0;
  case msg::kLButtonDown:
  case msg::kRButtonDown:
    // A press outside the list (on the box too) cancels, as a press outside a grab does.
    if (!list.clientRect().contains(lParamX(m.lParam), lParamY(m.lParam)))
      closeUp(false);
    return 0;
  case msg::kMouseMove:
  case msg::kLButtonUp: {
    const std::int32_t x = lParamX(m.lParam), y = lParamY(m.lParam);
    if (!list.clientRect().contains(x, y))
      return 0;
    const int row = mTop + (y - 1) / kRowHeight;
    if (row < 0 || row >= count() || row >= mTop + visibleRows())
      return 0;
    setHot(row);
    if (m.id == msg::kLButtonUp)
      closeUp(true);
    return 0;
  }
  case msg::kMouseWheel: {
    const int most = std::max(0, count() - visibleRows());
    mTop = std::clamp(mTop - wheelDelta(m.wParam) / kWheelDelta * 3, 0, most);
    list.invalidate();
    return 0;
  }
  case msg::kClose:
    // A press outside the list (the back end's close request of a popup).
    closeUp(false);
    return 0;
  default:
    return list.defaultProc(m);
  }
}

void DropList::paint() {
  Canvas c(window());
  if (!c.isValid())
    return;
  const Rect all = window().clientRect();
  const bool enabled = window().isEnabled();
  c.fill(all, enabled ? syscolor::kWindow : syscolor::kBtnFace);
  c.frame(all, enabled ? syscolor::kWindowFrame : syscolor::kBtnShadow);
  const std::int32_t arrowLeft = all.right - 18;
  c.fill(Rect{arrowLeft, all.top + 1, all.right - 1, all.bottom - 1}, mList ? 0xFFCCE4F7u : syscolor::kBtnFace);
  cairo_t* cr = c.cr();
  c.setColor(enabled ? syscolor::kWindowText : syscolor::kGrayText);
  const double cx = arrowLeft + 9, cy = (all.top + all.bottom) / 2.0;
  cairo_move_to(cr, cx - 4, cy - 2);
  cairo_line_to(cr, cx + 4, cy - 2);
  cairo_line_to(cr, cx, cy + 2.5);
  cairo_close_path(cr);
  cairo_fill(cr);
  const Rect textBox{all.left + 2, all.top + 2, arrowLeft - 1, all.bottom - 2};
  std::uint32_t ink = enabled ? syscolor::kWindowText : syscolor::kGrayText;
  if (mFocused && !mList && enabled) {
    c.fill(textBox, syscolor::kHighlight);
    ink = syscolor::kHighlightText;
  }
  c.text(font(), itemText(mSelection), textBox.left + 2, textBox, ink);
}

void DropList::paintList() {
  Canvas c(*mList);
  if (!c.isValid())
    return;
  const Rect all = mList->clientRect();
  c.fill(all, syscolor::kWindow);
  c.frame(all, syscolor::kWindowFrame);
  // Only the rows in view.
  for (int i = mTop; i < mTop + visibleRows() && i < count(); ++i) {
    const Rect r = rowRect(i);
    const bool hot = i == mHot;
    if (hot)
      c.fill(r, syscolor::kHighlight);
    c.text(font(), mItems[static_cast<std::size_t>(i)], r.left + 3, r,
           hot ? syscolor::kHighlightText : syscolor::kWindowText);
  }
}

} // namespace platform::gui::controls
