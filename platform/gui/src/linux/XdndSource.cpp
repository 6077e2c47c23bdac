/*
 * Offers a drag to other X11 windows over the XDND protocol and hands out its data through the
 * XdndSelection selection. begin() lists the session's formats as target atoms, then each
 * pointerAt() finds the aware window under the pointer, sends leave and enter when it changes, and
 * sends or queues a position. Status, finished and selection events come back either through
 * handleEvent() or through the waits inside drop(), and both end in State::handle(). drop() blocks
 * for the target's answer, while end() leaves the target, gives up the selection and forgets the
 * data. Without a display nothing is sent.
 */
#include <platform/gui/x11/XdndSource.h>

#include <platform/gui/ClipboardData.h>
#include <platform/gui/DragDrop.h>
#include <platform/gui/Keys.h>

#include "XdndMessage.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <poll.h>
#include <string>
#include <vector>

namespace platform::gui {

namespace {

using Clock = std::chrono::steady_clock;
// The newest version spoken here; sendEnter() announces the lower of this and the target's own.
constexpr long kVersion = 5;
constexpr long kOldestVersion = 3; // the first with the type list and actions we send
constexpr int kMaxDepth = 32;      // windows searched down from a top-level

} // namespace

// All state of one drag source. target and the fields after it belong to the window entered and
// are cleared by leaveTarget(), while data, allowed, offers and owner last for the session, from
// begin() to end().
struct XdndSource::State {
  Display* dpy = nullptr;
  ::Window window = 0; // ours: the messages' source, the selection's owner
  Atom aware = 0, enter = 0, position = 0, status = 0, leaveAtom = 0, dropAtom = 0, finished = 0, selection = 0,
       typeList = 0, actionCopy = 0, actionMove = 0, actionLink = 0, uriList = 0, utf8 = 0, textPlainUtf8 = 0,
       targets = 0;

  // What a format goes out as.
  enum class Kind { Verbatim, Files };
  // One selection target and the session format behind it. addOffer() keeps targets unique, but
  // one format may stand behind several targets, as text does.
  struct Offer {
    Atom target;
    std::string format; // the session's name
    // Files makes bytesFor() turn the dropped-files block into a URI list; Verbatim sends the
    // session's bytes unchanged.
    Kind kind;
  };

  // Borrowed from the caller of begin(), not owned: it has to live until end(), because serve()
  // reads it whenever a request comes in. Null means no session, and every request is then
  // refused.
  DragData* data = nullptr;
  std::uint32_t allowed = 0;
  std::vector<Offer> offers;
  // Whether we hold the selection as far as we know. A SelectionClear resets it, and the next
  // window entered then makes pointerAt() take the selection again.
  bool owner = false;

  // The window entered.
  ::Window target = 0;
  long version = 0;
  bool accepted = false;
  Atom acceptedAction = None;
  bool statusPending = false; // a position sent, its status not yet come
  bool positionQueued = false;
  std::int32_t queuedX = 0, queuedY = 0;
  std::uint32_t queuedTime = 0;
  Atom queuedAction = None;
  // The drop's answer.
  ::Window dropped = 0;
  bool finishedSeen = false;
  bool finishedAccepted = false;
  Atom finishedAction = None;

  // The one filter for both ways in, handleEvent() and waitUntil(). handle() relies on it:
  // whatever is neither a SelectionRequest nor a SelectionClear is read there as a client message.
  bool isOurs(const XEvent& ev) const {
    switch (ev.type) {
    case ClientMessage:
      return ev.xclient.window == window && (ev.xclient.message_type == status || ev.xclient.message_type == finished);
    case SelectionRequest:
      return ev.xselectionrequest.owner == window && ev.xselectionrequest.selection == selection;
    case SelectionClear:
      return ev.xselectionclear.window == window && ev.xselectionclear.selection == selection;
    default:
      return false;
    }
  }
  // Xlib calls this from inside XCheckIfEvent, where calling back into Xlib is not allowed, so it
  // may only compare fields of the event.
  static Bool predicate(Display*, XEvent* ev, XPointer self) {
    return reinterpret_cast<State*>(self)->isOurs(*ev) ? True : False;
  }

  void send(::Window to, Atom type, long l0, long l1, long l2, long l3, long l4) {
    x11::sendXdndMessage(dpy, to, type, l0, l1, l2, l3, l4);
  }

  void addOffer(Atom a, const std::string& format, Kind kind) {
    for (const Offer& o : offers)
      if (o.target == a)
        return; // the first format that goes out as a target keeps it
    offers.push_back({a, format, kind});
  }

  // The XdndAware version of a window; 0 when it is not aware.
  long awareVersion(::Window w) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* value = nullptr;
    long v = 0;
    // Asks for a single 32-bit item. Xlib hands format 32 data over as an array of longs, which is
    // why the value is read through an Atom pointer.
    if (XGetWindowProperty(dpy, w, aware, 0, 1, False, XA_ATOM, &type, &format, &count, &after, &value) == Success &&
        value != nullptr) {
      if (type == XA_ATOM && format == 32 && count == 1)
        v = long(reinterpret_cast<Atom*>(value)[0]);
      XFree(value);
    }
    return v;
  }

  // The aware window under a screen point: from the top-level there down
  // through the children under the point.
  ::Window awareAt(std::int32_t sx, std::int32_t sy, long& v) {
    const ::Window root = DefaultRootWindow(dpy);
    ::Window from = root, child = 0;
    int x = 0, y = 0;
    // Each round asks which child of from holds the point. The first round has from equal to root
    // and so yields the top-level; a point with no child under it ends the search.
    for (int depth = 0; depth < kMaxDepth; ++depth) {
      if (!XTranslateCoordinates(dpy, root, from, sx, sy, &x, &y, &child) || child == None)
        return 0;
      if (child == window)
        return 0;
      // The outermost aware window wins. If its version is below 3 the search ends with 0 and does
      // not look at its children.
      if ((v = awareVersion(child)) != 0)
        return v >= kOldestVersion ? child : 0;
      from = child;
    }
    return 0;
  }

  // Picks the action to propose from the modifiers, passing over what the session does not allow.
  // With copy and link allowed and only shift held, move is ruled out and the result is copy.
  Atom actionFor(std::uint32_t modifiers) const {
    const bool ctrl = (modifiers & mods::kControl) != 0, shift = (modifiers & mods::kShift) != 0;
    if (ctrl && shift && (allowed & dropop::kLink))
      return actionLink;
    if (ctrl && (allowed & dropop::kCopy))
      return actionCopy;
    if (shift && (allowed & dropop::kMove))
      return actionMove;
    // Other programs mostly copy what is dropped on them.
    if (allowed & dropop::kCopy)
      return actionCopy;
    if (allowed & dropop::kMove)
      return actionMove;
    return actionLink;
  }

  // The reverse of actionFor(), for what a target answers. Callers mask the result with allowed,
  // so a target that answers move to a copy-only drag counts as none.
  std::uint32_t operationOf(Atom action) const {
    if (action == actionCopy)
      return dropop::kCopy;
    if (action == actionMove)
      return dropop::kMove;
    if (action == actionLink)
      return dropop::kLink;
    return dropop::kNone; // ask, private or nothing: none of ours
  }

  // Opens the talk with a new target; target and version must be set before. The full type list
  // goes into a property of our window first, so that it is there when the message arrives.
  void sendEnter() {
    std::vector<Atom> types;
    for (const Offer& o : offers)
      types.push_back(o.target);
    XChangeProperty(dpy, window, typeList, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(types.data()), int(types.size()));
    // Bit 0 tells the target to read the property because the message has room for three types
    // only. The top byte carries the version: a version 4 target gets 4 << 24, a version 6 target
    // gets 5 << 24.
    const long more = types.size() > 3 ? 1 : 0;
    long first[3] = {0, 0, 0};
    for (std::size_t i = 0; i < 3 && i < types.size(); ++i)
      first[i] = long(types[i]);
    send(target, enter, long(window), (std::min(version, kVersion) << 24) | more, first[0], first[1], first[2]);
  }

  // Packs the root coordinates into one long, x in the high half: 100, 50 becomes 100 * 65536 + 50
  // = 6553650. The mask keeps a negative y from spilling into x.
  void sendPosition(std::int32_t sx, std::int32_t sy, std::uint32_t time, Atom action) {
    send(target, position, long(window), 0, (long(sx & 0xFFFF) << 16) | long(sy & 0xFFFF), long(time), long(action));
    statusPending = true;
  }

  // Forgets the target and tells it so. The selection and the offers stay, since the same drag may
  // go on to another window.
  void leaveTarget() {
    if (target != 0)
      send(target, leaveAtom, long(window), 0, 0, 0, 0);
    target = 0;
    version = 0;
    accepted = false;
    acceptedAction = None;
    statusPending = false;
    positionQueued = false;
  }

  void onStatus(const XClientMessageEvent& m) {
    if (target == 0 || ::Window(m.data.l[0]) != target)
      return; // a late answer of a window left
    // Has to be cleared before the queued position goes out below, because sendPosition() sets it
    // again for the status that follows.
    statusPending = false;
    accepted = (m.data.l[1] & 1) != 0;
    acceptedAction = accepted ? Atom(m.data.l[4]) : None;
    if (accepted && version < 2)
      acceptedAction = actionCopy;
    if (positionQueued) {
      positionQueued = false;
      sendPosition(queuedX, queuedY, queuedTime, queuedAction);
    }
  }

  void onFinished(const XClientMessageEvent& m) {
    if (dropped == 0 || ::Window(m.data.l[0]) != dropped)
      return;
    finishedSeen = true;
    // Only version 5 reports success and the action done. For older targets the finished message
    // itself counts as success, with the action of their last status.
    finishedAccepted = version < 5 || (m.data.l[1] & 1) != 0;
    finishedAction = version < 5 ? acceptedAction : Atom(m.data.l[2]);
  }

  // The bytes a target asks for; false when they cannot go out.
  bool bytesFor(const Offer& o, std::vector<std::uint8_t>& bytes) {
    if (data == nullptr)
      return false;
    const std::vector<std::uint8_t>* got = data->get(o.format);
    if (got == nullptr)
      return false;
    if (o.kind == Kind::Files) {
      const auto paths = pathsFromDroppedFiles(*got);
      if (paths.empty())
        return false;
      const std::string list = uriListFromPaths(paths);
      bytes.assign(list.begin(), list.end());
    } else {
      bytes = *got;
    }
    // One request carries it, or nothing does (no INCR from here).
    const long maxRequest = XExtendedMaxRequestSize(dpy) > 0 ? XExtendedMaxRequestSize(dpy) : XMaxRequestSize(dpy);
    // Request sizes count units of 4 bytes, and 256 bytes are kept back for the request's own
    // fields. With a maximum of 65535 units, 262140 bytes, up to 261884 bytes of data go out.
    return bytes.size() + 256 <= std::size_t(maxRequest) * 4;
  }

  void serve(const XSelectionRequestEvent& r) {
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = dpy;
    reply.xselection.requestor = r.requestor;
    reply.xselection.selection = r.selection;
    reply.xselection.target = r.target;
    reply.xselection.time = r.time;
    // Clients older than the ICCCM name no property: the target is it.
    const Atom property = r.property != None ? r.property : r.target;
    // None means refusal, and it stays that way unless a property was written. The reply goes out
    // in either case, so the requestor is not left waiting.
    reply.xselection.property = None;
    if (data != nullptr && r.target == targets) {
      std::vector<Atom> list{targets};
      for (const Offer& o : offers)
        list.push_back(o.target);
      XChangeProperty(dpy, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(list.data()), int(list.size()));
      reply.xselection.property = property;
    } else {
      for (const Offer& o : offers) {
        if (o.target != r.target)
          continue;
        std::vector<std::uint8_t> bytes;
        if (bytesFor(o, bytes)) {
          XChangeProperty(dpy, r.requestor, property, r.target, 8, PropModeReplace, bytes.data(), int(bytes.size()));
          reply.xselection.property = property;
        }
        // Targets are unique in the list, so no later offer could match.
        break;
      }
    }
    XSendEvent(dpy, r.requestor, False, NoEventMask, &reply);
    XFlush(dpy);
  }

  void handle(const XEvent& ev) {
    if (ev.type == SelectionRequest) {
      serve(ev.xselectionrequest);
    } else if (ev.type == SelectionClear) {
      owner = false;
    } else if (ev.xclient.message_type == status) {
      onStatus(ev.xclient);
    } else if (ev.xclient.message_type == finished) {
      onFinished(ev.xclient);
    }
  }

  // Takes our events until done() holds or the deadline passes.
  template <class Done> bool waitUntil(Done done, Clock::time_point deadline) {
    while (!done()) {
      XEvent ev;
      if (XCheckIfEvent(dpy, &ev, &State::predicate, reinterpret_cast<XPointer>(this))) {
        handle(ev);
        continue;
      }
      const auto now = Clock::now();
      if (now >= deadline)
        return false; // a target that vanished or never answers
      pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
      // At least 1 ms: with 0.4 ms left the cast gives 0, and poll would return at once and spin
      // until the deadline.
      poll(&fd, 1,
           int(std::max<long long>(1, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count())));
    }
    return true;
  }
};

// Interns the atoms and creates the 1x1 window that sends the messages and owns the selection. It
// is input-only, off screen and never mapped here.
XdndSource::XdndSource(_XDisplay* display) : mState(std::make_unique<State>()) {
  State& s = *mState;
  s.dpy = display;
  if (display == nullptr)
    return;
  auto atom = [&](const char* name) { return XInternAtom(display, name, False); };
  s.aware = atom("XdndAware");
  s.enter = atom("XdndEnter");
  s.position = atom("XdndPosition");
  s.status = atom("XdndStatus");
  s.leaveAtom = atom("XdndLeave");
  s.dropAtom = atom("XdndDrop");
  s.finished = atom("XdndFinished");
  s.selection = atom("XdndSelection");
  s.typeList = atom("XdndTypeList");
  s.actionCopy = atom("XdndActionCopy");
  s.actionMove = atom("XdndActionMove");
  s.actionLink = atom("XdndActionLink");
  s.uriList = atom("text/uri-list");
  s.utf8 = atom("UTF8_STRING");
  s.textPlainUtf8 = atom("text/plain;charset=utf-8");
  s.targets = atom("TARGETS");
  XSetWindowAttributes attrs{};
  attrs.override_redirect = True;
  s.window = XCreateWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, CopyFromParent, InputOnly,
                           CopyFromParent, CWOverrideRedirect, &attrs);
}

// end() comes first, as its leave message and its release of the selection both name the window
// destroyed after it.
XdndSource::~XdndSource() {
  State& s = *mState;
  if (s.dpy == nullptr)
    return;
  end();
  if (s.window != 0)
    XDestroyWindow(s.dpy, s.window);
}

void XdndSource::begin(DragData& data, std::uint32_t allowed) {
  State& s = *mState;
  if (s.dpy == nullptr)
    return;
  // Ends a session still open, so its target gets a leave and its offers do not mix with the new
  // ones.
  end();
  s.data = &data;
  s.allowed = allowed;
  for (const std::string& name : data.formats()) {
    if (name.empty())
      continue;
    if (name == dragformat::kDroppedFiles) {
      s.addOffer(s.uriList, name, State::Kind::Files);
    } else if (name == dragformat::kText) {
      // Text goes out under two names for the same bytes, so targets that know only one of them
      // can still take it.
      s.addOffer(s.utf8, name, State::Kind::Verbatim);
      s.addOffer(s.textPlainUtf8, name, State::Kind::Verbatim);
    } else {
      s.addOffer(XInternAtom(s.dpy, name.c_str(), False), name, State::Kind::Verbatim);
    }
  }
}

// Returns the last answer known, not the answer to this position: right after entering a window it
// is kNone until a status has been handled.
std::uint32_t XdndSource::pointerAt(std::int32_t sx, std::int32_t sy, std::uint32_t modifiers, std::uint32_t time) {
  State& s = *mState;
  if (s.dpy == nullptr || s.data == nullptr || s.offers.empty())
    return dropop::kNone;
  long version = 0;
  const ::Window under = s.awareAt(sx, sy, version);
  if (under != s.target) {
    s.leaveTarget();
    if (under == 0)
      return dropop::kNone;
    // The selection is taken before the enter message, so a target can ask for data from then on.
    // Asking the server back shows whether the claim held.
    if (!s.owner) {
      XSetSelectionOwner(s.dpy, s.selection, s.window, CurrentTime);
      s.owner = XGetSelectionOwner(s.dpy, s.selection) == s.window;
    }
    s.target = under;
    s.version = version;
    s.sendEnter();
  }
  const Atom action = s.actionFor(modifiers);
  if (s.statusPending) {
    // One position at a time: the newest waits for the last one's status.
    s.positionQueued = true;
    // Overwrites a position already waiting. With x = 10 sent and 11 and 12 following before the
    // status, only 12 is sent next.
    s.queuedX = sx, s.queuedY = sy, s.queuedTime = time, s.queuedAction = action;
  } else {
    s.sendPosition(sx, sy, time, action);
  }
  return answer();
}

std::uint32_t XdndSource::answer() const {
  const State& s = *mState;
  return s.target != 0 && s.accepted ? s.operationOf(s.acceptedAction) & s.allowed : dropop::kNone;
}

void XdndSource::leave() {
  if (mState->dpy != nullptr)
    mState->leaveTarget();
}

std::uint32_t XdndSource::drop(std::uint32_t time) {
  State& s = *mState;
  if (s.dpy == nullptr || s.target == 0)
    return dropop::kNone;
  // The answer to the last position decides.
  const auto deadline = Clock::now() + kFinishLimit;
  // Waits for the queued position's status too, as a modifier change may have altered the action.
  // The deadline is shared with the wait for the finish below.
  s.waitUntil([&] { return !s.statusPending && !s.positionQueued; }, deadline);
  if (!s.accepted || s.statusPending) {
    s.leaveTarget();
    return dropop::kNone;
  }
  // Set before the drop is sent, or onFinished() would ignore the answer.
  s.dropped = s.target;
  s.finishedSeen = false;
  s.send(s.target, s.dropAtom, long(s.window), 0, long(time), 0, 0);
  const bool answered = s.waitUntil([&] { return s.finishedSeen; }, deadline);
  // No answer in time counts as nothing done. The data and the selection stay until end(), so
  // later requests can still be served through handleEvent().
  const std::uint32_t done = answered && s.finishedAccepted ? s.operationOf(s.finishedAction) & s.allowed : 0;
  // Dropped: no leave follows.
  s.dropped = 0;
  s.target = 0;
  s.accepted = false;
  s.statusPending = false;
  s.positionQueued = false;
  return done;
}

void XdndSource::end() {
  State& s = *mState;
  if (s.dpy == nullptr)
    return;
  s.leaveTarget();
  // Asks the server as well, since a SelectionClear may still be unread in the queue; releasing
  // then would take the selection from its new owner.
  if (s.owner && XGetSelectionOwner(s.dpy, s.selection) == s.window)
    XSetSelectionOwner(s.dpy, s.selection, None, CurrentTime);
  s.owner = false;
  s.data = nullptr;
  s.offers.clear();
  XFlush(s.dpy);
}

bool XdndSource::hasTarget() const {
  return mState->target != 0;
}

std::uint64_t XdndSource::target() const {
  return mState->target;
}

// Returns true when the event was one of ours and has been handled; false leaves it to the caller.
bool XdndSource::handleEvent(const _XEvent& event) {
  State& s = *mState;
  if (s.dpy == nullptr || !s.isOurs(event))
    return false;
  s.handle(event);
  return true;
}

} // namespace platform::gui
