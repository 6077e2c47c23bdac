/*
 * Draws a row of tabs with optional images and lets the user pick one. Painting and hit testing
 * both take each tab's place from itemRect, which measures the labels anew on every call. Clicks
 * and the left and right keys go through choose, which asks the parent before the selection moves
 * and tells it afterwards. setCurrentSelection and insertItem change the selection without
 * notifying.
 */
#include <platform/gui/controls/TabBar.h>

#include "Canvas.h"

#include <platform/gui/Keys.h>

#include <cmath>

namespace platform::gui::controls {

// Cuts a horizontal strip into square tiles, each copied into an image of its own, and returns the
// index of the first. A strip of three tiles added to a list of two returns 2. A strip of the
// wrong height, or whose width is no multiple of kSide, adds nothing and returns -1.
int ImageList::add(const SharedImage& strip) {
  if (strip.isEmpty() || strip.height() != kSide || strip.width() % kSide != 0)
    return -1;
  const int first = count();
  for (std::int32_t x = 0; x < strip.width(); x += kSide) {
    SharedImage one = SharedImage::allocate(kSide, kSide);
    for (std::int32_t y = 0; y < kSide; ++y)
      for (std::int32_t i = 0; i < kSide; ++i)
        one.row(y)[i] = strip.pixel(x + i, y);
    mImages.push_back(std::move(one));
  }
  return first;
}

// An index out of range yields an empty image. The reference lasts only until the next add, which
// may move the stored images.
const SharedImage& ImageList::image(int index) const {
  static const SharedImage kNone;
  return index >= 0 && index < count() ? mImages[static_cast<std::size_t>(index)] : kNone;
}

TabBar* TabBar::create(const ControlPlace& place) {
  return make(std::shared_ptr<TabBar>(new TabBar()), place, kClassName, 0);
}

// Null removes the images; itemRect and paint test for it.
void TabBar::setImageList(std::shared_ptr<const ImageList> images) {
  mImages = std::move(images);
  repaint();
}

// An index past the end appends. With tab 1 selected, inserting at 0 or 1 moves the selection to
// 2, while inserting at 2 leaves it at 1. The first tab of an empty bar becomes the selected one.
int TabBar::insertItem(int index, std::string text, int image) {
  if (index < 0)
    return -1;
  const int at = std::min(index, itemCount());
  mItems.insert(mItems.begin() + at, Item{std::move(text), image});
  // As the common control does: the selection stays on its tab.
  if (mSelection < 0)
    mSelection = 0;
  else if (at <= mSelection)
    ++mSelection;
  repaint();
  return at;
}

void TabBar::deleteAllItems() {
  mItems.clear();
  mSelection = -1;
  repaint();
}

const std::string& TabBar::itemText(int index) const {
  static const std::string kNone;
  return index >= 0 && index < itemCount() ? mItems[static_cast<std::size_t>(index)].text : kNone;
}

int TabBar::setCurrentSelection(int index) {
  if (index < 0 || index >= itemCount())
    return -1;
  const int previous = mSelection;
  if (index != mSelection) {
    mSelection = index;
    repaint();
  }
  return previous;
}

// Adds up the widths of the tabs before index, starting 2 pixels in. A label 30.2 wide without an
// image gives 31 + 16 = 47, so as the first tab it covers 2 to 49. The 16 are 8 pixels on either
// side, which paint relies on. The check above the loop guarantees that it ends.
Rect TabBar::itemRect(int index) const {
  if (index < 0 || index >= itemCount())
    return {};
  std::int32_t x = 2;
  for (int i = 0;; ++i) {
    const Item& item = mItems[static_cast<std::size_t>(i)];
    const bool hasImage = mImages && item.image >= 0 && item.image < mImages->count();
    const std::int32_t w = static_cast<std::int32_t>(std::ceil(labelWidth(font(), item.text))) + 16 +
                           (hasImage ? ImageList::kSide + 4 : 0);
    if (i == index)
      return Rect::ofSize(x, 0, w, kRowHeight);
    x += w;
  }
}

// Returns -1 beside the tabs, which choose ignores.
int TabBar::itemAt(std::int32_t x, std::int32_t y) const {
  for (int i = 0; i < itemCount(); ++i)
    if (itemRect(i).contains(x, y))
      return i;
  return -1;
}

void TabBar::choose(int index) {
  if (index < 0 || index >= itemCount() || index == mSelection)
    return;
  const std::optional<std::int64_t> veto = notify(tcn::kSelChanging);
  if (!veto || *veto != 0)
    return; // died meanwhile, or the parent keeps the current tab
  mSelection = index;
  repaint();
  // The parent may destroy the bar while handling this, so no member may be used after it.
  notify(tcn::kSelChange);
}

std::optional<std::int64_t> TabBar::handle(const Msg& m) {
  Window& w = window();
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
  case msg::kLButtonDown:
    if (!w.isEnabled())
      return 0;
    choose(itemAt(lParamX(m.lParam), lParamY(m.lParam)));
    return 0;
  case msg::kKeyDown:
    if (!w.isEnabled())
      return 0;
    // At either end the key is left unhandled instead of wrapping round.
    if (m.wParam == vk::kLeft && mSelection > 0) {
      choose(mSelection - 1);
      return 0;
    }
    if (m.wParam == vk::kRight && mSelection + 1 < itemCount()) {
      choose(mSelection + 1);
      return 0;
    }
    return std::nullopt;
  default:
    return std::nullopt;
  }
}

void TabBar::paint() {
  Canvas c(window());
  if (!c.isValid())
    return;
  const Rect all = window().clientRect();
  const bool enabled = window().isEnabled();
  c.fill(all, syscolor::kBtnFace);
  // The page below the row, its top line broken by the selected tab.
  c.fill(Rect{all.left, kRowHeight - 1, all.right, kRowHeight}, syscolor::kWindowFrame);
  for (int i = 0; i < itemCount(); ++i) {
    const Item& item = mItems[static_cast<std::size_t>(i)];
    const bool selected = i == mSelection;
    Rect r = itemRect(i);
    if (!selected)
      r.top += 2;
    c.fill(Rect{r.left, r.top, r.right, kRowHeight}, selected ? syscolor::kWindow : syscolor::kBtnFace);
    c.fill(Rect{r.left, r.top, r.right, r.top + 1}, syscolor::kWindowFrame);
    c.fill(Rect{r.left, r.top, r.left + 1, kRowHeight}, syscolor::kWindowFrame);
    c.fill(Rect{r.right - 1, r.top, r.right, kRowHeight}, syscolor::kWindowFrame);
    std::int32_t x = r.left + 8;
    if (mImages && item.image >= 0 && item.image < mImages->count()) {
      const SharedImage& img = mImages->image(item.image);
      // The surface borrows the image's pixels without copying them, so the image list must stay
      // alive while drawing. The destroy below drops only this reference; cairo's context holds
      // its own while the surface is its source.
      cairo_surface_t* s =
          cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(img.data()), CAIRO_FORMAT_ARGB32,
                                              img.width(), img.height(), img.strideBytes());
      cairo_set_source_surface(c.cr(), s, x, r.top + (r.height() - ImageList::kSide) / 2);
      cairo_paint(c.cr());
      cairo_surface_destroy(s);
      x += ImageList::kSide + 4;
    }
    c.labelText(font(), item.text, x, Rect{r.left + 1, r.top, r.right - 1, kRowHeight - 1},
                enabled ? syscolor::kWindowText : syscolor::kGrayText);
    if (selected && mFocused)
      c.focusFrame(Rect{r.left + 3, r.top + 3, r.right - 3, kRowHeight - 3}, syscolor::kWindowText);
  }
}

} // namespace platform::gui::controls
