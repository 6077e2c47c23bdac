// The X11 back end: the connection (open, the input method, shut-down),
// its events (drain, dispatch, waking the UI loop) and the back end's
// calls that concern the connection as a whole.
#include "X11BackendImpl.h"

namespace platform::gui {

bool X11Backend::Impl::start(std::string& error) {
  const char* name = options.displayName.empty() ? nullptr : options.displayName.c_str();
  display = XOpenDisplay(name);
  if (!display) {
    error = "cannot open the X display";
    return false;
  }
  screen = DefaultScreen(display);
  x11::adoptDisplay(
      display,
      [this](const XErrorEvent& e) {
        ++swallowed;
        if (e.error_code == BadWindow || e.error_code == BadDrawable) {
          auto it = byWindow.find(static_cast<::Window>(e.resourceid));
          if (it != byWindow.end())
            roots[it->second].dead = true;
        }
      },
      [this] { lost = true; });
  int major = 0, minor = 0;
  Bool pixmaps = False;
  const char* dn = DisplayString(display);
  const bool local = dn && (dn[0] == ':' || std::strncmp(dn, "unix:", 5) == 0);
  shm = !options.forcePlainPut && local && XShmQueryVersion(display, &major, &minor, &pixmaps);
  wmProtocols = XInternAtom(display, "WM_PROTOCOLS", False);
  wmDelete = XInternAtom(display, "WM_DELETE_WINDOW", False);
  netWmType = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
  netWmTypeUtility = XInternAtom(display, "_NET_WM_WINDOW_TYPE_UTILITY", False);
  netWmTypeDialog = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  netSupportingCheck = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  netWmOpacity = XInternAtom(display, "_NET_WM_WINDOW_OPACITY", False);
  netWmName = XInternAtom(display, "_NET_WM_NAME", False);
  utf8String = XInternAtom(display, "UTF8_STRING", False);
  motifWmHints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  netFrameExtents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
  Bool detectable = False;
  XkbSetDetectableAutoRepeat(display, True, &detectable);
  openIm();
  epollFd = epoll_create1(EPOLL_CLOEXEC);
  wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (epollFd < 0 || wakeFd < 0) {
    error = "cannot make the event descriptors";
    return false;
  }
  epoll_event ev{};
  ev.events = EPOLLIN;
  ev.data.fd = ConnectionNumber(display);
  epoll_ctl(epollFd, EPOLL_CTL_ADD, ConnectionNumber(display), &ev);
  ev.data.fd = wakeFd;
  epoll_ctl(epollFd, EPOLL_CTL_ADD, wakeFd, &ev);
  self = std::make_shared<Impl*>(this);
  clipboard = std::make_unique<X11Clipboard>(display);
  cursors = std::make_unique<X11Cursors>(display);
  xdnd = std::make_unique<XdndTarget>(display, dropBridge);
  xdndSource = std::make_unique<XdndSource>(display);
  return true;
}

void X11Backend::Impl::openIm() {
  // Compose under Xvfb comes from the local IM; it needs the locale's modifiers.
  if (!options.inputMethod || !std::setlocale(LC_CTYPE, nullptr))
    return;
  XSetLocaleModifiers("");
  xim = XOpenIM(display, nullptr, nullptr, nullptr);
  if (!xim) {
    XSetLocaleModifiers("@im=none");
    xim = XOpenIM(display, nullptr, nullptr, nullptr);
  }
}

void X11Backend::Impl::shutdown() {
  if (self)
    *self = nullptr;
  if (display && !lost && clipboard) {
    // What we copied lives only in this process; a manager can keep it.
    clipboard->handOff(X11Clipboard::kReplyLimit);
  }
  // Before the display: each frees what it made on it (after a loss Xlib
  // only drops the requests).
  xdnd.reset();
  xdndSource.reset();
  cursors.reset();
  clipboard.reset();
  dropBridge.setTree(nullptr);
  if (display && !lost)
    for (auto& [w, f] : foreign)
      XSelectInput(display, w, f.previousMask); // the host's window stays as it was
  const auto watched = std::move(foreign);
  foreign.clear();
  for (const auto& [w, f] : watched)
    f.watcher->foreignWatchEnded(static_cast<std::uint64_t>(w));
  if (display) {
    if (!lost) {
      for (auto& [h, r] : roots)
        releaseRoot(r);
      if (xim)
        XCloseIM(xim);
    } else {
      // After the I/O error Xlib marks the display broken and sends nothing
      // more; closing it only frees the client side.
      for (auto& [h, r] : roots) {
        if (r.gc)
          XFreeGC(display, r.gc);
        r.gc = nullptr;
      }
    }
    x11::releaseDisplay(display);
    XCloseDisplay(display);
    display = nullptr;
  }
  roots.clear();
  byWindow.clear();
  if (epollFd >= 0)
    ::close(epollFd);
  if (wakeFd >= 0)
    ::close(wakeFd);
  epollFd = wakeFd = -1;
}

void X11Backend::Impl::noteTime(Time t) {
  lastServerTime = static_cast<std::uint32_t>(t);
  lastServerTimeAt = monotonicMs();
}

bool X11Backend::Impl::haveWindowManager() {
  Atom type;
  int format;
  unsigned long n, after;
  unsigned char* data = nullptr;
  bool wm = XGetWindowProperty(display, RootWindow(display, screen), netSupportingCheck, 0, 1, False, XA_WINDOW, &type,
                               &format, &n, &after, &data) == Success &&
            n == 1;
  if (data)
    XFree(data);
  return wm;
}

bool X11Backend::Impl::drain(WindowTree& tree) {
  if (!display || lost)
    return false;
  std::uint64_t count;
  [[maybe_unused]] ssize_t rd = ::read(wakeFd, &count, sizeof count);
  if (pendingPut) {
    // The next paint writes into pixels the server may still be reading:
    // after the round trip every earlier XShmPutImage has completed.
    XSync(display, False);
    pendingPut = false;
  }
  dropBridge.setTree(&tree);
  while (!lost && XPending(display) > 0) {
    XEvent ev;
    XNextEvent(display, &ev);
    // Selection requests and notifications, XFixes owner changes and XDND
    // messages: the clipboard's and the drop target's, never the tree's.
    if ((clipboard && clipboard->handleEvent(ev)) || (xdnd && xdnd->handleEvent(ev)))
      continue;
    if (xdndSource && xdndSource->handleEvent(ev)) {
      // Another program's status: the drag's answer (and cursor) follow it.
      if (drag != nullptr && xdndSource->hasTarget()) {
        drag->answerFromOutside(xdndSource->answer());
        XChangeActivePointerGrab(display, kDragPointerEvents, dragCursor(*drag), CurrentTime);
      }
      continue;
    }
    // A watched window of another client: only its destruction is news.
    if (takeForeign(ev))
      continue;
    // A client changed the keyboard map (xmodmap, XTest's spare keycodes):
    // the keys read from now on use the new one.
    if (ev.type == MappingNotify) {
      XRefreshKeyboardMapping(&ev.xmapping);
      continue;
    }
    // The local input method rewrites the event it takes (keycode 0) and
    // puts its committed text back in the queue: the key is read first.
    const unsigned int keycode = ev.type == KeyPress ? ev.xkey.keycode : 0;
    if (XFilterEvent(&ev, None)) {
      // A compose sequence in progress; the text it commits comes without a
      // keycode and takes this key's.
      if (keycode != 0) {
        lastFilteredKeycode = keycode;
        filteredKeys.insert(keycode);
      }
      continue;
    }
    handle(tree, ev);
  }
  return !lost;
}

bool X11Backend::Impl::focusInQueuedElsewhere(::Window window) {
  struct Scan {
    const std::map<::Window, WindowHandle>* known;
    ::Window from;
    bool found;
  } scan{&byWindow, window, false};
  // A FocusIn our own request caused comes with this FocusOut: the round
  // trip puts it into the queue.
  XSync(display, False);
  XEvent unused;
  XCheckIfEvent(
      display, &unused,
      [](Display*, XEvent* e, XPointer arg) -> Bool {
        auto* s = reinterpret_cast<Scan*>(arg);
        if (e->type == FocusIn && e->xfocus.window != s->from && e->xfocus.mode != NotifyGrab &&
            e->xfocus.mode != NotifyUngrab && e->xfocus.detail != NotifyPointer &&
            s->known->count(e->xfocus.window) != 0)
          s->found = true;
        return False; // look, never take
      },
      reinterpret_cast<XPointer>(&scan));
  return scan.found;
}

WindowHandle X11Backend::Impl::leaveTypedPopup(WindowTree& tree, WindowHandle h, const XButtonEvent& b, std::int32_t& x,
                                               std::int32_t& y) {
  InputEvent lost;
  lost.kind = kFocusOutKind;
  sendInput(tree, h, lost); // may destroy the popup's root
  if (Root* still = live(h); still && still->mapped) {
    InputEvent close;
    close.kind = InputKind::CloseRequest;
    sendInput(tree, h, close); // it did not close itself on the loss
  }
  // The deepest window of ours under the point, down from the screen's
  // root (the popup is no longer there, or the point is outside it).
  WindowHandle found = 0;
  ::Window w = b.root, child = 0;
  for (int depth = 0; w != 0 && depth < 64; ++depth) {
    int wx = 0, wy = 0;
    const std::size_t errors = swallowed;
    if (!XTranslateCoordinates(display, b.root, w, b.x_root, b.y_root, &wx, &wy, &child) || swallowed != errors)
      break; // a window that went meanwhile
    if (auto it = byWindow.find(w); it != byWindow.end() && it->second != h) {
      found = it->second;
      x = wx;
      y = wy;
    }
    w = child;
  }
  const Root* under = found != 0 ? live(found) : nullptr;
  return under != nullptr && under->mapped ? found : 0;
}

void X11Backend::Impl::followPassedPress(XEvent& ev) {
  if (passedPress.root == 0 || ev.xany.window != passedPress.from || byWindow.count(ev.xany.window) != 0)
    return;
  // The server delivered them under the grab of the popup the press left,
  // before the grab ended (the rest of a double click): they belong to the
  // root the press went to.
  const Root* to = live(passedPress.root);
  if (to == nullptr) {
    passedPress = {};
    return;
  }
  if (ev.type == MotionNotify) {
    ev.xmotion.window = to->window;
    ev.xmotion.x = ev.xmotion.x_root - passedPress.originX;
    ev.xmotion.y = ev.xmotion.y_root - passedPress.originY;
  } else {
    ev.xbutton.window = to->window;
    ev.xbutton.x = ev.xbutton.x_root - passedPress.originX;
    ev.xbutton.y = ev.xbutton.y_root - passedPress.originY;
  }
}

void X11Backend::Impl::handle(WindowTree& tree, XEvent& ev) {
  if (handleDrag(ev))
    return;
  if (ev.type == ButtonPress || ev.type == ButtonRelease || ev.type == MotionNotify)
    followPassedPress(ev);
  auto found = byWindow.find(ev.xany.window);
  if (found == byWindow.end())
    return; // a window we no longer know
  const WindowHandle h = found->second;
  Root& r = roots[h];
  InputEvent e;
  switch (ev.type) {
  case ButtonPress:
  case ButtonRelease: {
    noteTime(ev.xbutton.time);
    const bool press = ev.type == ButtonPress;
    const XButtonEvent& b = ev.xbutton;
    e.x = b.x;
    e.y = b.y;
    e.hasScreen = true;
    e.screenX = b.x_root;
    e.screenY = b.y_root;
    e.modifiers = modifiersOf(b.state);
    // Under a popup's grab a press on another shown popup (a parent menu
    // level) is a press there; one outside them all closes the popup.
    WindowHandle to = popupUnder(h, r, b.x_root, b.y_root, e.x, e.y);
    Root* focusOn = &r; // the root a press gives the X focus to
    if (press && to == h && r.spec.kind == RootKind::Popup &&
        (b.x < 0 || b.y < 0 || b.x >= r.spec.bounds.width() || b.y >= r.spec.bounds.height())) {
      if (!r.spec.takesFocus) {
        e.kind = InputKind::CloseRequest;
        sendInput(tree, h, e);
        return;
      }
      // A popup typed into (a value box) is left by the press as a window
      // without the grab would be: it loses the focus first (what was typed
      // is kept, the box closes), then the press goes on to the root of
      // ours under the pointer, so a double click there counts both presses.
      const ::Window left = r.window;
      to = leaveTypedPopup(tree, h, b, e.x, e.y);
      focusOn = to != 0 ? live(to) : nullptr;
      if (focusOn == nullptr)
        return; // another program's window, or the screen: only the box went
      passedPress = {to, left, b.x_root - e.x, b.y_root - e.y};
      // The pointer's moves went to the popup: the root hears it arrive first.
      InputEvent arrive = e;
      arrive.kind = InputKind::PointerMove;
      sendInput(tree, to, arrive);
      focusOn = live(to);
      if (focusOn == nullptr)
        return;
    }
    if (b.button >= 4 && b.button <= 7) {
      if (!press)
        return;
      e.kind = b.button <= 5 ? InputKind::Wheel : InputKind::HWheel;
      e.delta = (b.button == 4 || b.button == 7) ? kWheelDelta : -kWheelDelta;
      sendInput(tree, to, e);
      return;
    }
    static constexpr std::uint32_t kButtons[] = {0, 1, 2, 3, 0, 0, 0, 0, 4, 5};
    if (b.button >= std::size(kButtons) || kButtons[b.button] == 0)
      return;
    e.kind = press ? InputKind::ButtonDown : InputKind::ButtonUp;
    e.button = kButtons[b.button];
    if (press && focusOn->spec.kind != RootKind::Popup && !focusOn->dead)
      XSetInputFocus(display, focusOn->window, RevertToParent, b.time);
    sendInput(tree, to, e);
    return;
  }
  case MotionNotify:
    noteTime(ev.xmotion.time);
    e.kind = InputKind::PointerMove;
    e.x = ev.xmotion.x;
    e.y = ev.xmotion.y;
    e.hasScreen = true;
    e.screenX = ev.xmotion.x_root;
    e.screenY = ev.xmotion.y_root;
    e.modifiers = modifiersOf(ev.xmotion.state);
    sendInput(tree, popupUnder(h, r, ev.xmotion.x_root, ev.xmotion.y_root, e.x, e.y), e);
    return;
  case EnterNotify:
  case LeaveNotify:
    noteTime(ev.xcrossing.time);
    if (ev.xcrossing.mode != NotifyNormal || ev.xcrossing.detail == NotifyInferior)
      return;
    e.kind = ev.type == EnterNotify ? InputKind::PointerMove : InputKind::PointerLeave;
    e.x = ev.xcrossing.x;
    e.y = ev.xcrossing.y;
    e.hasScreen = true;
    e.screenX = ev.xcrossing.x_root;
    e.screenY = ev.xcrossing.y_root;
    e.modifiers = modifiersOf(ev.xcrossing.state);
    sendInput(tree, h, e);
    return;
  case KeyPress:
  case KeyRelease:
    noteTime(ev.xkey.time);
    keyEvent(tree, h, r, ev.xkey, ev.type == KeyPress);
    return;
  case FocusIn:
  case FocusOut:
    if (ev.xfocus.detail == NotifyPointer || ev.xfocus.mode == NotifyGrab || ev.xfocus.mode == NotifyUngrab)
      return;
    // The focus moving to another of our roots (a dialog this thread
    // opened) is no leave of the program: the FocusIn that follows
    // deactivates this root alone, as Win32 sends no WM_ACTIVATEAPP for a
    // switch between a program's own windows.
    if (ev.type == FocusOut && focusInQueuedElsewhere(ev.xany.window))
      return;
    if (r.xic)
      (ev.type == FocusIn ? XSetICFocus : XUnsetICFocus)(r.xic);
    e.kind = ev.type == FocusIn ? kFocusInKind : kFocusOutKind;
    sendInput(tree, h, e);
    return;
  case Expose:
    e.kind = kExposeKind;
    e.x = ev.xexpose.x;
    e.y = ev.xexpose.y;
    e.width = ev.xexpose.width;
    e.height = ev.xexpose.height;
    sendInput(tree, h, e);
    return;
  case ConfigureNotify: {
    noteMove(tree, h, r, ev.xconfigure);
    // Our own resizes come back as they were asked. Other sizes are held to
    // the screen: no more of a root can be seen, and a forged 65535 x 65535
    // must not make a back buffer of gigabytes.
    // Two resizes asked before the server answered come back one after the
    // other: the first is no resize from outside, or taking it would ask
    // the second again, and so on for ever.
    const auto asked =
        std::find(r.askedSizes.begin(), r.askedSizes.end(), std::make_pair(ev.xconfigure.width, ev.xconfigure.height));
    if (asked != r.askedSizes.end()) {
      r.askedSizes.erase(r.askedSizes.begin(), asked + 1);
      return;
    }
    if (ev.xconfigure.width == r.spec.bounds.width() && ev.xconfigure.height == r.spec.bounds.height())
      return;
    const int maxW = std::min(kMaxSide, DisplayWidth(display, r.screen));
    const int maxH = std::min(kMaxSide, DisplayHeight(display, r.screen));
    const std::int32_t w = std::clamp(ev.xconfigure.width, 1, std::max(maxW, 1));
    const std::int32_t hgt = std::clamp(ev.xconfigure.height, 1, std::max(maxH, 1));
    if (w == r.spec.bounds.width() && hgt == r.spec.bounds.height())
      return;
    r.spec.bounds = Rect::ofSize(r.spec.bounds.left, r.spec.bounds.top, w, hgt);
    e.kind = InputKind::Configure;
    e.width = w;
    e.height = hgt;
    sendInput(tree, h, e);
    return;
  }
  case DestroyNotify:
    if (ev.xdestroywindow.window != r.window)
      return;
    r.dead = true;
    e.kind = InputKind::Destroyed;
    sendInput(tree, h, e);
    return;
  case ClientMessage:
    if (ev.xclient.message_type == wmProtocols && Atom(ev.xclient.data.l[0]) == wmDelete) {
      e.kind = InputKind::CloseRequest;
      sendInput(tree, h, e);
    }
    return;
  default:
    return;
  }
}

void X11Backend::Impl::noteMove(WindowTree& tree, WindowHandle h, Root& r, const XConfigureEvent& c) {
  // Only windows of their own on the screen are moved from outside; menus,
  // tooltips and embedded roots are placed by us or by their host.
  if (r.spec.kind == RootKind::Embedded || r.spec.kind == RootKind::Popup || r.spec.kind == RootKind::HiddenTopLevel ||
      c.window != r.window)
    return;
  // A window manager's frame makes the event's place relative to the frame
  // (or, sent by the manager, the client's place on the screen): the server
  // tells the client's place on the screen either way.
  int x = 0, y = 0;
  ::Window child = 0;
  if (!XTranslateCoordinates(display, r.window, RootWindow(display, r.screen), 0, 0, &x, &y, &child))
    return;
  // The place a move asks for is the frame's (the window manager's gravity
  // puts the frame there): the place kept is the frame's too, so that a
  // window put back where it was reported stays there.
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, r.window, XInternAtom(display, "_NET_FRAME_EXTENTS", False), 0, 4, False, XA_CARDINAL,
                         &type, &format, &count, &after, &data) == Success &&
      data != nullptr) {
    // left, right, top, bottom
    if (format == 32 && count == 4) {
      const long* extents = reinterpret_cast<const long*>(data);
      x -= static_cast<int>(extents[0]);
      y -= static_cast<int>(extents[2]);
    }
    XFree(data);
  }
  if (x == r.spec.bounds.left && y == r.spec.bounds.top)
    return;
  r.spec.bounds = Rect::ofSize(x, y, r.spec.bounds.width(), r.spec.bounds.height());
  InputEvent e;
  e.kind = InputKind::Moved;
  e.x = x;
  e.y = y;
  sendInput(tree, h, e);
}

void X11Backend::Impl::wakeIfQueued() {
  if (usable() && XQLength(display) > 0) {
    const std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(wakeFd, &one, sizeof one);
  }
}

X11Options X11Options::fromEnvironment() {
  X11Options o;
  const char* plain = std::getenv("LMX_GUI_PLAIN_PUT");
  o.forcePlainPut = plain && std::strcmp(plain, "1") == 0;
  return o;
}

std::unique_ptr<X11Backend> X11Backend::open(const X11Options& options, std::string& error) {
  auto impl = std::make_unique<Impl>();
  impl->options = options;
  if (!impl->start(error))
    return nullptr;
  return std::unique_ptr<X11Backend>(new X11Backend(std::move(impl)));
}

X11Backend::X11Backend(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {}
X11Backend::~X11Backend() = default;

std::size_t X11Backend::swallowedErrors() const {
  return mImpl->swallowed;
}

bool X11Backend::connectionLost() const {
  return mImpl->lost;
}

int X11Backend::eventFd() const {
  return mImpl->epollFd;
}

bool X11Backend::drainEvents(WindowTree& tree) {
  return mImpl->drain(tree);
}

void X11Backend::flush() {
  if (mImpl->usable()) {
    // Once per loop iteration: with nothing asked since the last flush (an
    // idle tick) there is nothing to write, and Xlib's flush still reads.
    const unsigned long next = NextRequest(mImpl->display);
    if (next != mImpl->flushedRequest) {
      XFlush(mImpl->display);
      mImpl->flushedRequest = next;
    }
    mImpl->wakeIfQueued();
  }
}

void X11Backend::sync() {
  if (mImpl->usable()) {
    XSync(mImpl->display, False);
    mImpl->pendingPut = false;
    mImpl->wakeIfQueued();
  }
}

std::uint32_t X11Backend::now() const {
  // Server time of the last event, advanced by our own clock since: the
  // tree's timers and input timestamps stay on one clock (and wrap together).
  return mImpl->lastServerTime + (monotonicMs() - mImpl->lastServerTimeAt);
}

void X11Backend::close() {
  mImpl->shutdown();
}

X11Clipboard* X11Backend::x11Clipboard() {
  return mImpl->clipboard.get();
}

Clipboard* X11Backend::clipboard() {
  return mImpl->clipboard.get();
}

} // namespace platform::gui
