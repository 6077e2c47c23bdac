// The X11 back end's roots (visuals, creation, popups and their grabs,
// showing, re-parenting, titles, frames, opacity, cursors) and the windows of
// other clients it watches.
#include "X11BackendImpl.h"

namespace platform::gui {

void X11Backend::Impl::releaseRoot(Root& r) {
  if (r.window) {
    if (xdnd)
      xdnd->forget(r.window);
    if (cursors)
      cursors->forgetWindow(r.window);
  }
  if (r.xic)
    XDestroyIC(r.xic);
  r.xic = nullptr;
  if (r.gc)
    XFreeGC(display, r.gc);
  r.gc = nullptr;
  if (r.grabbed && !r.dead) {
    XUngrabPointer(display, CurrentTime);
    XUngrabKeyboard(display, CurrentTime);
  }
  if (!r.dead && r.window)
    XDestroyWindow(display, r.window);
  if (r.colormap)
    XFreeColormap(display, r.colormap); // ours, whatever became of the window
  r.colormap = 0;
  byWindow.erase(r.window);
  cursorOf.erase(r.window);
  r.window = 0;
}

std::uint64_t X11Backend::Impl::rootCursorOf(const Root& r) const {
  auto it = cursorOf.find(r.window);
  return it == cursorOf.end() ? 0 : it->second;
}

void X11Backend::Impl::giveCursor(WindowHandle h, std::uint64_t cursor) {
  Root* r = live(h);
  if (!r || !cursors)
    return;
  if (cursor == rootCursorOf(*r))
    return; // set on every move over a child: no request when nothing changes
  cursorOf[r->window] = cursor;
  cursors->setWindowCursor(r->window, cursor);
  if (r->grabbed)
    XChangeActivePointerGrab(display, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                             ::Cursor(cursors->grabCursor(cursor)), CurrentTime);
}

::Window X11Backend::Impl::topLevelOf(::Window w) {
  // A reparenting window manager puts the host's top-level into a frame of
  // its own: the client window is the ancestor that carries WM_STATE, and
  // only without one (no window manager) the child of the screen's root.
  const Atom wmState = XInternAtom(display, "WM_STATE", False);
  ::Window rootWin = 0, parent = 0, *kids = nullptr, client = 0;
  unsigned int n = 0;
  for (int guard = 0; guard < 64; ++guard) {
    int count = 0;
    if (Atom* props = XListProperties(display, w, &count)) {
      for (int i = 0; i < count && client == 0; ++i)
        if (props[i] == wmState)
          client = w;
      XFree(props);
    }
    if (!XQueryTree(display, w, &rootWin, &parent, &kids, &n))
      return client;
    if (kids)
      XFree(kids);
    if (parent == rootWin || parent == 0)
      return client ? client : w;
    w = parent;
  }
  return client ? client : w;
}

bool X11Backend::Impl::pickVisual(::Window parent, Root& r, bool& ownColormap) {
  XWindowAttributes pa{};
  ownColormap = false;
  r.screen = screen;
  const bool known = parent && XGetWindowAttributes(display, parent, &pa);
  if (known && pa.screen)
    r.screen = XScreenNumberOfScreen(pa.screen);
  if (known && pa.visual && pa.visual->c_class == TrueColor && pa.depth >= 15) {
    r.visual = pa.visual;
    r.depth = pa.depth;
  } else {
    XVisualInfo info{};
    bool found = false;
    for (int depth : {24, 32, 16, 15})
      if ((found = XMatchVisualInfo(display, r.screen, depth, TrueColor, &info)))
        break;
    if (!found)
      return false;
    r.visual = info.visual;
    r.depth = info.depth;
  }
  // A visual other than the parent's cannot inherit its colormap.
  ownColormap = r.visual != (known ? pa.visual : DefaultVisual(display, r.screen));
  r.native = r.visual->red_mask == 0xFF0000 && r.visual->green_mask == 0x00FF00 && r.visual->blue_mask == 0x0000FF &&
             ImageByteOrder(display) == LSBFirst;
  return true;
}

bool X11Backend::Impl::createRoot(WindowHandle handle, const RootSpec& spec) {
  if (!usable())
    return false;
  ::Window screenRoot = RootWindow(display, screen);
  ::Window parent = spec.kind == RootKind::Embedded ? static_cast<::Window>(spec.nativeParent) : screenRoot;
  if (spec.kind == RootKind::Embedded) {
    // A parent that never existed (or is gone) is refused here, not later.
    XWindowAttributes pa{};
    const std::size_t before = swallowed;
    if (parent == 0 || !XGetWindowAttributes(display, parent, &pa) || swallowed != before)
      return false;
  }
  Root r;
  r.spec = spec;
  bool ownColormap = false;
  if (!pickVisual(parent, r, ownColormap))
    return false;
  XSetWindowAttributes a{};
  unsigned long mask = CWEventMask | CWBorderPixel | CWBackPixmap;
  a.background_pixmap = None; // our pixels only: no server clear before Expose
  a.border_pixel = 0;
  a.event_mask = StructureNotifyMask | ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                 EnterWindowMask | LeaveWindowMask | KeyPressMask | KeyReleaseMask | FocusChangeMask;
  if (ownColormap) {
    if (r.visual == DefaultVisual(display, r.screen)) {
      a.colormap = DefaultColormap(display, r.screen);
    } else {
      r.colormap = XCreateColormap(display, parent, r.visual, AllocNone);
      a.colormap = r.colormap;
    }
    mask |= CWColormap;
  }
  if (spec.kind == RootKind::Popup) {
    a.override_redirect = True;
    a.save_under = True;
    mask |= CWOverrideRedirect | CWSaveUnder;
  }
  const Rect& b = spec.bounds;
  const std::size_t before = swallowed;
  r.window = XCreateWindow(display, parent, b.left, b.top, unsigned(clampSide(b.width())),
                           unsigned(clampSide(b.height())), 0, r.depth, InputOutput, r.visual, mask, &a);
  XSync(display, False);
  if (!r.window || swallowed != before || lost) {
    if (r.window && swallowed == before && !lost)
      XDestroyWindow(display, r.window);
    if (r.colormap && !lost)
      XFreeColormap(display, r.colormap);
    return false;
  }
  if (spec.kind != RootKind::Embedded && spec.kind != RootKind::Popup) {
    XSetWMProtocols(display, r.window, &wmDelete, 1);
    XSizeHints hints{};
    hints.flags = PPosition | PSize | USPosition;
    hints.x = b.left;
    hints.y = b.top;
    hints.width = b.width();
    hints.height = b.height();
    XSetWMNormalHints(display, r.window, &hints);
  }
  if (spec.kind == RootKind::ToolWindow || spec.kind == RootKind::Dialog) {
    // A dialog is a window of its own that the user moves and closes; a
    // window manager keeps both above the host's window they belong to.
    const Atom type = spec.kind == RootKind::Dialog ? netWmTypeDialog : netWmTypeUtility;
    XChangeProperty(display, r.window, netWmType, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&type), 1);
    if (spec.nativeParent) {
      const ::Window owner = topLevelOf(static_cast<::Window>(spec.nativeParent));
      if (owner)
        XSetTransientForHint(display, r.window, owner);
    }
  }
  r.gc = XCreateGC(display, r.window, 0, nullptr);
  if (xim) {
    r.xic = XCreateIC(xim, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, r.window, XNFocusWindow,
                      r.window, nullptr);
    if (r.xic) {
      long imMask = 0;
      XGetICValues(r.xic, XNFilterEvents, &imMask, nullptr);
      XSelectInput(display, r.window, a.event_mask | imMask);
    }
  }
  byWindow[r.window] = handle;
  roots[handle] = r;
  // Menus and tooltips take no drops; every other root does.
  if (spec.kind != RootKind::Popup && xdnd)
    xdnd->makeAware(r.window);
  return true;
}

X11Backend::Impl::Root* X11Backend::Impl::live(WindowHandle h) {
  auto it = roots.find(h);
  return it == roots.end() || it->second.dead || !usable() ? nullptr : &it->second;
}

void X11Backend::Impl::grabPopup(Root& r) {
  // A press outside closes the popup: the grab lets us see it.
  XSync(display, False);
  const unsigned int events = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
  // The grab shows the invisible cursor while ShowCursor hides it.
  const ::Cursor shown = cursors ? ::Cursor(cursors->grabCursor(rootCursorOf(r))) : None;
  r.grabbed = XGrabPointer(display, r.window, False, events, GrabModeAsync, GrabModeAsync, None, shown, CurrentTime) ==
              GrabSuccess;
  XGrabKeyboard(display, r.window, False, GrabModeAsync, GrabModeAsync, CurrentTime);
}

void X11Backend::Impl::dropPopup(WindowHandle h) {
  std::erase(popupStack, h);
  auto it = roots.find(h);
  if (it == roots.end() || !it->second.grabbed)
    return;
  it->second.grabbed = false;
  if (!usable() || it->second.dead)
    return;
  Root* below = popupStack.empty() ? nullptr : live(popupStack.back());
  if (below && below->mapped) {
    grabPopup(*below); // moves the active grab: no moment without one
    return;
  }
  XUngrabPointer(display, CurrentTime);
  XUngrabKeyboard(display, CurrentTime);
}

WindowHandle X11Backend::Impl::popupUnder(WindowHandle h, const Root& r, int rootX, int rootY, std::int32_t& x,
                                          std::int32_t& y) {
  if (r.spec.kind != RootKind::Popup || (x >= 0 && y >= 0 && x < r.spec.bounds.width() && y < r.spec.bounds.height()))
    return h;
  for (auto it = popupStack.rbegin(); it != popupStack.rend(); ++it) {
    const Root* other = *it == h ? nullptr : live(*it);
    if (other && other->mapped && other->screen == r.screen && other->spec.bounds.contains(rootX, rootY)) {
      x = rootX - other->spec.bounds.left;
      y = rootY - other->spec.bounds.top;
      return *it;
    }
  }
  return h;
}

void X11Backend::Impl::showRoot(WindowHandle h, bool show) {
  Root* r = live(h);
  if (!r)
    return;
  if (show) {
    XMapRaised(display, r->window);
    r->mapped = true;
    if (r->spec.kind == RootKind::Popup) {
      std::erase(popupStack, h);
      popupStack.push_back(h);
      grabPopup(*r); // syncs: the window is viewable from here on
      if (r->spec.takesFocus) {
        // Override-redirect: no window manager gives it the focus, with one
        // running or not; it takes the focus itself.
        int revert = 0;
        XGetInputFocus(display, &r->focusBefore, &revert);
        XSetInputFocus(display, r->window, RevertToParent, CurrentTime);
      }
    } else if (r->spec.kind != RootKind::Embedded && !haveWindowManager()) {
      // No window manager: focus is ours to give (the window must be viewable).
      XSync(display, False);
      XSetInputFocus(display, r->window, RevertToParent, CurrentTime);
    }
  } else {
    if (r->spec.kind == RootKind::Popup) {
      dropPopup(h);
      giveFocusBack(*r);
    }
    XUnmapWindow(display, r->window);
    r->mapped = false;
  }
}

void X11Backend::Impl::giveFocusBack(Root& r) {
  const ::Window before = r.focusBefore;
  r.focusBefore = 0;
  if (!r.spec.takesFocus || !r.mapped || before == 0 || before == PointerRoot || before == r.window)
    return;
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  if (focus != r.window)
    return; // the user put it elsewhere meanwhile
  XWindowAttributes a{};
  const std::size_t errors = swallowed;
  if (!XGetWindowAttributes(display, before, &a) || swallowed != errors || a.map_state != IsViewable)
    return; // gone or hidden: the focus reverts to the parent
  XSetInputFocus(display, before, RevertToParent, CurrentTime);
}

bool X11Backend::Impl::reparentRoot(WindowHandle h, ::Window parent, std::int32_t x, std::int32_t y) {
  Root* r = live(h);
  if (!r || r->spec.kind != RootKind::HiddenTopLevel || parent == 0)
    return false;
  // The window keeps its visual and colormap: only a parent of its screen takes it.
  XWindowAttributes pa{};
  const std::size_t before = swallowed;
  if (!XGetWindowAttributes(display, parent, &pa) || swallowed != before || !pa.screen ||
      XScreenNumberOfScreen(pa.screen) != r->screen)
    return false;
  XReparentWindow(display, r->window, parent, x, y);
  XSync(display, False);
  if (swallowed != before || lost)
    return false;
  r->spec.kind = RootKind::Embedded;
  r->spec.nativeParent = parent;
  r->spec.bounds = Rect::ofSize(x, y, r->spec.bounds.width(), r->spec.bounds.height());
  return true;
}

bool X11Backend::Impl::takeForeign(const XEvent& ev) {
  if (foreign.empty())
    return false;
  auto it = foreign.find(ev.xany.window);
  if (it == foreign.end())
    return false;
  if (ev.type == DestroyNotify && ev.xdestroywindow.window == it->first) {
    ForeignWindowWatcher* watcher = it->second.watcher;
    foreign.erase(it); // the watch ends before the watcher hears (it may watch again)
    watcher->foreignWindowDestroyed(static_cast<std::uint64_t>(ev.xdestroywindow.window));
  }
  return true; // moves and other notices of the window are not the tree's
}

bool X11Backend::Impl::watchForeign(::Window w, ForeignWindowWatcher& watcher) {
  if (w == 0 || byWindow.count(w) != 0)
    return false;
  if (auto it = foreign.find(w); it != foreign.end())
    return it->second.watcher == &watcher;
  XWindowAttributes attrs{};
  if (!XGetWindowAttributes(display, w, &attrs))
    return false; // no such window (the error is swallowed)
  XSelectInput(display, w, attrs.your_event_mask | StructureNotifyMask);
  // Gone between the two requests: the selection failed, nothing will come.
  XSync(display, False);
  XWindowAttributes again{};
  if (!XGetWindowAttributes(display, w, &again))
    return false;
  foreign[w] = Foreign{&watcher, attrs.your_event_mask};
  return true;
}

void X11Backend::Impl::unwatchForeign(::Window w) {
  auto it = foreign.find(w);
  if (it == foreign.end())
    return;
  XSelectInput(display, w, it->second.previousMask); // an error if it went meanwhile: swallowed
  XFlush(display);
  foreign.erase(it);
}

bool X11Backend::Impl::foreignGeometry(::Window w, ForeignGeometry& g) {
  if (foreign.count(w) == 0)
    return false;
  ::Window rootWindow = 0, child = 0;
  int x = 0, y = 0;
  unsigned int width = 0, height = 0, border = 0, depth = 0;
  if (!XGetGeometry(display, w, &rootWindow, &x, &y, &width, &height, &border, &depth))
    return false;
  int sx = 0, sy = 0;
  if (!XTranslateCoordinates(display, w, rootWindow, 0, 0, &sx, &sy, &child))
    return false;
  g.bounds = Rect::ofSize(x, y, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
  g.screenX = sx;
  g.screenY = sy;
  return true;
}

namespace {

/// An 8-bit channel in a TrueColor visual's mask (any width, any place).
unsigned long channelPixel(std::uint32_t value, unsigned long mask) {
  if (mask == 0)
    return 0;
  const int shift = __builtin_ctzl(mask);
  const unsigned long most = mask >> shift;
  return ((value * most + 127) / 255) << shift;
}

} // namespace

bool X11Backend::Impl::foreignBackground(::Window w, std::uint32_t argb) {
  if (w == 0 || byWindow.count(w) != 0)
    return false;
  XWindowAttributes attrs{};
  if (!XGetWindowAttributes(display, w, &attrs) || attrs.visual == nullptr || attrs.visual->c_class != TrueColor)
    return false; // gone (the error is swallowed), or a visual without direct colours
  const unsigned long colours = attrs.visual->red_mask | attrs.visual->green_mask | attrs.visual->blue_mask;
  // A visual deeper than its colours (ARGB, depth 32) keeps alpha in the
  // other bits, which a compositor reads: 0 there would be see-through.
  const unsigned long depthBits = attrs.depth >= 64 ? ~0ul : (1ul << attrs.depth) - 1;
  const unsigned long pixel = channelPixel((argb >> 16) & 0xFFu, attrs.visual->red_mask) |
                              channelPixel((argb >> 8) & 0xFFu, attrs.visual->green_mask) |
                              channelPixel(argb & 0xFFu, attrs.visual->blue_mask) | (depthBits & ~colours);
  XSetWindowBackground(display, w, pixel);
  // The bare parts take the colour now; the owner redraws what it draws there.
  XClearArea(display, w, 0, 0, 0, 0, True);
  XFlush(display);
  return true;
}

bool X11Backend::setForeignBackground(std::uint64_t nativeWindow, std::uint32_t argb) {
  return mImpl->usable() && mImpl->foreignBackground(static_cast<::Window>(nativeWindow), argb);
}

std::uint64_t X11Backend::nativeWindow(WindowHandle root) const {
  auto it = mImpl->roots.find(root);
  return it == mImpl->roots.end() ? 0 : it->second.window;
}

bool X11Backend::isRootDead(WindowHandle root) const {
  auto it = mImpl->roots.find(root);
  return it != mImpl->roots.end() && it->second.dead;
}

void X11Backend::Impl::handFocusOn(const Root& closing) {
  // Without a window manager nobody gives the focus back when a focused
  // dialog goes: it would fall to the screen, and the program would take
  // that for the user leaving it (closing its other popups). The newest
  // other shown window of ours takes it, as a window manager gives it to
  // the dialog's owner.
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  if (focus != closing.window)
    return;
  const Root* next = nullptr;
  for (const auto& [handle, r] : roots)
    if (&r != &closing && !r.dead && r.mapped && r.spec.kind != RootKind::Popup)
      next = &r;
  if (next)
    XSetInputFocus(display, next->window, RevertToParent, CurrentTime);
}

bool X11Backend::createRoot(WindowHandle root, const RootSpec& spec) {
  return mImpl->createRoot(root, spec);
}

void X11Backend::destroyRoot(WindowHandle root) {
  auto it = mImpl->roots.find(root);
  if (it == mImpl->roots.end())
    return;
  if (it->second.spec.kind == RootKind::Popup && mImpl->usable() && !it->second.dead) {
    mImpl->dropPopup(root); // before the window goes: the grab passes on without a gap
    mImpl->giveFocusBack(it->second);
  } else if (it->second.spec.kind == RootKind::Popup) {
    mImpl->dropPopup(root);
  }
  if (it->second.spec.kind == RootKind::Dialog && mImpl->usable() && !mImpl->haveWindowManager())
    mImpl->handFocusOn(it->second);
  if (mImpl->usable()) {
    mImpl->releaseRoot(it->second);
  } else if (mImpl->display && it->second.gc) {
    XFreeGC(mImpl->display, it->second.gc); // the client side only, after a loss
  }
  mImpl->byWindow.erase(it->second.window);
  mImpl->roots.erase(it);
}

void X11Backend::setRootBounds(WindowHandle root, const Rect& bounds) {
  Impl::Root* r = mImpl->live(root);
  if (!r)
    return;
  r->spec.bounds = bounds;
  const int width = clampSide(bounds.width()), height = clampSide(bounds.height());
  r->askedSizes.emplace_back(width, height);
  if (r->askedSizes.size() > 8)
    r->askedSizes.pop_front();
  XMoveResizeWindow(mImpl->display, r->window, bounds.left, bounds.top, unsigned(width), unsigned(height));
}

bool X11Backend::reparentRoot(WindowHandle root, std::uint64_t nativeParent, std::int32_t x, std::int32_t y) {
  return mImpl->reparentRoot(root, static_cast<::Window>(nativeParent), x, y);
}

void X11Backend::showRoot(WindowHandle root, bool show) {
  mImpl->showRoot(root, show);
}

void X11Backend::setRootOpacity(WindowHandle root, std::uint8_t alpha) {
  Impl::Root* r = mImpl->live(root);
  if (!r)
    return;
  // Compositors read the client window's property (and window managers
  // copy it to their frames): 0xFFFFFFFF is opaque, so opaque is no property.
  const Atom opacity = mImpl->netWmOpacity;
  if (alpha == 255) {
    XDeleteProperty(mImpl->display, r->window, opacity);
    return;
  }
  const unsigned long value = static_cast<unsigned long>(alpha) * 0xFFFFFFFFul / 255ul;
  XChangeProperty(mImpl->display, r->window, opacity, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&value), 1);
}

void X11Backend::setRootTitle(WindowHandle root, const std::string& title) {
  Impl::Root* r = mImpl->live(root);
  if (!r)
    return;
  const std::string utf8 = boundedTitle(title);
  const std::string latin1 = latin1Of(utf8);
  // Both: EWMH window managers read the UTF-8 name, older ones WM_NAME.
  XChangeProperty(mImpl->display, r->window, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(latin1.data()), static_cast<int>(latin1.size()));
  XChangeProperty(mImpl->display, r->window, mImpl->netWmName, mImpl->utf8String, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
}

bool X11Backend::framesRoots() {
  return mImpl->usable() && mImpl->haveWindowManager();
}

void X11Backend::setRootFrame(WindowHandle root, const RootFrame& frame) {
  Impl::Root* r = mImpl->live(root);
  if (!r || r->spec.kind == RootKind::Embedded)
    return;
  // The Motif hints every common window manager reads: flags (functions and
  // decorations given), functions, decorations, input mode, status. Bits are
  // listed one by one; the "all" bit would turn the rest into exceptions.
  enum : unsigned long {
    kFunctions = 1,
    kDecorations = 2,
    kFuncResize = 2,
    kFuncMove = 4,
    kFuncMinimize = 8,
    kFuncMaximize = 16,
    kFuncClose = 32,
    kDecorBorder = 2,
    kDecorResize = 4,
    kDecorTitle = 8,
    kDecorMenu = 16,
    kDecorMinimize = 32,
    kDecorMaximize = 64,
  };
  unsigned long functions = 0, decorations = 0;
  if (frame.title) {
    functions |= kFuncMove;
    decorations |= kDecorTitle;
  }
  if (frame.border)
    decorations |= kDecorBorder;
  if (frame.resizable) {
    functions |= kFuncResize;
    decorations |= kDecorResize;
  }
  if (frame.systemMenu)
    decorations |= kDecorMenu;
  if (frame.closable)
    functions |= kFuncClose;
  if (frame.minimizable) {
    functions |= kFuncMinimize;
    decorations |= kDecorMinimize;
  }
  if (frame.maximizable) {
    functions |= kFuncMaximize;
    decorations |= kDecorMaximize;
  }
  const unsigned long hints[5] = {kFunctions | kDecorations, functions, decorations, 0, 0};
  XChangeProperty(mImpl->display, r->window, mImpl->motifWmHints, mImpl->motifWmHints, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(hints), 5);
}

X11Cursors* X11Backend::cursors() {
  return mImpl->cursors.get();
}

std::uint64_t X11Backend::rootCursor(WindowHandle root) const {
  auto it = mImpl->roots.find(root);
  return it == mImpl->roots.end() ? 0 : mImpl->rootCursorOf(it->second);
}

void X11Backend::setRootCursor(WindowHandle root, int kind) {
  if (mImpl->cursors && mImpl->usable())
    mImpl->giveCursor(root, isCursorKind(kind) ? mImpl->cursors->kindCursor(kind) : 0);
}

bool X11Backend::setRootCursorImage(WindowHandle root, const CursorImage& image) {
  if (!mImpl->cursors || !mImpl->usable() || !mImpl->live(root))
    return false;
  const XCursorId cursor = mImpl->cursors->imageCursor(image);
  if (cursor == 0)
    return false;
  mImpl->giveCursor(root, cursor);
  return true;
}

bool X11Backend::watchForeignWindow(std::uint64_t nativeWindow, ForeignWindowWatcher& watcher) {
  return mImpl->usable() && mImpl->watchForeign(static_cast<::Window>(nativeWindow), watcher);
}

void X11Backend::unwatchForeignWindow(std::uint64_t nativeWindow) {
  if (mImpl->usable())
    mImpl->unwatchForeign(static_cast<::Window>(nativeWindow));
  else
    mImpl->foreign.erase(static_cast<::Window>(nativeWindow));
}

bool X11Backend::foreignWindowGeometry(std::uint64_t nativeWindow, ForeignGeometry& geometry) {
  return mImpl->usable() && mImpl->foreignGeometry(static_cast<::Window>(nativeWindow), geometry);
}

std::size_t X11Backend::foreignWindowCount() const {
  return mImpl->foreign.size();
}

} // namespace platform::gui
