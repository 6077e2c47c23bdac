/*
 * Creates X cursors on demand, keeps them until destruction and puts them on windows. Named kinds
 * are cached per slot, while images get a new cursor at each call. The cursor wanted for each
 * window is remembered apart from what is displayed, so hiding can swap in a blank cursor and
 * showing can put the wanted one back. The display is borrowed: it is not closed here and must
 * still be open when the destructor frees the cursors.
 */
#include <platform/gui/x11/X11Cursors.h>

#include <X11/Xcursor/Xcursor.h>
#include <X11/Xlib.h>
#include <X11/cursorfont.h>

#include <cstring>

namespace platform::gui {

namespace {

// The core cursor font's stand-ins for kinds 0-12, in kind order.
constexpr unsigned kCoreGlyphs[] = {
    XC_left_ptr,
    XC_hand2,
    XC_crosshair,
    XC_watch,
    XC_sb_up_arrow,
    XC_fleur,
    XC_sb_h_double_arrow,
    XC_sb_v_double_arrow,
    XC_top_left_corner,
    XC_top_right_corner,
    XC_circle,
    XC_watch,
    XC_xterm,
};
// kindCursor indexes this table by kind without a further check, so its length must match the
// kinds that reach it.
static_assert(sizeof kCoreGlyphs / sizeof kCoreGlyphs[0] == 13);

} // namespace

X11Cursors::X11Cursors(_XDisplay* display) : mDisplay(display) {}

X11Cursors::~X11Cursors() {
  if (mDisplay == nullptr)
    return;
  // The open hand's slot points at one of the images, freed with them.
  for (int kind = 0; kind < int(CursorKind::OpenHand); ++kind)
    if (mKinds[kind] != 0)
      XFreeCursor(mDisplay, Cursor(mKinds[kind]));
  for (XCursorId c : mImages)
    XFreeCursor(mDisplay, Cursor(c));
  if (mInvisible != 0)
    XFreeCursor(mDisplay, Cursor(mInvisible));
}

XCursorId X11Cursors::kindCursor(int kind) {
  if (mDisplay == nullptr || !isCursorKind(kind))
    return 0;
  if (mKinds[kind] != 0)
    return mKinds[kind];
  XCursorId cursor = 0;
  if (kind == int(CursorKind::OpenHand)) {
    const auto bytes = openHandCursorFile();
    // imageCursor records the result in mImages, which is what frees it; the slot only caches the
    // id.
    cursor = imageCursor(decodeCursorFile(bytes.data(), bytes.size()));
    mKinds[kind] = cursor;
    return cursor;
  }
  cursor = XcursorLibraryLoadCursor(mDisplay, cursorThemeName(kind));
  // The theme may lack this name; the core font then supplies the shape.
  if (cursor == 0)
    cursor = XCreateFontCursor(mDisplay, kCoreGlyphs[kind]);
  mKinds[kind] = cursor;
  return cursor;
}

XCursorId X11Cursors::imageCursor(const CursorImage& image) {
  if (mDisplay == nullptr || image.isEmpty())
    return 0;
  XcursorImage* native = XcursorImageCreate(image.pixels.width(), image.pixels.height());
  if (native == nullptr)
    return 0;
  native->xhot = XcursorDim(image.hotX);
  native->yhot = XcursorDim(image.hotY);
  // Both are premultiplied ARGB words, rows top down.
  for (std::int32_t y = 0; y < image.pixels.height(); ++y)
    std::memcpy(native->pixels + std::size_t(y) * std::size_t(image.pixels.width()), image.pixels.row(y),
                std::size_t(image.pixels.width()) * 4);
  const Cursor cursor = XcursorImageLoadCursor(mDisplay, native);
  // The cursor lives in the server by now, so the client-side image can go whether or not loading
  // succeeded.
  XcursorImageDestroy(native);
  if (cursor != 0)
    mImages.push_back(cursor);
  return cursor;
}

XCursorId X11Cursors::invisibleCursor() {
  if (mDisplay == nullptr)
    return 0;
  if (mInvisible != 0)
    return mInvisible;
  // A 1 x 1 bitmap cursor whose mask shows nothing.
  const Window root = DefaultRootWindow(mDisplay);
  static const char kEmpty[1] = {0};
  const Pixmap blank = XCreateBitmapFromData(mDisplay, root, kEmpty, 1, 1);
  XColor black{};
  mInvisible = XCreatePixmapCursor(mDisplay, blank, blank, &black, &black, 0, 0);
  // The server allows the pixmap to be freed once the cursor is made from it.
  XFreePixmap(mDisplay, blank);
  return mInvisible;
}

void X11Cursors::apply(XWindowId window, XCursorId cursor) {
  if (hidden())
    cursor = invisibleCursor();
  // With no cursor of its own, the window shows its parent's.
  if (cursor == 0)
    XUndefineCursor(mDisplay, Window(window));
  else
    XDefineCursor(mDisplay, Window(window), Cursor(cursor));
}

void X11Cursors::setWindowCursor(XWindowId window, XCursorId cursor) {
  if (mDisplay == nullptr || window == 0)
    return;
  // Stores the wanted cursor even while hidden, as apply swaps only its local copy.
  mWindows[window] = cursor;
  apply(window, cursor);
}

void X11Cursors::forgetWindow(XWindowId window) {
  mWindows.erase(window);
}

XCursorId X11Cursors::grabCursor(XCursorId cursor) const {
  // Being const, this can't create the blank cursor; it relies on showCursor having done so.
  return hidden() && mInvisible != 0 ? mInvisible : cursor;
}

int X11Cursors::showCursor(bool show) {
  const bool wasHidden = hidden();
  mShowCount += show ? 1 : -1;
  // Windows are touched only when the count crosses between shown and hidden; other calls just
  // count.
  if (mDisplay != nullptr && wasHidden != hidden()) {
    if (hidden())
      invisibleCursor();
    for (const auto& [window, cursor] : mWindows)
      apply(window, cursor);
  }
  return mShowCount;
}

} // namespace platform::gui
