#include <platform/gui/controls/PopupMenu.h>

#include "Canvas.h"
#include "PopupPlace.h"

#include <platform/gui/Keys.h>
#include <platform/gui/UiThread.h>
#include <platform/gui/controls/Control.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace platform::gui::controls {
namespace {

constexpr std::int32_t kBorder = 1;
constexpr std::int32_t kCheckColumn = 22;
constexpr std::int32_t kArrowColumn = 18;

std::int32_t heightOf(const MenuItem& item) {
  return item.separator ? PopupMenu::kSeparatorHeight : PopupMenu::kItemHeight;
}

bool choosable(const MenuItem& item) {
  return !item.separator && !item.grayed;
}

} // namespace

char32_t menuMnemonic(std::string_view text) {
  const std::size_t at = mnemonicIndex(text);
  if (at == std::string::npos)
    return 0;
  return static_cast<char32_t>(std::tolower(static_cast<unsigned char>(menuLabel(text)[at])));
}

std::shared_ptr<PopupMenu> PopupMenu::open(UiThread& thread, std::vector<MenuItem> items, std::int32_t screenX,
                                           std::int32_t screenY, Done done) {
  if (items.empty())
    return nullptr;
  ClassRegistry::add({kClassName, 0, std::nullopt});
  std::shared_ptr<PopupMenu> menu(new PopupMenu());
  menu->mSelf = menu;
  menu->mThread = &thread;
  menu->mItems = std::move(items);
  menu->mDone = std::move(done);
  menu->mFont = Fonts::instance().resolve(Fonts::defaultGuiFont());
  if (Window* f = thread.tree().focus())
    menu->mPreviousFocus = f->handle();
  if (!menu->openLevel(menu->mItems, screenX, screenY, screenX)) {
    menu->mDone = nullptr;
    return nullptr;
  }
  return menu;
}

std::optional<MenuPath> PopupMenu::track(UiThread& thread, std::vector<MenuItem> items, std::int32_t screenX,
                                         std::int32_t screenY) {
  std::optional<MenuPath> result;
  bool closed = false;
  std::shared_ptr<PopupMenu> menu = open(thread, std::move(items), screenX, screenY, [&](std::optional<MenuPath> r) {
    result = std::move(r);
    closed = true;
  });
  if (!menu)
    return std::nullopt;
  if (!thread.runNested([&] { return closed; }))
    menu->close();
  return closed ? result : std::nullopt;
}

PopupMenu::~PopupMenu() = default;

Window* PopupMenu::levelWindow(int level) const {
  return level >= 0 && level < depth() ? mLevels[static_cast<std::size_t>(level)].window : nullptr;
}

int PopupMenu::highlighted(int level) const {
  return level >= 0 && level < depth() ? mLevels[static_cast<std::size_t>(level)].hot : -1;
}

Rect PopupMenu::itemRect(int level, int index) const {
  if (level < 0 || level >= depth())
    return {};
  const Level& l = mLevels[static_cast<std::size_t>(level)];
  if (index < l.first || index >= l.first + l.visible || index >= static_cast<int>(l.items->size()))
    return {};
  std::int32_t y = kBorder;
  for (int i = l.first; i < index; ++i)
    y += heightOf((*l.items)[static_cast<std::size_t>(i)]);
  return Rect{kBorder, y, l.window->clientRect().width() - kBorder,
              y + heightOf((*l.items)[static_cast<std::size_t>(index)])};
}

int PopupMenu::levelOf(const Window& w) const {
  for (int i = 0; i < depth(); ++i)
    if (mLevels[static_cast<std::size_t>(i)].window == &w)
      return i;
  return -1;
}

bool PopupMenu::openLevel(const std::vector<MenuItem>& items, std::int32_t x, std::int32_t y, std::int32_t flipX) {
  double widest = 0;
  for (const MenuItem& item : items)
    if (!item.separator)
      widest = std::max(widest, textWidth(mFont, menuLabel(item.text)));
  const std::int32_t width = static_cast<std::int32_t>(std::ceil(widest)) + kCheckColumn + kArrowColumn + 2 * kBorder;
  // A menu taller than the work area shows what fits and scrolls.
  const Rect area = Monitors::nearest(x, y).workArea;
  std::int32_t height = 2 * kBorder;
  int visible = 0;
  for (const MenuItem& item : items) {
    if (height + heightOf(item) > area.height())
      break;
    height += heightOf(item);
    ++visible;
  }
  Rect place = placeOnScreen(x, y, width, height, y);
  // A submenu that does not fit on the right opens to the left of its parent.
  if (place.left < x && depth() > 0)
    place = place.offsetBy(std::max(area.left, flipX - width) - place.left, 0);
  const int level = depth();
  mLevels.push_back(Level{nullptr, &items, -1, 0, visible});
  CreateParams p;
  p.className = kClassName;
  p.style = ws::kVisible | ws::kPopup;
  p.bounds = place;
  p.rootKind = RootKind::Popup;
  p.proc = [self = mSelf.lock(), level](Window& w, const Msg& m) -> std::int64_t { return self->handle(level, w, m); };
  Window* w = Window::create(*mThread, p);
  if (!w || depth() <= level) {
    if (depth() > level)
      mLevels.resize(static_cast<std::size_t>(level));
    return false;
  }
  mLevels[static_cast<std::size_t>(level)].window = w;
  focusDeepest();
  return true;
}

void PopupMenu::focusDeepest() {
  // The deepest level takes keys and, as Win32 menus do, the mouse: pointer
  // events anywhere come to it and are passed to the level under them.
  if (!mLevels.empty() && mLevels.back().window) {
    mLevels.back().window->setFocus();
    mLevels.back().window->setCapture();
  }
}

void PopupMenu::closeLevelsFrom(int level) {
  while (depth() > std::max(level, 0)) {
    Window* w = mLevels.back().window;
    mLevels.pop_back();
    if (w && w->isAlive())
      w->destroy();
  }
  focusDeepest();
}

void PopupMenu::finish(std::optional<MenuPath> result) {
  if (mFinished)
    return;
  mFinished = true;
  std::shared_ptr<PopupMenu> keep = mSelf.lock(); // the levels' handlers hold us; done may drop the last owner
  closeLevelsFrom(0);
  if (Window* c = mThread->tree().capture(); c && c->className() == kClassName)
    mThread->tree().releaseCapture();
  if (Window* f = mThread->tree().find(mPreviousFocus))
    f->setFocus();
  Done done = std::move(mDone);
  mDone = nullptr;
  if (done)
    done(std::move(result));
}

void PopupMenu::close() {
  finish(std::nullopt);
}

int PopupMenu::itemAt(int level, std::int32_t y) const {
  const Level& l = mLevels[static_cast<std::size_t>(level)];
  std::int32_t top = kBorder;
  for (int i = l.first; i < l.first + l.visible && i < static_cast<int>(l.items->size()); ++i) {
    const std::int32_t h = heightOf((*l.items)[static_cast<std::size_t>(i)]);
    if (y >= top && y < top + h)
      return i;
    top += h;
  }
  return -1;
}

void PopupMenu::setHot(int level, int index) {
  Level& l = mLevels[static_cast<std::size_t>(level)];
  if (index >= 0 && (*l.items)[static_cast<std::size_t>(index)].separator)
    index = -1;
  if (l.hot == index)
    return;
  l.hot = index;
  // Keep the highlighted item in view.
  if (index >= 0 && index < l.first)
    l.first = index;
  else if (index >= l.first + l.visible)
    l.first = index - l.visible + 1;
  l.window->invalidate();
}

void PopupMenu::activate(int level, int index, bool byKey) {
  const Level& l = mLevels[static_cast<std::size_t>(level)];
  if (index < 0 || index >= static_cast<int>(l.items->size()))
    return;
  const MenuItem& item = (*l.items)[static_cast<std::size_t>(index)];
  if (!choosable(item))
    return;
  if (!item.submenu.empty()) {
    if (depth() > level + 1)
      return; // already open
    const Rect r = itemRect(level, index);
    const Rect at = l.window->bounds();
    if (openLevel(item.submenu, at.right - 2, at.top + r.top - kBorder, at.left + 2) && byKey)
      setHot(level + 1, 0 < static_cast<int>(item.submenu.size()) && item.submenu[0].separator ? -1 : 0);
    return;
  }
  MenuPath path;
  for (int i = 0; i < level; ++i)
    path.push_back(mLevels[static_cast<std::size_t>(i)].hot);
  path.push_back(index);
  finish(std::move(path));
}

void PopupMenu::moveHot(int level, int step) {
  const Level& l = mLevels[static_cast<std::size_t>(level)];
  const int n = static_cast<int>(l.items->size());
  int i = l.hot;
  for (int tries = 0; tries < n; ++tries) {
    i = i < 0 ? (step > 0 ? 0 : n - 1) : (i + step + n) % n;
    if (!(*l.items)[static_cast<std::size_t>(i)].separator) {
      setHot(level, i);
      return;
    }
  }
}

std::int64_t PopupMenu::handle(int level, Window& w, const Msg& m) {
  if (level >= depth() || mLevels[static_cast<std::size_t>(level)].window != &w) {
    // A level being made (Create and first Size come before create() returns)
    // or one already closed.
    if (m.id == msg::kEraseBkgnd)
      return 1;
    return w.defaultProc(m);
  }
  switch (m.id) {
  case msg::kEraseBkgnd:
    return 1;
  case msg::kPaint:
    paint(level);
    return 0;
  case msg::kMouseMove:
  case msg::kLButtonUp:
  case msg::kRButtonUp: {
    const std::int32_t x = lParamX(m.lParam), y = lParamY(m.lParam);
    if (!w.clientRect().contains(x, y)) {
      // Under a grab the deepest level hears the pointer everywhere: pass
      // it to the level under it.
      const Rect b = w.bounds();
      for (int other = 0; other < depth(); ++other) {
        Window* ow = mLevels[static_cast<std::size_t>(other)].window;
        if (other != level && ow->bounds().contains(b.left + x, b.top + y)) {
          Msg moved = m;
          moved.lParam = makeLParam(b.left + x - ow->bounds().left, b.top + y - ow->bounds().top);
          return handle(other, *ow, moved);
        }
      }
      return 0;
    }
    const int index = itemAt(level, y);
    if (index < 0)
      return 0;
    const MenuItem& item = (*mLevels[static_cast<std::size_t>(level)].items)[static_cast<std::size_t>(index)];
    if (m.id != msg::kMouseMove) {
      // Release over an item chooses it (a submenu's item only opens it).
      if (item.submenu.empty())
        activate(level, index, false);
      return 0;
    }
    // Pointing at another item closes the submenus below this level; an
    // item with a submenu opens it.
    const bool sameItem = index == mLevels[static_cast<std::size_t>(level)].hot;
    setHot(level, index);
    if (depth() > level + 1 && !sameItem)
      closeLevelsFrom(level + 1);
    if (!item.submenu.empty() && choosable(item) && depth() == level + 1)
      activate(level, index, false);
    return 0;
  }
  case msg::kLButtonDown:
  case msg::kRButtonDown:
    return 0;
  case msg::kMouseWheel: {
    Level& l = mLevels[static_cast<std::size_t>(level)];
    const int most = std::max(0, static_cast<int>(l.items->size()) - l.visible);
    l.first = std::clamp(l.first - wheelDelta(m.wParam) / kWheelDelta * 3, 0, most);
    w.invalidate();
    return 0;
  }
  case msg::kClose:
    // A press outside every level (the back end's close request of a popup).
    close();
    return 0;
  case msg::kKeyDown:
  case msg::kSysKeyDown: {
    const int deepest = depth() - 1;
    switch (m.wParam) {
    case vk::kDown:
      moveHot(deepest, 1);
      return 0;
    case vk::kUp:
      moveHot(deepest, -1);
      return 0;
    case vk::kRight:
      // Opens the highlighted submenu; on a plain item Right does nothing.
      if (const int hot = highlighted(deepest);
          hot >= 0 && !(*mLevels.back().items)[static_cast<std::size_t>(hot)].submenu.empty())
        activate(deepest, hot, true);
      return 0;
    case vk::kLeft:
      if (deepest > 0)
        closeLevelsFrom(deepest);
      return 0;
    case vk::kEscape:
      if (deepest > 0)
        closeLevelsFrom(deepest);
      else
        close();
      return 0;
    case vk::kReturn:
      activate(deepest, highlighted(deepest), true);
      return 0;
    case vk::kMenu:
      close();
      return 0;
    default:
      return 0;
    }
  }
  case msg::kChar:
  case msg::kSysChar: {
    if (m.wParam >= 0x80)
      return 0;
    const char32_t key = static_cast<char32_t>(std::tolower(static_cast<int>(m.wParam)));
    const int deepest = depth() - 1;
    const std::vector<MenuItem>& items = *mLevels[static_cast<std::size_t>(deepest)].items;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
      const MenuItem& item = items[static_cast<std::size_t>(i)];
      if (!item.separator && menuMnemonic(item.text) == key) {
        if (!choosable(item))
          return 0; // a greyed item's mnemonic chooses nothing
        setHot(deepest, i);
        activate(deepest, i, true);
        return 0;
      }
    }
    return 0;
  }
  case msg::kKeyUp:
  case msg::kSysKeyUp:
    return 0;
  default:
    return w.defaultProc(m);
  }
}

void PopupMenu::paint(int level) {
  const Level& l = mLevels[static_cast<std::size_t>(level)];
  Canvas c(*l.window);
  if (!c.isValid())
    return;
  const Rect all = l.window->clientRect();
  c.fill(all, syscolor::kWindow);
  c.frame(all, syscolor::kWindowFrame);
  for (int i = l.first; i < l.first + l.visible && i < static_cast<int>(l.items->size()); ++i) {
    const MenuItem& item = (*l.items)[static_cast<std::size_t>(i)];
    const Rect r = itemRect(level, i);
    if (item.separator) {
      c.fill(Rect{r.left + 4, r.top + 3, r.right - 4, r.top + 4}, syscolor::kBtnShadow);
      continue;
    }
    const bool hot = i == l.hot;
    if (hot)
      c.fill(r, item.grayed ? syscolor::kBtnFace : syscolor::kHighlight);
    const std::uint32_t ink = item.grayed ? syscolor::kGrayText
                              : hot       ? syscolor::kHighlightText
                                          : syscolor::kWindowText;
    c.labelText(mFont, item.text, r.left + kCheckColumn, r, ink);
    if (item.checked) {
      cairo_t* cr = c.cr();
      c.setColor(ink);
      cairo_set_line_width(cr, 1.5);
      const double cy = (r.top + r.bottom) / 2.0;
      cairo_move_to(cr, r.left + 6, cy);
      cairo_line_to(cr, r.left + 9, cy + 3);
      cairo_line_to(cr, r.left + 15, cy - 4);
      cairo_stroke(cr);
    }
    if (!item.submenu.empty()) {
      cairo_t* cr = c.cr();
      c.setColor(ink);
      const double cy = (r.top + r.bottom) / 2.0;
      cairo_move_to(cr, r.right - 12, cy - 4);
      cairo_line_to(cr, r.right - 8, cy);
      cairo_line_to(cr, r.right - 12, cy + 4);
      cairo_close_path(cr);
      cairo_fill(cr);
    }
  }
}

} // namespace platform::gui::controls
