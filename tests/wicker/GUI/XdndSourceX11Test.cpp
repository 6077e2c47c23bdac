// A widget's drag offered to another X client under a private X server: a
// test client's window acts as XDND target (XdndAware, a status for every
// position, the data fetched from XdndSelection on the drop). XTest presses
// in the editor's window, moves 3 px (the drag starts in the back end's
// loop), crosses to the client's window and releases there; the client
// reads the file list as text/uri-list and the toolkit's own format by its
// name, and the widget's source hears what the client did.
#include "WidgetTestScene.h"

#include "Wicker/GUI/CDragDropBases.h"
#include "Wicker/System/IClipboard.h"

#include <gtest/gtest.h>

#include <platform/gui/ClipboardData.h>
#include <platform/gui/UiThread.h>
#include <platform/gui/x11/X11Backend.h>
#include <platform/vst2/host/EditorHostWindow.h>

#include "X11DataTestSupport.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <poll.h>
#include <string>
#include <thread>
#include <vector>

using namespace Wicker;
using namespace Wicker::GUI;
using platform::gui::Rect;

namespace {

// Holds copies of the names, so a returned pointer stays valid until the iterator is deleted. The
// index is not checked in GetValue, so IsEnd must be asked first.
class CNames : public Containers::IConstValueIterator<const char*> {
public:
  explicit CNames(std::vector<std::string> names) : mNames(std::move(names)) {}
  bool IsEnd() const override { return mIndex >= mNames.size(); }
  void SetEnd() override { mIndex = mNames.size(); }
  void First() override { mIndex = 0; }
  void Next() override { ++mIndex; }
  const char* GetValue() const override { return mNames[mIndex].c_str(); }

private:
  std::vector<std::string> mNames;
  std::size_t mIndex = 0;
};

// The blank and the non-ASCII letter can't stand as they are in a URI list, so the comparison with
// text/uri-list also covers their escaping. The provider and the expected result both start from
// this list.
const std::vector<std::string> kPaths = {"/tmp/take 1.wav", "/home/u/m\xC3\xBCx.xml"};

/// Files as the toolkit's dropped-files block, and a preset of its own format.
class CProvider : public IClipboardDataProvider {
public:
  Containers::IConstValueIterator<const char*>* GetFormats() override {
    // The first format reaches the client translated to text/uri-list, the second under its own
    // name.
    return new CNames({System::IClipboard::kFileDropFormat, "wrenfold/preset"});
  }
  bool GetData(System::IClipboard& clipboard, const char* format) override {
    // The 6 is the length without the closing zero, so the client must receive exactly the six
    // characters.
    if (std::string(format) == "wrenfold/preset")
      return clipboard.SetData("gain=3", 6, format);
    // Any format but the preset is answered with the files, which is enough because only two are
    // offered.
    const auto block = platform::gui::droppedFilesBlock(kPaths);
    return clipboard.SetData(block.data(), std::int32_t(block.size()), format);
  }
};

class CSource : public CDragDropSourceBase {
public:
  void EndDrag(std::uint32_t operation) override {
    ended.push_back(operation);
    // The override only listens in; the base class still has to end the drag itself.
    CDragDropSourceBase::EndDrag(operation);
  }
  std::vector<std::uint32_t> ended; // UI thread; read after it stopped
};

/// Another program's drop target, on a connection and thread of its own.
class CTargetClient {
public:
  // Every Xlib call here comes before the thread starts. From then on the connection is used by
  // that thread alone until the destructor has joined it, so no locking of the display is needed.
  CTargetClient(bool accept, std::vector<std::string> wanted) : mAccept(accept), mWanted(std::move(wanted)) {
    mDisplay = platform::gui::test::openTestDisplay();
    if (mDisplay == nullptr)
      return;
    // Lies at x 500 to 700, clear of the editor's window at 100 to 300, so the pointer has to
    // leave one to enter the other.
    mWindow = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 500, 300, 200, 150, 0, 0, 0);
    // Xlib takes properties of format 32 as an array of long, even where long has 64 bits, so a
    // 32-bit integer would be wrong here.
    const long version = 5;
    XChangeProperty(mDisplay, mWindow, Intern("XdndAware"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&version), 1);
    XMapWindow(mDisplay, mWindow);
    // The window and its XdndAware mark must exist on the server before a drag looks for a target.
    XSync(mDisplay, False);
    mThread = std::thread([this] { Run(); });
  }
  ~CTargetClient() {
    // The order matters: the flag lets the loop end, the join waits for it, and only then may the
    // connection it used be closed.
    mStop = true;
    if (mThread.joinable())
      mThread.join();
    if (mDisplay != nullptr)
      XCloseDisplay(mDisplay);
  }
  bool ok() const { return mDisplay != nullptr; }
  unsigned long window() const { return mWindow; }
  std::vector<std::string> log() {
    // The client's thread goes on writing, so callers get a copy made under the lock, not a
    // reference.
    std::lock_guard lock(mMutex);
    return mLog;
  }
  std::vector<std::string> types() {
    std::lock_guard lock(mMutex);
    return mTypes;
  }
  std::map<std::string, std::string> got() {
    std::lock_guard lock(mMutex);
    return mGot;
  }

private:
  ::Atom Intern(const char* name) { return XInternAtom(mDisplay, name, False); }
  std::string Name(::Atom a) {
    // The server answers a request for the name of atom 0 with an error, which Xlib's default
    // handler turns into an exit. A refused or missing action therefore gets its name here.
    if (a == None)
      return "None";
    char* name = XGetAtomName(mDisplay, a);
    std::string text = name != nullptr ? name : "?";
    if (name != nullptr)
      XFree(name);
    return text;
  }
  void Note(const std::string& line) {
    std::lock_guard lock(mMutex);
    mLog.push_back(line);
  }
  void Send(::Window to, const char* type, long l0, long l1, long l2, long l3, long l4) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = to;
    ev.xclient.message_type = Intern(type);
    ev.xclient.format = 32;
    long l[5] = {l0, l1, l2, l3, l4};
    for (int i = 0; i < 5; ++i)
      ev.xclient.data.l[i] = l[i];
    // With an empty event mask the server delivers the event to the client that created the
    // window, whatever that client has selected.
    XSendEvent(mDisplay, to, False, NoEventMask, &ev);
    // Without the flush the message could stay in Xlib's buffer for as long as this thread waits
    // for input.
    XFlush(mDisplay);
  }
  // Gives the next event of any type, or false after the wait or once a stop is asked for.
  bool Next(XEvent& ev, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    // Xlib's own queue is looked at before polling, because events already read from the socket
    // would no longer wake poll.
    while (XPending(mDisplay) == 0) {
      if (mStop || std::chrono::steady_clock::now() > deadline)
        return false;
      pollfd fd{ConnectionNumber(mDisplay), POLLIN, 0};
      // Short slices of 20 ms let the loop notice mStop soon, even when the whole wait is 10 s.
      poll(&fd, 1, 20);
    }
    XNextEvent(mDisplay, &ev);
    return true;
  }
  // One type of the drop's data, asked of XdndSelection.
  void Fetch(const std::string& type, Time when) {
    const ::Atom property = Intern("_TEST_XDND_DATA");
    XConvertSelection(mDisplay, Intern("XdndSelection"), Intern(type.c_str()), property, mWindow, when);
    XFlush(mDisplay);
    XEvent ev;
    while (Next(ev, std::chrono::seconds(10)))
      if (ev.type == SelectionNotify) {
        // An owner that can't deliver the type says so by naming no property; the log then shows
        // which type it was.
        if (ev.xselection.property == None) {
          Note("refused " + type);
          return;
        }
        ::Atom actual = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // The length counts 32-bit units, so up to 4 MiB are read at once. Passing True deletes
        // the property after a complete read, which leaves it free for the next type.
        XGetWindowProperty(mDisplay, mWindow, property, 0, 1 << 20, True, AnyPropertyType, &actual, &format, &count,
                           &after, &data);
        std::lock_guard lock(mMutex);
        // The count is in items of the property's format, which equals bytes for the 8-bit data
        // expected here.
        mGot[type] = data != nullptr ? std::string(reinterpret_cast<const char*>(data), count) : "";
        if (data != nullptr)
          XFree(data);
        return;
      }
  }
  void Run() {
    ::Window source = 0;
    XEvent ev;
    while (!mStop) {
      // The 50 ms wait only bounds how long an idle loop goes without looking at mStop.
      if (!Next(ev, std::chrono::milliseconds(50)) || ev.type != ClientMessage)
        continue;
      const XClientMessageEvent& m = ev.xclient;
      const std::string type = Name(m.message_type);
      if (type == "XdndEnter") {
        source = ::Window(m.data.l[0]);
        std::vector<std::string> types;
        // The lowest bit says that there are more than three types; the full list is then a
        // property of the source's window. Otherwise the last three values hold the types, with 0
        // for an unused place.
        if (m.data.l[1] & 1) {
          ::Atom actual = None;
          int format = 0;
          unsigned long count = 0, after = 0;
          unsigned char* data = nullptr;
          XGetWindowProperty(mDisplay, source, Intern("XdndTypeList"), 0, 64, False, XA_ATOM, &actual, &format, &count,
                             &after, &data);
          // Xlib returns format 32 items as longs, the width of an Atom, so the data can be
          // indexed as atoms directly.
          for (unsigned long i = 0; data != nullptr && i < count; ++i)
            types.push_back(Name(reinterpret_cast<::Atom*>(data)[i]));
          if (data != nullptr)
            XFree(data);
        } else {
          for (int i = 2; i < 5; ++i)
            if (m.data.l[i] != 0)
              types.push_back(Name(::Atom(m.data.l[i])));
        }
        {
          std::lock_guard lock(mMutex);
          mTypes = types;
        }
        // The top byte is the protocol version the source chose, so version 5 is logged as "enter
        // 5".
        Note("enter " + std::to_string(m.data.l[1] >> 24));
      } else if (type == "XdndPosition") {
        Note("position " + Name(::Atom(m.data.l[4])));
        // Bit 1 accepts the drop and bit 2 asks for every further position. An accepting client
        // thus sends 3 with the copy action, a refusing one 2 with no action.
        Send(source, "XdndStatus", long(mWindow), (mAccept ? 1 : 0) | 2, 0, 0,
             mAccept ? long(Intern("XdndActionCopy")) : 0);
      } else if (type == "XdndLeave") {
        Note("leave");
      } else if (type == "XdndDrop") {
        Note("drop");
        // The types are fetched one after another, with the drop's own time stamp, and before
        // XdndFinished, because the source may give up the data once it gets that message.
        for (const std::string& wanted : mWanted)
          Fetch(wanted, Time(m.data.l[2]));
        Send(source, "XdndFinished", long(mWindow), 1, long(Intern("XdndActionCopy")), 0, 0);
      }
    }
  }

  bool mAccept;
  std::vector<std::string> mWanted;
  Display* mDisplay = nullptr;
  ::Window mWindow = 0;
  std::atomic<bool> mStop{false};
  std::thread mThread;
  std::mutex mMutex;
  std::vector<std::string> mLog;
  std::vector<std::string> mTypes;
  std::map<std::string, std::string> mGot;
};

// Runs the question on the UI thread, where the drag's state lives, and waits for the answer. The
// result is also false if the call doesn't run, so a caller can't tell that from a no.
bool Ask(platform::gui::UiThread& ui, const std::function<bool()>& question) {
  bool answer = false;
  ui.callFromHost([&] { answer = question(); }, std::chrono::milliseconds(10000));
  return answer;
}

bool WaitUntil(const std::function<bool()>& pred) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The condition is tested before the clock, so one that already holds succeeds without a sleep.
  while (!pred()) {
    if (std::chrono::steady_clock::now() > deadline)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Compares whole lines, so a position logged with another action doesn't count.
bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(XdndSourceX11, AWidgetsDragIsOfferedToAnotherClient) {
  // Opened only to learn the display's name, which the test host, the back end and this process
  // then share.
  Display* probe = platform::gui::test::openTestDisplay();
  ASSERT_NE(probe, nullptr);
  const std::string display = DisplayString(probe);
  XCloseDisplay(probe);
  // Must come before the host window is created, which finds its display through the environment.
  setenv("DISPLAY", display.c_str(), 1); // the XTest connection of the test host
  std::string error;
  auto input = platform::vst2::host::EditorHostWindow::create(20, 20, "wicker xdnd source test", error);
  ASSERT_TRUE(input) << error;
  ASSERT_TRUE(input->hasXTest());
  platform::gui::X11Backend* backend = nullptr;
  auto ui = platform::gui::UiThread::start("wicker-xdnd-source", [&]() -> std::unique_ptr<platform::gui::Backend> {
    platform::gui::X11Options options;
    options.displayName = display;
    auto made = platform::gui::X11Backend::open(options, error);
    backend = made.get();
    return made;
  });
  ASSERT_TRUE(ui) << error;
  Testing::CRecordingWidget editor;
  CProvider provider;
  CSource source;
  unsigned long native = 0;
  ASSERT_TRUE(ui->callFromHost(
      [&] {
        platform::gui::ClassRegistry::add({Testing::CWidgetScene::kClass, 0, 0xFF808080u});
        platform::gui::CreateParams p;
        p.className = Testing::CWidgetScene::kClass;
        p.bounds = Rect::ofSize(100, 300, 200, 150);
        p.style = platform::gui::ws::kVisible;
        p.rootKind = platform::gui::RootKind::HiddenTopLevel;
        p.proc = &CWidgetBase::WidgetProc;
        p.createParam = static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(&editor));
        platform::gui::Window* window = platform::gui::Window::create(*ui, p);
        // A failed creation leaves 0, which the check after the call reports on the test's own
        // thread.
        native = window ? static_cast<unsigned long>(backend->nativeWindow(window->handle())) : 0;
        source.AddDataProvider(&provider);
        // Move is allowed as well, so ending with copy shows that the client's answer was taken
        // and not merely the only choice.
        source.SetAllowedEffects(kDragCopy | kDragMove);
        editor.AddDragSource(&source);
        backend->sync();
      },
      std::chrono::milliseconds(10000)));
  ASSERT_NE(native, 0u);

  const std::string uris = platform::gui::uriListFromPaths(kPaths);
  struct {
    const char* name;
    bool accept;
    std::uint32_t ended;
    std::map<std::string, std::string> got;
    // The line the client's log must end with: an accepting client gets the drop, a refusing one
    // is told that the pointer left.
    const char* last;
  } const cases[] = {
      {"accepted", true, kDragCopy, {{"text/uri-list", uris}, {"wrenfold/preset", "gain=3"}}, "drop"},
      {"refused", false, kDragNone, {}, "leave"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CTargetClient client(c.accept, {"text/uri-list", "wrenfold/preset"});
    ASSERT_TRUE(client.ok());
    // The source and the editor serve both cases while the client is new each time, so the count
    // of ended drags has to start again from zero.
    source.ended.clear();
    ASSERT_TRUE(input->moveTo(native, 20, 20));
    input->press(1);
    ASSERT_TRUE(input->moveTo(native, 24, 20)); // 4 px: the drag starts
    // The drag must be under way before the pointer crosses over, or the client's window would see
    // a plain move and no XDND messages.
    ASSERT_TRUE(WaitUntil([&] { return Ask(*ui, [&] { return source.IsDragging(); }); }));
    ASSERT_TRUE(input->moveTo(client.window(), 30, 40));
    // A second small step gives the source more motion inside the client's window.
    ASSERT_TRUE(input->moveTo(client.window(), 32, 41));
    ASSERT_TRUE(WaitUntil([&] { return Has(client.log(), "position XdndActionCopy"); }));
    // Has to be seen before the button is released: a release that comes before the acceptance
    // would not count as an accepted drop.
    if (c.accept) { // the client's answer reaches the source as the drag goes on
      EXPECT_TRUE(WaitUntil([&] { return Ask(*ui, [&] { return source.GetDragOperation() == kDragCopy; }); }));
    }
    input->release(1);
    ASSERT_TRUE(WaitUntil([&] { return Ask(*ui, [&] { return !source.IsDragging(); }); }));
    // The client logs on its own thread, so the end of the drag in the source doesn't mean that
    // the last line has been written yet.
    ASSERT_TRUE(WaitUntil([&] { return !client.log().empty() && client.log().back() == c.last; }));
    const std::vector<std::string> types = client.types();
    EXPECT_TRUE(Has(types, "text/uri-list"));
    EXPECT_TRUE(Has(types, "wrenfold/preset"));
    EXPECT_EQ(client.log().front(), "enter 5");
    EXPECT_EQ(client.got(), c.got);
    // One drag must end exactly once, with the action the client agreed to, or none if it refused.
    ASSERT_TRUE(Ask(*ui, [&] { return source.ended.size() == 1; }));
    EXPECT_TRUE(Ask(*ui, [&] { return source.ended[0] == c.ended; }));
  }
  // Done on the UI thread while it still runs, and before the provider, source and editor,
  // declared after it, go out of scope.
  ui->callFromHost([&] { editor.DestroyWindow(); }, std::chrono::milliseconds(10000));
  ui->stop();
}

} // namespace
