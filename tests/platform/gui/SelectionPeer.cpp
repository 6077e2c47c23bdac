/*
 * Runs an X client whose connection belongs to one thread once construction is done. Public calls
 * become tasks in a locked queue; the loop runs them one at a time and handles X events in
 * between, so the selection state needs no lock of its own. Outgoing data is answered in serve(),
 * and large items continue piece by piece from handle() as the receiver deletes the property.
 * Incoming data goes through convert(), which handles events itself while it waits, so the peer
 * goes on serving others during a transfer.
 */
#include "SelectionPeer.h"

#include "X11DataTestSupport.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstring>
#include <poll.h>

namespace platform::gui::test {

namespace {

// Both the largest item sent in one property and the size of an INCR piece. 65536 bytes still go
// at once; 65537 go as pieces of 65536 and 1, then an empty one.
constexpr std::size_t kPiece = 64 * 1024;

Atom atomOf(Display* d, const char* name) {
  return XInternAtom(d, name, False);
}

// Xlib allocates the name, so it is copied before being freed. A failed lookup gives an empty
// string.
std::string nameOf(Display* d, Atom a) {
  char* n = XGetAtomName(d, a);
  std::string s = n != nullptr ? n : "";
  if (n != nullptr)
    XFree(n);
  return s;
}

} // namespace

// Without a display no thread starts and queued tasks would never run, so ok() has to be checked
// before any call that waits for its result.
SelectionPeer::SelectionPeer() {
  mDisplay = openTestDisplay();
  if (mDisplay == nullptr)
    return;
  XSetWindowAttributes attrs{};
  // Property events on the peer's own window are what tells convert() that the next INCR piece has
  // arrived.
  attrs.event_mask = PropertyChangeMask;
  mWindow = XCreateWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0, 1, 1, 0, 0, InputOnly, CopyFromParent,
                          CWEventMask, &attrs);
  XFlush(mDisplay);
  // Started last, because the loop uses the display and window at once.
  mThread = std::thread([this] { loop(); });
}

SelectionPeer::~SelectionPeer() {
  if (mDisplay == nullptr)
    return;
  // The thread must have ended before its window and connection go. A running task is finished
  // first, which may take the 2 seconds of a convert(); tasks still queued are dropped, and their
  // futures report a broken promise.
  mStop = true;
  mThread.join();
  XDestroyWindow(mDisplay, mWindow);
  XCloseDisplay(mDisplay);
}

template <class T> std::future<T> SelectionPeer::call(std::function<T()> body) {
  // std::function needs a copyable callable and packaged_task can only be moved, hence the shared
  // pointer. The future is taken before queueing, since the peer's thread may run the task
  // immediately afterwards. Waiting on the result from that thread itself would block forever.
  auto task = std::make_shared<std::packaged_task<T()>>(std::move(body));
  std::future<T> result = task->get_future();
  std::lock_guard<std::mutex> hold(mMutex);
  mCommands.push_back([task] { (*task)(); });
  return result;
}

void SelectionPeer::loop() {
  while (!mStop) {
    std::function<void()> command;
    {
      std::lock_guard<std::mutex> hold(mMutex);
      if (!mCommands.empty()) {
        command = std::move(mCommands.front());
        mCommands.pop_front();
      }
    }
    // Runs outside the lock, so other threads can queue more work meanwhile. Waiting tasks go
    // before X events.
    if (command) {
      command();
      continue;
    }
    // Xlib may already hold events it has read from the socket, which poll would not notice, so
    // its queue is emptied first.
    while (XPending(mDisplay) > 0) {
      XEvent ev;
      XNextEvent(mDisplay, &ev);
      handle(ev);
    }
    pollfd fd{ConnectionNumber(mDisplay), POLLIN, 0};
    // A new task does not wake poll; the 5 ms limit bounds how long it or the stop flag waits.
    poll(&fd, 1, 5);
  }
}

void SelectionPeer::handle(const XEvent& ev) {
  switch (ev.type) {
  case SelectionRequest:
    serve(ev);
    break;
  case SelectionClear:
    mItems.clear();
    break;
  case ClientMessage:
    // An XdndStatus with data 1, 0 and the atom XdndActionCopy becomes "XdndStatus 1 0
    // XdndActionCopy". A zero atom has no name and is written as "0".
    mMessages.push_back(nameOf(mDisplay, ev.xclient.message_type) + " " + std::to_string(ev.xclient.data.l[1]) + " " +
                        std::to_string(ev.xclient.data.l[2]) + " " +
                        (ev.xclient.data.l[4] != 0 ? nameOf(mDisplay, Atom(ev.xclient.data.l[4])) : "0"));
    break;
  case SelectionNotify:
    if (ev.xselection.requestor == mWindow) {
      mReplied = true;
      mReplyProperty = ev.xselection.property;
    }
    break;
  case PropertyNotify:
    // New values here belong to a convert() in progress. The break also keeps the peer's own
    // deletions away from the outgoing transfers below.
    if (ev.xproperty.window == mWindow) {
      if (ev.xproperty.state == PropertyNewValue)
        mNewValue = true;
      break;
    }
    // A deletion means the receiver has taken the previous value and wants the next; deleting the
    // INCR header asks for the first piece. 150000 bytes go as 65536, 65536 and 18928, then as 0
    // bytes, which marks the end. Finished entries are skipped, so the same window and property
    // can be used again.
    for (Out& o : mOut)
      if (o.requestor == ev.xproperty.window && o.property == ev.xproperty.atom &&
          ev.xproperty.state == PropertyDelete && !o.done) {
        const std::size_t piece = std::min(kPiece, o.bytes.size() - o.sent);
        XChangeProperty(mDisplay, o.requestor, o.property, o.type, 8, PropModeReplace, o.bytes.data() + o.sent,
                        int(piece));
        o.sent += piece;
        o.done = piece == 0;
        if (mBehaviour == Behaviour::StallIncr)
          o.done = true; // the first piece and no more
        XFlush(mDisplay);
        break;
      }
    break;
  default:
    break;
  }
}

void SelectionPeer::serve(const XEvent& ev) {
  const XSelectionRequestEvent& req = ev.xselectionrequest;
  if (mManager && req.selection == atomOf(mDisplay, "CLIPBOARD_MANAGER")) {
    saveFromOwner(ev);
    return;
  }
  // Counted before the silent case returns, so requestsFor() includes requests that got no answer.
  const std::string target = nameOf(mDisplay, req.target);
  bool counted = false;
  for (auto& [name, count] : mRequests)
    if (name == target) {
      ++count;
      counted = true;
    }
  if (!counted)
    mRequests.emplace_back(target, 1);
  if (mBehaviour == Behaviour::Silent)
    return;
  XSelectionEvent reply{};
  reply.type = SelectionNotify;
  reply.requestor = req.requestor;
  reply.selection = req.selection;
  reply.target = req.target;
  reply.time = req.time;
  // None means refusal and stays in place unless the target is found below.
  reply.property = None;
  if (target == "TARGETS") {
    // An Atom is as wide as a long, the unit Xlib expects for format 32, so the list can be passed
    // directly.
    std::vector<Atom> list = {atomOf(mDisplay, "TARGETS")};
    for (const auto& item : mItems)
      list.push_back(atomOf(mDisplay, item.first.c_str()));
    XChangeProperty(mDisplay, req.requestor, req.property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(list.data()), int(list.size()));
    reply.property = req.property;
  } else {
    for (const auto& item : mItems)
      if (item.first == target) {
        if (item.second.size() <= kPiece) {
          XChangeProperty(mDisplay, req.requestor, req.property, req.target, 8, PropModeReplace, item.second.data(),
                          int(item.second.size()));
        } else {
          // Must come before the header is written, or the receiver's first deletion could go
          // unseen and the transfer would never start. The mask is kept per client, so the
          // requestor's own selection of events is unaffected.
          XSelectInput(mDisplay, req.requestor, PropertyChangeMask);
          long size = long(item.second.size());
          // The false sizes apply only above 64 KiB: 200000 bytes are then announced as 100000.
          if (mBehaviour == Behaviour::MoreThanSaid)
            size /= 2;
          if (mBehaviour == Behaviour::HugeAnnounce)
            size = 300L << 20;
          XChangeProperty(mDisplay, req.requestor, req.property, atomOf(mDisplay, "INCR"), 32, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(&size), 1);
          // The transfer keeps its own copy of the bytes, so a later own() or a lost selection
          // does not disturb it.
          mOut.push_back({req.requestor, req.property, req.target, item.second, 0, false});
        }
        reply.property = req.property;
        break;
      }
  }
  // Sent after the property is written, because the requestor reads it as soon as this arrives.
  XSendEvent(mDisplay, req.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
  XFlush(mDisplay);
}

// Must run on the peer's thread. Fails on a refusal or when the 2 seconds, which cover the whole
// transfer, run out; bytes may then hold part of the data.
bool SelectionPeer::convert(unsigned long selection, unsigned long target, std::vector<std::uint8_t>& bytes,
                            int& format) {
  const Atom property = atomOf(mDisplay, "_PEER_DATA");
  // Removes what an abandoned transfer may have left, so it cannot be taken for the new answer.
  XDeleteProperty(mDisplay, mWindow, property);
  mReplied = false;
  XConvertSelection(mDisplay, selection, target, property, mWindow, CurrentTime);
  XFlush(mDisplay);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  auto waitFor = [&](bool& flag) {
    while (!flag && std::chrono::steady_clock::now() < deadline) {
      while (XPending(mDisplay) > 0) {
        XEvent ev;
        XNextEvent(mDisplay, &ev);
        handle(ev);
      }
      if (!flag) {
        pollfd fd{ConnectionNumber(mDisplay), POLLIN, 0};
        poll(&fd, 1, 5);
      }
    }
    return flag;
  };
  mNewValue = false;
  if (!waitFor(mReplied) || mReplyProperty == None)
    return false;
  auto read = [&](Atom& type, std::vector<std::uint8_t>& out) {
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Reading with delete set is also the signal to an INCR owner to send the next piece.
    XGetWindowProperty(mDisplay, mWindow, property, 0, 0x4000000, True, AnyPropertyType, &type, &format, &count, &after,
                       &data);
    out.clear();
    if (data != nullptr) {
      // Format 32 data arrives as an array of long, so three atoms take 24 bytes where a long has
      // 8.
      out.assign(data, data + count * (format == 32 ? sizeof(long) : 1));
      XFree(data);
    }
  };
  Atom type = 0;
  // The flag may still be set from the header's arrival. Clearing it loses nothing, since events
  // are handled only inside waitFor.
  mNewValue = false;
  read(type, bytes);
  if (type != atomOf(mDisplay, "INCR"))
    return true;
  bytes.clear();
  for (;;) {
    mNewValue = false;
    if (!waitFor(mNewValue))
      return false;
    std::vector<std::uint8_t> piece;
    read(type, piece);
    if (piece.empty())
      return true;
    bytes.insert(bytes.end(), piece.begin(), piece.end());
  }
}

void SelectionPeer::saveFromOwner(const XEvent& ev) {
  const XSelectionRequestEvent req = ev.xselectionrequest;
  const Atom clipboard = atomOf(mDisplay, "CLIPBOARD");
  Items saved;
  std::vector<std::uint8_t> list;
  int format = 0;
  bool ok = convert(clipboard, atomOf(mDisplay, "TARGETS"), list, format) && format == 32;
  if (ok) {
    for (std::size_t i = 0; i + sizeof(long) <= list.size(); i += sizeof(long)) {
      long a = 0;
      std::memcpy(&a, list.data() + i, sizeof(long));
      const std::string name = nameOf(mDisplay, Atom(a));
      // These are answers about the selection itself, not content to keep.
      if (name == "TARGETS" || name == "TIMESTAMP" || name == "MULTIPLE")
        continue;
      std::vector<std::uint8_t> bytes;
      // A target that cannot be read is left out without failing the save.
      if (convert(clipboard, Atom(a), bytes, format))
        saved.emplace_back(name, bytes);
    }
  }
  mSaved = saved;
  if (ok) {
    // The items are in place before ownership is taken, so the first request already finds them.
    // The reply below goes last: it tells the old owner that its data is held here.
    mItems = saved;
    XSetSelectionOwner(mDisplay, clipboard, mWindow, CurrentTime);
  }
  XSelectionEvent reply{};
  reply.type = SelectionNotify;
  reply.requestor = req.requestor;
  reply.selection = req.selection;
  reply.target = req.target;
  reply.time = req.time;
  reply.property = ok ? req.property : None;
  XSendEvent(mDisplay, req.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
  XFlush(mDisplay);
}

void SelectionPeer::own(Items items, Behaviour behaviour, const std::string& selection) {
  call<bool>([this, items = std::move(items), behaviour, selection]() mutable {
    mItems = std::move(items);
    mBehaviour = behaviour;
    mRequests.clear();
    XSetSelectionOwner(mDisplay, atomOf(mDisplay, selection.c_str()), mWindow, CurrentTime);
    // Waits until the server has processed the change, so the peer's ownership is visible to other
    // connections when own() returns. Request counts start from zero with each call.
    XSync(mDisplay, False);
    return true;
  }).wait();
}

void SelectionPeer::disown() {
  call<bool>([this] {
    mItems.clear();
    // Naming None as owner clears CLIPBOARD even if another client holds it.
    XSetSelectionOwner(mDisplay, atomOf(mDisplay, "CLIPBOARD"), None, CurrentTime);
    XSync(mDisplay, False);
    return true;
  }).wait();
}

std::future<std::pair<bool, std::vector<std::uint8_t>>> SelectionPeer::fetch(const std::string& target) {
  return call<std::pair<bool, std::vector<std::uint8_t>>>([this, target] {
    std::vector<std::uint8_t> bytes;
    int format = 0;
    const bool ok = convert(atomOf(mDisplay, "CLIPBOARD"), atomOf(mDisplay, target.c_str()), bytes, format);
    return std::make_pair(ok, bytes);
  });
}

std::future<std::vector<std::string>> SelectionPeer::targets() {
  return call<std::vector<std::string>>([this] {
    std::vector<std::uint8_t> bytes;
    int format = 0;
    std::vector<std::string> names;
    // A refusal, a timeout or a list that is not format 32 gives an empty result.
    if (convert(atomOf(mDisplay, "CLIPBOARD"), atomOf(mDisplay, "TARGETS"), bytes, format) && format == 32)
      for (std::size_t i = 0; i + sizeof(long) <= bytes.size(); i += sizeof(long)) {
        long a = 0;
        std::memcpy(&a, bytes.data() + i, sizeof(long));
        names.push_back(nameOf(mDisplay, Atom(a)));
      }
    return names;
  });
}

void SelectionPeer::actAsManager() {
  call<bool>([this] {
    mManager = true;
    XSetSelectionOwner(mDisplay, atomOf(mDisplay, "CLIPBOARD_MANAGER"), mWindow, CurrentTime);
    XSync(mDisplay, False);
    return true;
  }).wait();
}

std::vector<std::string> SelectionPeer::messages() {
  // Copied on the peer's thread. Tasks run before pending events, so a message that has only just
  // arrived may be absent until a later call.
  return call<std::vector<std::string>>([this] { return mMessages; }).get();
}

SelectionPeer::Items SelectionPeer::saved() {
  return call<Items>([this] { return mSaved; }).get();
}

int SelectionPeer::requestsFor(const std::string& target) {
  return call<int>([this, target] {
           for (const auto& [name, count] : mRequests)
             if (name == target)
               return count;
           return 0;
         })
      .get();
}

void sendClientMessage(_XDisplay* display, unsigned long window, const char* type, long l0, long l1, long l2, long l3,
                       long l4) {
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = window;
  ev.xclient.message_type = XInternAtom(display, type, False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = l0;
  ev.xclient.data.l[1] = l1;
  ev.xclient.data.l[2] = l2;
  ev.xclient.data.l[3] = l3;
  ev.xclient.data.l[4] = l4;
  // With no event mask the event goes to the client that created the window. It uses the caller's
  // connection and thread, not the peer's.
  XSendEvent(display, window, False, NoEventMask, &ev);
  XFlush(display);
}

} // namespace platform::gui::test
