// The X11 back end's input: key events through the input method and the
// keysym table, keys passed on to the host's window, pointer warps, cursor
// hiding and the drag loop.
#include "X11BackendImpl.h"

#include <X11/Xatom.h>

namespace platform::gui {

void X11Backend::Impl::sendInput(WindowTree& tree, WindowHandle h, InputEvent e) {
  e.time = lastServerTime;
  tree.dispatchInput(h, e);
}

void X11Backend::Impl::keyEvent(WindowTree& tree, WindowHandle h, Root& r, XKeyEvent& k, bool press) {
  InputEvent e;
  e.kind = press ? InputKind::KeyDown : InputKind::KeyUp;
  e.modifiers = modifiersOf(k.state);
  char text[32];
  KeySym sym = NoSymbol;
  int n = 0;
  if (press) {
    Status status = 0;
    if (r.xic)
      n = Xutf8LookupString(r.xic, &k, text, sizeof text - 1, &sym, &status);
    else
      n = XLookupString(&k, text, sizeof text - 1, &sym, nullptr);
    if (r.xic && status != XLookupChars && status != XLookupBoth)
      n = 0;
    if (r.xic && status != XLookupKeySym && status != XLookupBoth)
      sym = NoSymbol;
    if (k.keycode == 0) {
      k.keycode = lastFilteredKeycode; // committed text: the key that completed it
      filteredKeys.erase(k.keycode);   // its release is ours
    } else {
      e.repeat = !keysDown.insert(k.keycode).second;
    }
  } else {
    keysDown.erase(k.keycode);
    // The input method had the press (Multi_key, a dead key): neither our
    // windows nor the host get a release without its press.
    if (filteredKeys.erase(k.keycode))
      return;
  }
  // The virtual key comes from the unshifted keysym of the key, as Win32's does.
  const KeySym base = k.keycode ? XkbKeycodeToKeysym(display, KeyCode(k.keycode), 0, 0) : sym;
  e.vk = x11::virtualKeyOf(base != NoSymbol ? base : sym);
  if (e.vk == 0 && sym != NoSymbol)
    e.vk = x11::virtualKeyOf(sym);
  e.character = firstCodePoint(text, n);
  if (e.character != 0 && e.character < 0x20 && e.character != '\r' && e.character != '\t' && e.character != '\b' &&
      e.character != 0x1B && (e.modifiers & mods::kControl) == 0)
    e.character = 0;
  // What the handlers leave goes to the host's window, as on Windows the
  // parent sees keys its child does not take.
  const RootKind kind = r.spec.kind;
  const ::Window parent = static_cast<::Window>(r.spec.nativeParent);
  const Rect bounds = r.spec.bounds;
  bool taken = false;
  if (e.vk != 0 || e.character != 0) {
    sendInput(tree, h, e); // may destroy the root: r is not used after it
    taken = tree.lastKeyTaken();
  }
  // A release goes where its press went (windows often take KeyDown and
  // leave KeyUp to the default); one without a press seen goes by itself.
  bool passOn = !taken;
  if (press) {
    pressPassedOn[k.keycode] = passOn;
  } else if (auto it = pressPassedOn.find(k.keycode); it != pressPassedOn.end()) {
    passOn = it->second;
    pressPassedOn.erase(it);
  }
  if (passOn && kind == RootKind::Embedded && parent != 0 && !k.send_event)
    forwardKey(parent, bounds, k, press);
}

void X11Backend::Impl::forwardKey(::Window parent, const Rect& bounds, const XKeyEvent& k, bool press) {
  if (!usable())
    return;
  XEvent out{};
  out.xkey = k;
  out.xkey.type = press ? KeyPress : KeyRelease;
  out.xkey.window = parent;
  out.xkey.subwindow = None;
  out.xkey.x = k.x + bounds.left;
  out.xkey.y = k.y + bounds.top;
  if (out.xkey.keycode == 0)
    out.xkey.keycode = lastFilteredKeycode;
  // Propagates up from the parent to the first window that selects keys;
  // a parent already gone gives a BadWindow that the handler swallows.
  XSendEvent(display, parent, True, press ? KeyPressMask : KeyReleaseMask, &out);
  ++forwardedKeys;
}

std::uint32_t X11Backend::Impl::runDrag(WindowHandle h, DragSession& session) {
  Root* r = live(h);
  UiThread* ui = UiThread::current();
  if (!r || !r->mapped || drag != nullptr || ui == nullptr || session.finished())
    return dropop::kNone;
  // Where every root is, once: the drag's hit test is over all of them.
  dragPlaces.clear();
  for (auto& [handle, root] : roots) {
    if (root.dead || !root.mapped || root.spec.kind == RootKind::Popup)
      continue;
    int x = 0, y = 0;
    ::Window child = 0;
    if (XTranslateCoordinates(display, root.window, RootWindow(display, root.screen), 0, 0, &x, &y, &child))
      dragPlaces.push_back({handle, Rect::ofSize(x, y, root.spec.bounds.width(), root.spec.bounds.height())});
  }
  if (XGrabPointer(display, r->window, False, kDragPointerEvents, GrabModeAsync, GrabModeAsync, None,
                   dragCursor(session), CurrentTime) != GrabSuccess)
    return dropop::kNone;
  const bool keyboard =
      XGrabKeyboard(display, r->window, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
  XFlush(display);
  drag = &session;
  dragRoot = h;
  if (xdndSource)
    xdndSource->begin(session.data(), session.allowed());
  ui->runNested([&] { return session.finished() || !usable(); });
  if (!session.finished())
    session.keyDown(vk::kEscape); // the loops were asked to end: nothing is dropped
  if (xdndSource && usable())
    xdndSource->end(); // a window of another program still entered is left
  drag = nullptr;
  dragPlaces.clear();
  if (usable()) {
    XUngrabPointer(display, CurrentTime);
    if (keyboard)
      XUngrabKeyboard(display, CurrentTime);
    XFlush(display);
  }
  return session.result();
}

::Cursor X11Backend::Impl::dragCursor(const DragSession& session) {
  return cursors ? ::Cursor(cursors->grabCursor(cursors->kindCursor(int(session.feedbackCursor())))) : None;
}

void X11Backend::Impl::feedDrag(InputEvent e, int screenX, int screenY) {
  WindowHandle over = dragRoot;
  Rect place;
  bool found = false;
  for (const DragPlace& p : dragPlaces)
    if (p.screen.contains(screenX, screenY)) {
      over = p.handle, place = p.screen, found = true; // later roots lie above
    }
  if (!found)
    for (const DragPlace& p : dragPlaces)
      if (p.handle == dragRoot)
        place = p.screen;
  auto it = roots.find(over);
  if (it == roots.end())
    return;
  e.x = screenX - place.left;
  e.y = screenY - place.top;
  e.time = lastServerTime;
  // Outside our roots another program's window may take the drag (XDND).
  if (xdndSource && !found && e.kind == InputKind::ButtonUp && e.button == 1 && xdndSource->hasTarget()) {
    drag->finishOutside(xdndSource->drop(lastServerTime));
    return;
  }
  if (xdndSource && found && xdndSource->hasTarget()) {
    xdndSource->leave(); // back over our own windows
    drag->answerFromOutside(dropop::kNone);
  }
  drag->handleInput(e, it->second.spec.bounds.left, it->second.spec.bounds.top);
  if (xdndSource && !found && !drag->finished() &&
      (e.kind == InputKind::PointerMove || e.kind == InputKind::KeyDown || e.kind == InputKind::KeyUp))
    drag->answerFromOutside(xdndSource->pointerAt(screenX, screenY, e.modifiers, lastServerTime));
  if (usable())
    XChangeActivePointerGrab(display, kDragPointerEvents, dragCursor(*drag), CurrentTime);
}

bool X11Backend::Impl::handleDrag(XEvent& ev) {
  if (drag == nullptr || drag->finished())
    return false;
  InputEvent e;
  switch (ev.type) {
  case MotionNotify:
    noteTime(ev.xmotion.time);
    e.kind = InputKind::PointerMove;
    e.modifiers = modifiersOf(ev.xmotion.state);
    feedDrag(e, ev.xmotion.x_root, ev.xmotion.y_root);
    return true;
  case ButtonPress:
  case ButtonRelease: {
    noteTime(ev.xbutton.time);
    static constexpr std::uint32_t kButtons[] = {0, 1, 2, 3, 0, 0, 0, 0, 4, 5};
    e.kind = ev.type == ButtonPress ? InputKind::ButtonDown : InputKind::ButtonUp;
    e.button = ev.xbutton.button < std::size(kButtons) ? kButtons[ev.xbutton.button] : 0;
    e.modifiers = modifiersOf(ev.xbutton.state);
    feedDrag(e, ev.xbutton.x_root, ev.xbutton.y_root);
    return true;
  }
  case KeyPress:
  case KeyRelease: {
    noteTime(ev.xkey.time);
    e.kind = ev.type == KeyPress ? InputKind::KeyDown : InputKind::KeyUp;
    e.modifiers = modifiersOf(ev.xkey.state);
    e.vk = x11::virtualKeyOf(XkbKeycodeToKeysym(display, KeyCode(ev.xkey.keycode), 0, 0));
    feedDrag(e, ev.xkey.x_root, ev.xkey.y_root);
    return true;
  }
  default:
    return false;
  }
}

std::size_t X11Backend::forwardedKeys() const {
  return mImpl->forwardedKeys;
}

std::uint32_t X11Backend::runDragLoop(WindowHandle root, DragSession& session) {
  return mImpl->usable() ? mImpl->runDrag(root, session) : dropop::kNone;
}

bool X11Backend::warpPointer(WindowHandle root, std::int32_t x, std::int32_t y) {
  if (!mImpl->usable())
    return false;
  Impl::Root* r = mImpl->live(root);
  if (!r)
    return false;
  // Relative to the root's own window: right for an embedded root too,
  // whose bounds are its host's coordinates.
  XWarpPointer(mImpl->display, None, r->window, 0, 0, 0, 0, x, y);
  XFlush(mImpl->display);
  return true;
}

void X11Backend::reportMonitors() {
  if (mImpl->usable())
    refreshMonitors(DisplayString(mImpl->display));
}

bool X11Backend::frameExtents(WindowHandle root, Rect& margins) {
  // The root's own extents once the window manager framed it; before (a
  // window about to be shown) those of the top-level it belongs to (the
  // host's window, framed alike); a root not made yet (a dialog being
  // placed) takes the last extents read.
  Impl::Root* r = mImpl->live(root);
  const auto read = [this](::Window window) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Errors of requests sent before are not this answer's.
    XSync(mImpl->display, False);
    const std::size_t before = mImpl->swallowed;
    bool found = false;
    if (XGetWindowProperty(mImpl->display, window, mImpl->netFrameExtents, 0, 4, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        mImpl->swallowed == before && data != nullptr && format == 32 && count == 4) {
      const long* values = reinterpret_cast<const long*>(data);
      for (int i = 0; i < 4; ++i)
        mImpl->lastFrame[i] = values[i];
      mImpl->knownFrame = found = true;
    }
    if (data != nullptr)
      XFree(data);
    return found;
  };
  if (r != nullptr && !read(r->window) && r->spec.nativeParent != 0) {
    const ::Window owner = mImpl->topLevelOf(static_cast<::Window>(r->spec.nativeParent));
    if (owner != 0)
      read(owner);
  }
  if (!mImpl->knownFrame)
    return false;
  // _NET_FRAME_EXTENTS: left, right, top, bottom.
  const long* f = mImpl->lastFrame;
  margins = Rect{std::int32_t(f[0]), std::int32_t(f[2]), std::int32_t(f[1]), std::int32_t(f[3])};
  return true;
}

bool X11Backend::rootScreenOrigin(WindowHandle root, std::int32_t& x, std::int32_t& y) {
  Impl::Root* r = mImpl->live(root);
  if (!r)
    return false;
  // The server knows every ancestor's place: the host's windows and the
  // window manager's frame around them, wherever they were moved.
  ::Window child = 0;
  int sx = 0, sy = 0;
  // Errors of requests sent before (a window of another client gone) come
  // in first: they are not this answer's.
  XSync(mImpl->display, False);
  const std::size_t before = mImpl->swallowed;
  if (!XTranslateCoordinates(mImpl->display, r->window, RootWindow(mImpl->display, r->screen), 0, 0, &sx, &sy,
                             &child) ||
      mImpl->swallowed != before)
    return false;
  x = sx;
  y = sy;
  return true;
}

bool X11Backend::rootViewable(WindowHandle root) {
  Impl::Root* r = mImpl->live(root);
  if (!r)
    return true;
  // IsViewable: the window and every ancestor mapped (a host's window the
  // host withdrew, or has not mapped yet, makes its editor unviewable).
  XSync(mImpl->display, False);
  const std::size_t before = mImpl->swallowed;
  XWindowAttributes a{};
  if (!XGetWindowAttributes(mImpl->display, r->window, &a) || mImpl->swallowed != before)
    return true;
  return a.map_state == IsViewable;
}

bool X11Backend::pointerOnScreen(std::int32_t& x, std::int32_t& y) {
  if (!mImpl->usable())
    return false;
  ::Window rootWindow = 0, child = 0;
  int rx = 0, ry = 0, wx = 0, wy = 0;
  unsigned int mask = 0;
  if (!XQueryPointer(mImpl->display, RootWindow(mImpl->display, mImpl->screen), &rootWindow, &child, &rx, &ry, &wx, &wy,
                     &mask))
    return false; // on another screen
  x = rx;
  y = ry;
  return true;
}

int X11Backend::showCursor(bool show) {
  if (!mImpl->cursors || !mImpl->usable())
    return show ? 0 : -1;
  const int count = mImpl->cursors->showCursor(show);
  // A grab in force shows its own cursor: it follows the count too.
  for (auto& [h, r] : mImpl->roots)
    if (r.grabbed && !r.dead)
      XChangeActivePointerGrab(mImpl->display, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                               ::Cursor(mImpl->cursors->grabCursor(mImpl->rootCursorOf(r))), CurrentTime);
  return count;
}

} // namespace platform::gui
