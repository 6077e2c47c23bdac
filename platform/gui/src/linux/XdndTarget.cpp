#include <platform/gui/x11/XdndTarget.h>

#include <platform/gui/Clipboard.h>
#include <platform/gui/ClipboardData.h>

#include "XdndMessage.h"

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
       typeList = 0, actionCopy = 0, uriList = 0, utf8 = 0, textPlainUtf8 = 0, property = 0, incr = 0;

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
  // An INCR transfer in progress: the property's new values are ours.
  bool incrActive = false;
  bool newValue = false;

  bool isOurs(const XEvent& ev) const {
    // Only the drag's own messages: a window manager's WM_PROTOCOLS
    // (WM_DELETE_WINDOW) to the same window is the window's.
    if (ev.type == ClientMessage) {
      const Atom t = ev.xclient.message_type;
      return aware.count(ev.xclient.window) != 0 && (t == enter || t == position || t == leave || t == drop);
    }
    if (ev.type == SelectionNotify)
      return aware.count(ev.xselection.requestor) != 0 && ev.xselection.selection == selection;
    if (ev.type == PropertyNotify)
      return incrActive && ev.xproperty.window == window && ev.xproperty.atom == property &&
             ev.xproperty.state == PropertyNewValue;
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
    x11::sendXdndMessage(dpy, to, type, l0, l1, l2, l3, l4);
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

  // Takes our events until done() holds or deadline passes; drag messages
  // arriving meanwhile belong to the drop being fetched and are dropped.
  template <class Done> bool waitUntil(Done done, Clock::time_point deadline) {
    while (!done()) {
      XEvent ev;
      if (XCheckIfEvent(dpy, &ev, &State::predicate, reinterpret_cast<XPointer>(this))) {
        if (ev.type == SelectionNotify) {
          replied = true;
          replyProperty = ev.xselection.property;
        } else if (ev.type == PropertyNotify) {
          newValue = true;
        }
        continue;
      }
      const auto now = Clock::now();
      if (now >= deadline)
        return false; // a source that vanished or never answers
      pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
      poll(&fd, 1,
           int(std::max<long long>(1, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count())));
    }
    return true;
  }

  // The property's whole value (deleted as it is read); type None when it is
  // not there; false when it is not 8-bit data or larger than the clipboard takes.
  bool takeProperty(std::vector<std::uint8_t>& bytes, Atom& type) {
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy, window, property, 0, 0, False, AnyPropertyType, &type, &format, &count, &after,
                           &data) != Success)
      return false;
    if (data != nullptr)
      XFree(data);
    if (type == incr || type == None)
      return true; // INCR: the caller reads the size
    if (after > Clipboard::kMaxBytes || format != 8) {
      XDeleteProperty(dpy, window, property);
      return false;
    }
    data = nullptr;
    if (XGetWindowProperty(dpy, window, property, 0, long((after + 3) / 4), True, AnyPropertyType, &type, &format,
                           &count, &after, &data) != Success)
      return false;
    bytes.assign(data, data + (data ? count : 0));
    if (data != nullptr)
      XFree(data);
    return true;
  }

  // An INCR transfer: the announced size checked before anything is kept,
  // then pieces until an empty one, each within kDataLimit.
  bool takeIncr(std::vector<std::uint8_t>& bytes) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long announced = -1;
    if (XGetWindowProperty(dpy, window, property, 0, 1, False, incr, &type, &format, &count, &after, &data) ==
            Success &&
        data != nullptr) {
      if (format == 32 && count == 1)
        announced = reinterpret_cast<long*>(data)[0];
      XFree(data);
    }
    if (announced < 0 || std::size_t(announced) > Clipboard::kMaxBytes) {
      XDeleteProperty(dpy, window, property);
      return false; // more than we take: the source's own time-out ends it
    }
    bytes.clear();
    incrActive = true;
    newValue = false;
    XDeleteProperty(dpy, window, property); // the deletion asks for the first piece
    XFlush(dpy);
    bool ok = false;
    for (;;) {
      if (!waitUntil([&] { return newValue; }, Clock::now() + kDataLimit))
        break; // a stalled transfer
      newValue = false;
      std::vector<std::uint8_t> piece;
      if (!takeProperty(piece, type) || type == incr)
        break;
      if (type == None)
        continue; // the notice of a value already taken (the INCR header's own)
      XFlush(dpy);
      if (piece.empty()) {
        ok = true;
        break;
      }
      if (bytes.size() + piece.size() > Clipboard::kMaxBytes)
        break; // more than it said it would send, past what we take
      bytes.insert(bytes.end(), piece.begin(), piece.end());
    }
    incrActive = false;
    return ok;
  }

  bool fetch(Atom target, Time when, std::vector<std::uint8_t>& bytes) {
    XDeleteProperty(dpy, window, property);
    replied = false;
    XConvertSelection(dpy, selection, target, property, window, when);
    XFlush(dpy);
    if (!waitUntil([&] { return replied; }, Clock::now() + kDataLimit) || replyProperty == None)
      return false;
    Atom type = 0;
    if (!takeProperty(bytes, type) || type == None)
      return false;
    return type == incr ? takeIncr(bytes) : true;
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
  s.incr = atom("INCR");
}

XdndTarget::~XdndTarget() = default;

void XdndTarget::makeAware(std::uint64_t window) {
  State& s = *mState;
  if (s.dpy == nullptr || window == 0)
    return;
  const long version = kVersion;
  XChangeProperty(s.dpy, Window(window), s.xdndAware, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&version), 1);
  // INCR drops come as new values of our property on this window.
  XWindowAttributes attrs{};
  if (XGetWindowAttributes(s.dpy, Window(window), &attrs))
    XSelectInput(s.dpy, Window(window), attrs.your_event_mask | PropertyChangeMask);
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
