#include <platform/gui/x11/XdndTarget.h>

#include <platform/gui/Clipboard.h>
#include <platform/gui/ClipboardData.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <poll.h>
#include <set>

namespace platform::gui {

namespace {

using Clock = std::chrono::steady_clock;
constexpr long kVersion = 5;

} // namespace

struct XdndTarget::State {
  Display* dpy = nullptr;
  XdndReceiver* receiver = nullptr;
  std::set<Window> aware;
  Atom xdndAware = 0, enter = 0, position = 0, status = 0, leave = 0, drop = 0, finished = 0, selection = 0,
       typeList = 0, actionCopy = 0, uriList = 0, utf8 = 0, textPlainUtf8 = 0, property = 0;

  // The drag in progress.
  Window source = 0;
  Window window = 0;
  std::vector<Atom> types;
  std::int32_t x = 0, y = 0;
  bool accepted = false;
  bool asked = false; // the receiver was asked since the last leave

  // The selection answer while a drop's data is fetched.
  bool replied = false;
  Atom replyProperty = None;

  bool isOurs(const XEvent& ev) const {
    if (ev.type == ClientMessage)
      return aware.count(ev.xclient.window) != 0;
    if (ev.type == SelectionNotify)
      return aware.count(ev.xselection.requestor) != 0 && ev.xselection.selection == selection;
    return false;
  }
  static Bool predicate(Display*, XEvent* ev, XPointer self) {
    return reinterpret_cast<State*>(self)->isOurs(*ev) ? True : False;
  }

  void reset() {
    if (asked) {
      asked = false;
      receiver->leave();
    }
    source = 0;
    window = 0;
    types.clear();
    accepted = false;
  }

  bool offers(Atom a) const { return std::find(types.begin(), types.end(), a) != types.end(); }
  bool offersFiles() const { return offers(uriList); }
  Atom textType() const {
    for (Atom a : {utf8, textPlainUtf8, Atom(XA_STRING)})
      if (offers(a))
        return a;
    return None;
  }

  void sendTo(Window to, Atom type, long l0, long l1, long l2, long l3, long l4) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.display = dpy;
    ev.xclient.window = to;
    ev.xclient.message_type = type;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = l0;
    ev.xclient.data.l[1] = l1;
    ev.xclient.data.l[2] = l2;
    ev.xclient.data.l[3] = l3;
    ev.xclient.data.l[4] = l4;
    XSendEvent(dpy, to, False, NoEventMask, &ev);
    XFlush(dpy);
  }

  void onEnter(const XClientMessageEvent& m) {
    reset();
    if ((m.data.l[1] >> 24) > kVersion + 10)
      return;
    source = Window(m.data.l[0]);
    window = m.window;
    if (m.data.l[1] & 1) {
      // More than three types: the source's XdndTypeList.
      Atom type = 0;
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(dpy, source, typeList, 0, 1024, False, XA_ATOM, &type, &format, &count, &after, &data) ==
              Success &&
          data != nullptr) {
        if (format == 32)
          types.assign(reinterpret_cast<Atom*>(data), reinterpret_cast<Atom*>(data) + count);
        XFree(data);
      }
    } else {
      for (int i = 2; i < 5; ++i)
        if (m.data.l[i] != 0)
          types.push_back(Atom(m.data.l[i]));
    }
  }

  void onPosition(const XClientMessageEvent& m) {
    if (Window(m.data.l[0]) != source || source == 0)
      return;
    const int rx = int((m.data.l[2] >> 16) & 0xFFFF), ry = int(m.data.l[2] & 0xFFFF);
    Window child = 0;
    int wx = 0, wy = 0;
    XTranslateCoordinates(dpy, DefaultRootWindow(dpy), m.window, rx, ry, &wx, &wy, &child);
    x = wx;
    y = wy;
    window = m.window;
    const bool files = offersFiles();
    accepted = false;
    if (files || textType() != None) {
      asked = true;
      accepted = receiver->accepts(window, x, y, files);
    }
    // Accepted drops are copies; positions are wanted everywhere (bit 1).
    sendTo(source, status, long(window), (accepted ? 1 : 0) | 2, 0, 0, accepted ? long(actionCopy) : 0);
  }

  bool fetch(Atom target, Time when, std::vector<std::uint8_t>& bytes) {
    XDeleteProperty(dpy, window, property);
    replied = false;
    XConvertSelection(dpy, selection, target, property, window, when);
    XFlush(dpy);
    const auto deadline = Clock::now() + kDataLimit;
    while (!replied) {
      XEvent ev;
      if (XCheckIfEvent(dpy, &ev, &State::predicate, reinterpret_cast<XPointer>(this))) {
        if (ev.type == SelectionNotify) {
          replied = true;
          replyProperty = ev.xselection.property;
        }
        // Other drag messages while we fetch belong to this drop: dropped.
        continue;
      }
      const auto now = Clock::now();
      if (now >= deadline)
        return false; // a source that vanished or never answers
      pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
      poll(&fd, 1,
           int(std::max<long long>(1, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count())));
    }
    if (replyProperty == None)
      return false;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy, window, property, 0, 0, False, AnyPropertyType, &type, &format, &count, &after,
                           &data) != Success)
      return false;
    if (data != nullptr)
      XFree(data);
    if (after > Clipboard::kMaxBytes || format != 8) {
      XDeleteProperty(dpy, window, property);
      return false; // too large, or INCR (drops of that size are not taken)
    }
    data = nullptr;
    if (XGetWindowProperty(dpy, window, property, 0, long((after + 3) / 4), True, AnyPropertyType, &type, &format,
                           &count, &after, &data) != Success ||
        data == nullptr)
      return false;
    bytes.assign(data, data + count);
    XFree(data);
    return true;
  }

  void onDrop(const XClientMessageEvent& m) {
    if (Window(m.data.l[0]) != source || source == 0)
      return;
    const Window from = source;
    const Time when = Time(m.data.l[2]);
    bool done = false;
    if (accepted) {
      XdndPayload payload;
      std::vector<std::uint8_t> bytes;
      if (offersFiles()) {
        if (fetch(uriList, when, bytes)) {
          const auto paths =
              pathsFromUriList(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
          if (!paths.empty()) {
            payload.files = true;
            payload.droppedFiles = droppedFilesBlock(paths);
            done = true;
          }
        }
      } else if (const Atom text = textType(); text != None && fetch(text, when, bytes)) {
        const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        payload.text = text == XA_STRING ? utf8FromLatin1(raw) : std::string(raw);
        done = true;
      }
      if (done)
        receiver->receive(window, x, y, payload);
    }
    sendTo(from, finished, long(window), done ? 1 : 0, done ? long(actionCopy) : 0, 0, 0);
    reset();
  }

  void handle(const XEvent& ev) {
    if (ev.type != ClientMessage)
      return; // a late SelectionNotify of a drop given up
    const XClientMessageEvent& m = ev.xclient;
    if (m.message_type == enter)
      onEnter(m);
    else if (m.message_type == position)
      onPosition(m);
    else if (m.message_type == leave && Window(m.data.l[0]) == source)
      reset();
    else if (m.message_type == drop)
      onDrop(m);
  }
};

XdndTarget::XdndTarget(_XDisplay* display, XdndReceiver& receiver) : mState(std::make_unique<State>()) {
  State& s = *mState;
  s.dpy = display;
  s.receiver = &receiver;
  if (display == nullptr)
    return;
  auto atom = [&](const char* name) { return XInternAtom(display, name, False); };
  s.xdndAware = atom("XdndAware");
  s.enter = atom("XdndEnter");
  s.position = atom("XdndPosition");
  s.status = atom("XdndStatus");
  s.leave = atom("XdndLeave");
  s.drop = atom("XdndDrop");
  s.finished = atom("XdndFinished");
  s.selection = atom("XdndSelection");
  s.typeList = atom("XdndTypeList");
  s.actionCopy = atom("XdndActionCopy");
  s.uriList = atom("text/uri-list");
  s.utf8 = atom("UTF8_STRING");
  s.textPlainUtf8 = atom("text/plain;charset=utf-8");
  s.property = atom("_LMX_XDND_DATA");
}

XdndTarget::~XdndTarget() = default;

void XdndTarget::makeAware(std::uint64_t window) {
  State& s = *mState;
  if (s.dpy == nullptr || window == 0)
    return;
  const long version = kVersion;
  XChangeProperty(s.dpy, Window(window), s.xdndAware, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&version), 1);
  s.aware.insert(Window(window));
  XFlush(s.dpy);
}

void XdndTarget::forget(std::uint64_t window) {
  State& s = *mState;
  s.aware.erase(Window(window));
  if (s.window == Window(window))
    s.reset();
}

bool XdndTarget::handleEvent(const _XEvent& event) {
  State& s = *mState;
  if (s.dpy == nullptr || !s.isOurs(event))
    return false;
  s.handle(event);
  return true;
}

void XdndTarget::processPending() {
  State& s = *mState;
  if (s.dpy == nullptr)
    return;
  XEvent ev;
  while (XCheckIfEvent(s.dpy, &ev, &State::predicate, reinterpret_cast<XPointer>(&s)))
    s.handle(ev);
}

} // namespace platform::gui
