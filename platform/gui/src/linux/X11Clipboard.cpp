/*
 * Exchanges clipboard content with other X11 clients through a small unmapped window, as owner of
 * the selection after set() and as requestor while another client owns it. Events reach one
 * handler, either from the program's loop through handleEvent() or from takePending(), which picks
 * just the clipboard's events out of the Xlib queue. Calls that need an answer send a request and
 * run that handler in waitUntil() until a flag it sets comes up or time runs out. Other clients'
 * requests can therefore be served in the middle of a call, so the state must be consistent before
 * a wait begins. Large content travels in pieces by the INCR protocol.
 */
#include <platform/gui/x11/X11Clipboard.h>

#include <platform/gui/ClipboardData.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <poll.h>
#include <string>

namespace platform::gui {

namespace {

using Clock = std::chrono::steady_clock;

// An outgoing INCR transfer: the requestor deletes the property, we write
// the next piece; a requestor that stops deleting is dropped after a while.
struct Outgoing {
  Window requestor = 0;
  Atom property = 0;
  Atom type = 0;
  // Shared with the offer it came from, so a transfer under way keeps its bytes when set()
  // replaces the offers.
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;
  std::size_t sent = 0;
  bool finished = false; // the closing empty piece is written
  // Moved five seconds ahead with each piece: it limits the requestor's silence, not the length of
  // the whole transfer.
  Clock::time_point deadline;
};

// The protocol's own targets, never listed as formats.
bool isProtocolTarget(const std::string& name) {
  static const char* const kNames[] = {"TARGETS", "TIMESTAMP",       "MULTIPLE",         "SAVE_TARGETS",
                                       "DELETE",  "INSERT_PROPERTY", "INSERT_SELECTION", "_GTK_SELECTION_ID"};
  for (const char* n : kNames)
    if (name == n)
      return true;
  return false;
}

} // namespace

// Everything the event handler touches. The flags of the requestor side are lowered by the code
// that sends a request, raised by handle(), and read by the conditions given to waitUntil().
struct X11Clipboard::State {
  Display* dpy = nullptr;
  Window window = 0;
  Atom clipboard = 0, targets = 0, timestamp = 0, multiple = 0, incr = 0, atomPair = 0, manager = 0, saveTargets = 0,
       receive = 0, timeProbe = 0, utf8 = 0, latin1 = 0;
  std::array<Atom, 8> receiveAtoms{};
  // Counts requests and is taken modulo the array's size: with eight properties, requests 0 to 7
  // use one each and request 8 comes back to the first.
  std::size_t nextReceive = 0;
  // The extension's event base, or -1 without XFixes; SelectionClear then has to do the counting
  // of lost ownership.
  int fixesEvent = -1;

  // Owner side.
  bool owned = false;
  // The server time passed when the selection was taken. It is the answer to TIMESTAMP and the
  // lower limit for the times of requests; CurrentTime means none could be had, and switches that
  // limit off.
  Time ownedSince = CurrentTime;
  struct Offer {
    Atom target;
    std::string name;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
  };
  std::vector<Offer> offers;
  std::vector<Outgoing> outgoing;

  // Requestor side: the last SelectionNotify for our window, a new value of
  // our receive property, the time probe's answer.
  bool replied = false;
  Atom replySelection = 0, replyProperty = 0;
  bool newValue = false;
  bool timeArrived = false;
  Time serverTime = CurrentTime;

  // Moves on each successful set() and on each change of owner seen from outside. Without XFixes,
  // only our own sets and our own loss of the selection are seen.
  std::uint32_t sequence = 1;

  Atom atom(const char* name) const { return XInternAtom(dpy, name, False); }
  std::string nameOf(Atom a) const {
    char* text = XGetAtomName(dpy, a);
    std::string name = text != nullptr ? text : "";
    if (text != nullptr)
      XFree(text);
    return name;
  }

  // Decides which events are taken from the program's queue. It runs inside XCheckIfEvent, where
  // calling Xlib is not allowed, so it may do no more than compare fields.
  bool isOurs(const XEvent& ev) const {
    if (fixesEvent >= 0 && ev.type == fixesEvent + XFixesSelectionNotify)
      return reinterpret_cast<const XFixesSelectionNotifyEvent&>(ev).window == window;
    switch (ev.type) {
    case SelectionRequest:
      return ev.xselectionrequest.owner == window;
    case SelectionClear:
      return ev.xselectionclear.window == window;
    case SelectionNotify:
      return ev.xselection.requestor == window;
    case PropertyNotify:
      if (ev.xproperty.window == window)
        return true;
      // Requestors' windows count only while a transfer to them is running: their deletions of the
      // property drive it.
      for (const Outgoing& o : outgoing)
        if (o.requestor == ev.xproperty.window)
          return true;
      return false;
    default:
      return false;
    }
  }

  static Bool predicate(Display*, XEvent* ev, XPointer self) {
    return reinterpret_cast<State*>(self)->isOurs(*ev) ? True : False;
  }

  void takePending() {
    XEvent ev;
    // Events that do not match stay queued in their order for the program's own loop.
    while (XCheckIfEvent(dpy, &ev, &State::predicate, reinterpret_cast<XPointer>(this)))
      handle(ev);
    const auto now = Clock::now();
    // Transfers are given up here only, so an expired one stays listed until the next call.
    std::erase_if(outgoing, [&](const Outgoing& o) { return o.deadline < now; });
  }

  // Serves the clipboard's events until done() or the deadline; true when done.
  bool waitUntil(const std::function<bool()>& done, Clock::time_point deadline) {
    // The request being waited for may still sit in Xlib's output buffer, and poll() would then
    // wait for an answer to something not sent.
    XFlush(dpy);
    for (;;) {
      // The queue comes before poll(): events Xlib has already read no longer make the socket
      // readable. It also comes before the deadline check, so an answer that has arrived counts
      // even at the last moment.
      takePending();
      if (done())
        return true;
      const auto now = Clock::now();
      if (now >= deadline)
        return false;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
      pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
      // The remaining time is cut to whole milliseconds: 0.4 ms becomes 0, and the minimum of 1
      // keeps the loop from spinning until the deadline.
      poll(&fd, 1, int(std::max<long long>(1, left)));
    }
  }

  // A server timestamp for taking the selection: an empty append to a
  // property of our window answers with a PropertyNotify carrying the time.
  Time fetchServerTime() {
    timeArrived = false;
    // Appending nothing still raises a PropertyNotify, and the property does not grow however
    // often this runs.
    XChangeProperty(dpy, window, timeProbe, XA_STRING, 8, PropModeAppend, nullptr, 0);
    if (!waitUntil([&] { return timeArrived; }, Clock::now() + std::chrono::seconds(1)))
      return CurrentTime;
    return serverTime;
  }

  const Offer* findOffer(Atom target) const {
    for (const Offer& o : offers)
      if (o.target == target)
        return &o;
    return nullptr;
  }

  // Writes one target into the requestor's property; false when refused.
  bool serveTarget(Window requestor, Atom target, Atom property, Time when) {
    if (target == targets) {
      // The three targets answered by code come first, then the offers. Xlib takes 32-bit items as
      // an array of longs, which is what Atom is, so the list is passed as it stands.
      std::vector<Atom> list = {targets, timestamp, multiple};
      for (const Offer& o : offers)
        list.push_back(o.target);
      XChangeProperty(dpy, requestor, property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(list.data()), int(list.size()));
      return true;
    }
    if (target == timestamp) {
      const long value = long(ownedSince);
      XChangeProperty(dpy, requestor, property, XA_INTEGER, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&value), 1);
      return true;
    }
    if (target == multiple) {
      // Pairs of (target, property) on the requestor; refused ones become None.
      Atom type = 0;
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(dpy, requestor, property, 0, 0x100000, False, AnyPropertyType, &type, &format, &count,
                             &after, &data) != Success ||
          data == nullptr || format != 32)
        return false;
      std::vector<Atom> pairs(reinterpret_cast<Atom*>(data), reinterpret_cast<Atom*>(data) + count);
      XFree(data);
      // MULTIPLE inside MULTIPLE is refused, which bounds the recursion to one level. With the
      // pairs (TIMESTAMP, P1), (MULTIPLE, P2), P1 is written and P2 becomes None; an odd atom at
      // the end is passed over.
      for (std::size_t i = 0; i + 1 < pairs.size(); i += 2)
        if (pairs[i] == multiple || !serveTarget(requestor, pairs[i], pairs[i + 1], when))
          pairs[i + 1] = None;
      // Written back even if pairs were refused: the requestor learns from the None entries which
      // ones failed, while the request as a whole succeeds.
      XChangeProperty(dpy, requestor, property, atomPair, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(pairs.data()), int(pairs.size()));
      return true;
    }
    const Offer* offer = findOffer(target);
    if (offer == nullptr)
      return false;
    // Content of exactly one chunk still goes in a single write.
    if (offer->bytes->size() <= kIncrChunk) {
      XChangeProperty(dpy, requestor, property, target, 8, PropModeReplace, offer->bytes->data(),
                      int(offer->bytes->size()));
      return true;
    }
    // INCR: announce the size; the pieces follow each deletion of the property.
    XSelectInput(dpy, requestor, PropertyChangeMask);
    const long size = long(offer->bytes->size());
    XChangeProperty(dpy, requestor, property, incr, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&size),
                    1);
    outgoing.push_back({requestor, property, target, offer->bytes, 0, false, Clock::now() + std::chrono::seconds(5)});
    return true;
  }

  void serveRequest(const XSelectionRequestEvent& req) {
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = dpy;
    reply.requestor = req.requestor;
    reply.selection = req.selection;
    reply.target = req.target;
    reply.time = req.time;
    // Obsolete requestors name no property: the target stands for it.
    const Atom property = req.property == None ? req.target : req.property;
    // A request stamped before we took the selection was meant for the previous owner: with
    // ownedSince 5000, time 4990 is refused and 5000 is served. CurrentTime on either side cannot
    // be compared and passes.
    const bool ours = owned && req.selection == clipboard &&
                      (req.time == CurrentTime || ownedSince == CurrentTime || req.time >= ownedSince);
    // The property must be written before the notification goes out, because the requestor reads
    // it on receipt. None tells it that the request was refused, so a reply is sent in either
    // case.
    reply.property = ours && serveTarget(req.requestor, req.target, property, req.time) ? property : None;
    XSendEvent(dpy, req.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
  }

  // Content of two and a half chunks goes as one chunk, one chunk, half a chunk and an empty
  // piece. The empty write is the end mark the protocol asks for, so it is needed after an exact
  // multiple too.
  void nextPiece(Outgoing& o) {
    const std::size_t left = o.bytes->size() - o.sent;
    const std::size_t piece = std::min(left, kIncrChunk);
    XChangeProperty(dpy, o.requestor, o.property, o.type, 8, PropModeReplace, o.bytes->data() + o.sent, int(piece));
    o.sent += piece;
    o.finished = piece == 0;
    o.deadline = Clock::now() + std::chrono::seconds(5);
  }

  void handle(const XEvent& ev) {
    if (fixesEvent >= 0 && ev.type == fixesEvent + XFixesSelectionNotify) {
      // An owner of None, after the owner's window or client went away, differs from our window
      // and counts as a change.
      const auto& fixes = reinterpret_cast<const XFixesSelectionNotifyEvent&>(ev);
      // Our own sets are counted when made.
      if (fixes.selection == clipboard && fixes.owner != window)
        ++sequence;
      return;
    }
    switch (ev.type) {
    case SelectionRequest:
      serveRequest(ev.xselectionrequest);
      break;
    case SelectionClear:
      if (ev.xselectionclear.selection == clipboard && owned) {
        // The content belongs to the new owner from here on; offers and unfinished transfers are
        // dropped together.
        owned = false;
        offers.clear();
        outgoing.clear();
        // With XFixes the same change arrives as its own event, and counting it here as well would
        // move the number twice.
        if (fixesEvent < 0)
          ++sequence;
      }
      break;
    case SelectionNotify:
      replied = true;
      replySelection = ev.xselection.selection;
      replyProperty = ev.xselection.property;
      break;
    case PropertyNotify:
      if (ev.xproperty.window == window) {
        if (ev.xproperty.atom == timeProbe) {
          serverTime = ev.xproperty.time;
          timeArrived = true;
        } else if (ev.xproperty.atom == receive && ev.xproperty.state == PropertyNewValue) {
          newValue = true;
        }
        break;
      }
      for (auto it = outgoing.begin(); it != outgoing.end(); ++it)
        if (it->requestor == ev.xproperty.window && it->property == ev.xproperty.atom &&
            ev.xproperty.state == PropertyDelete) {
          // The requestor has deleted the closing empty piece, so it has seen the end and the
          // record can go.
          if (it->finished) {
            outgoing.erase(it);
          } else {
            nextPiece(*it);
          }
          break;
        }
      break;
    default:
      break;
    }
  }

  // Reads our receive property (deleting it); false above the cap.
  bool readProperty(Atom& type, std::vector<std::uint8_t>& bytes, int& format) {
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // A read of length zero fetches no data but reports the type and, in after, the full size, so
    // the cap is checked before anything is transferred.
    if (XGetWindowProperty(dpy, window, receive, 0, 0, False, AnyPropertyType, &type, &format, &count, &after, &data) !=
        Success)
      return false;
    if (data != nullptr)
      XFree(data);
    if (after > Clipboard::kMaxBytes) {
      XDeleteProperty(dpy, window, receive);
      return false;
    }
    data = nullptr;
    // The length counts 4-byte units, rounded up: 10 bytes ask for 3. Deleting along with the read
    // is also the signal that makes an INCR owner write its next piece.
    if (XGetWindowProperty(dpy, window, receive, 0, long((after + 3) / 4), True, AnyPropertyType, &type, &format,
                           &count, &after, &data) != Success)
      return false;
    bytes.clear();
    if (data != nullptr) {
      // 32-bit items come as longs; the clipboard's own data is 8-bit.
      const std::size_t unit = format == 32 ? sizeof(long) : format == 16 ? sizeof(short) : 1;
      // Three atoms are 12 bytes on the server but three longs here, so 24 bytes where a long has
      // 8; readers of 32-bit data must step by sizeof(long).
      bytes.assign(data, data + count * unit);
      XFree(data);
    }
    return true;
  }

  // Asks the owner for a target and reads the answer, INCR included.
  bool convert(Atom target, std::vector<std::uint8_t>& bytes, Atom& type, int& format) {
    // A property of our own for each request in turn: an owner still
    // writing pieces of a transfer we gave up writes where nobody reads.
    receive = receiveAtoms[nextReceive++ % receiveAtoms.size()];
    // Leftovers of an earlier use of this property must not be taken for the new answer.
    XDeleteProperty(dpy, window, receive);
    replied = false;
    XConvertSelection(dpy, clipboard, target, receive, window, CurrentTime);
    if (!waitUntil([&] { return replied && replySelection == clipboard; }, Clock::now() + kReplyLimit))
      return false;
    if (replyProperty == None)
      return false;
    // Writing the answer has already raised this flag; left up, the announcement would pass for
    // the first piece.
    newValue = false;
    if (!readProperty(type, bytes, format))
      return false;
    if (type != incr)
      return true;
    // The announced size is a lower bound; one above the cap is refused at once.
    long announced = 0;
    // An announcement too short to hold a long leaves the size at 0, and the running check in the
    // loop below does the limiting.
    if (bytes.size() >= sizeof(long))
      std::memcpy(&announced, bytes.data(), sizeof(long));
    if (announced < 0 || std::uint64_t(announced) > Clipboard::kMaxBytes)
      return false;
    // INCR: each piece is a new value of the property; an empty piece ends it.
    std::vector<std::uint8_t> whole;
    for (;;) {
      if (!waitUntil([&] { return newValue; }, Clock::now() + kReplyLimit))
        return false; // a stalled transfer
      // Lowered before the read, whose deletion invites the next piece.
      newValue = false;
      std::vector<std::uint8_t> piece;
      if (!readProperty(type, piece, format))
        return false;
      if (piece.empty())
        break;
      // Checked before appending, because the announced size does not bind the owner.
      if (whole.size() + piece.size() > Clipboard::kMaxBytes) {
        // More than we take: the rest is left to the owner's time-out.
        return false;
      }
      whole.insert(whole.end(), piece.begin(), piece.end());
    }
    bytes = std::move(whole);
    return true;
  }
};

// With a null display the state stays inert: the methods that talk to the server test dpy first
// and return empty-handed.
X11Clipboard::X11Clipboard(_XDisplay* display) : mState(std::make_unique<State>()) {
  State& s = *mState;
  s.dpy = display;
  if (display == nullptr)
    return;
  XSetWindowAttributes attrs{};
  // Both the time probe and incoming pieces are noticed through PropertyNotify on this window, so
  // without this mask those waits would run into their limits.
  attrs.event_mask = PropertyChangeMask;
  s.window = XCreateWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent,
                           CWEventMask, &attrs);
  s.clipboard = s.atom("CLIPBOARD");
  s.targets = s.atom("TARGETS");
  s.timestamp = s.atom("TIMESTAMP");
  s.multiple = s.atom("MULTIPLE");
  s.incr = s.atom("INCR");
  s.atomPair = s.atom("ATOM_PAIR");
  s.manager = s.atom("CLIPBOARD_MANAGER");
  s.saveTargets = s.atom("SAVE_TARGETS");
  for (std::size_t i = 0; i < s.receiveAtoms.size(); ++i)
    s.receiveAtoms[i] = s.atom(("_LMX_CLIPBOARD" + std::to_string(i)).c_str());
  s.receive = s.receiveAtoms[0];
  s.timeProbe = s.atom("_LMX_CLIPBOARD_TIME");
  s.utf8 = s.atom("UTF8_STRING");
  s.latin1 = XA_STRING;
  int error = 0;
  // The three masks cover a new owner, an owner whose window is destroyed and an owner whose
  // connection closes.
  if (XFixesQueryExtension(display, &s.fixesEvent, &error)) {
    XFixesSelectSelectionInput(display, s.window, s.clipboard,
                               XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask |
                                   XFixesSelectionClientCloseNotifyMask);
  } else {
    s.fixesEvent = -1;
  }
  XFlush(display);
}

X11Clipboard::~X11Clipboard() {
  State& s = *mState;
  if (s.dpy == nullptr)
    return;
  // The server drops the selection with its owner's window, so content meant to outlive this
  // object needs handOff() first. The display itself stays open; it is the caller's.
  XDestroyWindow(s.dpy, s.window);
  XFlush(s.dpy);
}

bool X11Clipboard::set(std::vector<ClipboardItem> items) {
  State& s = *mState;
  if (s.dpy == nullptr || !clipboardItemsValid(items))
    return false;
  std::vector<State::Offer> offers;
  for (ClipboardItem& item : offeredClipboardItems(std::move(items)))
    offers.push_back({s.atom(item.format.c_str()), item.format,
                      std::make_shared<const std::vector<std::uint8_t>>(std::move(item.bytes))});
  // This wait serves events, so requests arriving during it are still answered from the old
  // offers; the new ones are kept in a local until ownership is confirmed.
  const Time when = s.fetchServerTime();
  XSetSelectionOwner(s.dpy, s.clipboard, s.window, when);
  // The server silently ignores a request whose time is older than the last change of owner, so
  // the result has to be asked for. On failure the offers and the sequence number are left as they
  // are.
  if (XGetSelectionOwner(s.dpy, s.clipboard) != s.window)
    return false;
  s.owned = true;
  s.ownedSince = when;
  s.offers = std::move(offers);
  ++s.sequence;
  return true;
}

bool X11Clipboard::clear() {
  // Emptying takes the selection like any other content rather than giving it up, so time,
  // ownership and sequence number follow one path.
  return set({});
}

std::vector<std::string> X11Clipboard::formats() {
  State& s = *mState;
  std::vector<std::string> names;
  if (s.dpy == nullptr)
    return names;
  // A queued SelectionClear has to be handled first, or owned would still be true for content that
  // has been replaced.
  s.takePending();
  if (s.owned) {
    for (const State::Offer& o : s.offers)
      names.push_back(o.name);
    return names;
  }
  std::vector<std::uint8_t> bytes;
  Atom type = 0;
  int format = 0;
  if (!s.convert(s.targets, bytes, type, format) || format != 32)
    return names;
  const std::size_t count = bytes.size() / sizeof(long);
  for (std::size_t i = 0; i < count; ++i) {
    long value = 0;
    std::memcpy(&value, bytes.data() + i * sizeof(long), sizeof(long));
    const std::string name = s.nameOf(Atom(value));
    // The owner's order is kept, and a name listed twice appears once.
    if (!name.empty() && !isProtocolTarget(name) && std::find(names.begin(), names.end(), name) == names.end())
      names.push_back(name);
  }
  return names;
}

// The bytes are meaningful only when this returns true: a failed conversion may already have
// written to them.
bool X11Clipboard::get(std::string_view format, std::vector<std::uint8_t>& bytes) {
  State& s = *mState;
  if (s.dpy == nullptr || format.empty())
    return false;
  s.takePending();
  const std::string name(format);
  if (s.owned) {
    // Our own content: no round trip through the server.
    for (const State::Offer& o : s.offers)
      if (o.name == name) {
        bytes = *o.bytes;
        return true;
      }
    return false;
  }
  Atom type = 0;
  int unit = 0;
  if (s.convert(s.atom(name.c_str()), bytes, type, unit))
    return true;
  // Only text has a second chance: an owner without the requested text target may still offer
  // STRING, which is Latin-1 and is converted here.
  if (format != clipformat::kUtf8Text)
    return false;
  std::vector<std::uint8_t> latin1;
  if (!s.convert(s.latin1, latin1, type, unit))
    return false;
  const std::string utf8 =
      utf8FromLatin1(std::string_view(reinterpret_cast<const char*>(latin1.data()), latin1.size()));
  bytes.assign(utf8.begin(), utf8.end());
  return true;
}

std::uint32_t X11Clipboard::sequenceNumber() {
  State& s = *mState;
  if (s.dpy != nullptr) {
    // One round trip: every owner change the server made before it has reached us.
    XSync(s.dpy, False);
    s.takePending();
  }
  return s.sequence;
}

// For the program's event loop: true means the event was the clipboard's and has been dealt with.
// Events taken earlier by takePending() do not come this way.
bool X11Clipboard::handleEvent(const _XEvent& event) {
  State& s = *mState;
  if (s.dpy == nullptr || !s.isOurs(event))
    return false;
  s.handle(event);
  return true;
}

void X11Clipboard::processPending() {
  if (mState->dpy != nullptr)
    mState->takePending();
}

// Asks a running clipboard manager to copy the content, so that it survives this client. It
// returns false when there is nothing of ours to save, no manager, a refusal, or no answer within
// the limit.
bool X11Clipboard::handOff(std::chrono::milliseconds limit) {
  State& s = *mState;
  if (s.dpy == nullptr)
    return false;
  s.takePending();
  if (!s.owned || s.offers.empty() || XGetSelectionOwner(s.dpy, s.manager) == None)
    return false;
  // The property names the targets to save: all we offer.
  std::vector<Atom> list;
  for (const State::Offer& o : s.offers)
    list.push_back(o.target);
  XChangeProperty(s.dpy, s.window, s.receive, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(list.data()), int(list.size()));
  s.replied = false;
  XConvertSelection(s.dpy, s.manager, s.saveTargets, s.receive, s.window, CurrentTime);
  // Serving the manager's requests (INCR ones too) while waiting for its answer.
  const bool answered = s.waitUntil([&] { return s.replied && s.replySelection == s.manager && s.outgoing.empty(); },
                                    Clock::now() + limit);
  return answered && s.replyProperty != None;
}

bool X11Clipboard::owned() const {
  return mState->owned;
}

std::uint64_t X11Clipboard::window() const {
  return mState->window;
}

} // namespace platform::gui
