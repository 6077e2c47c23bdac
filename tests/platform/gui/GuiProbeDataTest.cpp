// guiprobe.so in the test host, seen by other X clients: files dropped onto
// the editor from an XDND source, the cursor over a child as the server
// shows it, and text copied in the editor pasted by a second client, also
// after the editor and its module's last instance closed.
#include "SelectionPeer.h"
#include "X11DataTestSupport.h"
#include "X11TestSupport.h"
#include "probe/GuiProbe.h"

#include <platform/gui/ClipboardData.h>
#include <platform/gui/x11/X11Cursors.h>
#include <platform/gui/x11/XdndTarget.h>
#include <platform/vst2/host/Plugin.h>
#include <platform/vst2/host/RecordingHost.h>

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <thread>

namespace platform::gui::test {
namespace {

using platform::vst2::host::EditorHostWindow;
using platform::vst2::host::Plugin;
using platform::vst2::host::RecordingHost;
using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;

std::unique_ptr<Plugin> loadProbe(RecordingHost& host) {
  return lmx::test::loadModule(LMX_GUIPROBE, host);
}

std::unique_ptr<EditorHostWindow> makeHost() {
  return lmx::test::makeHost(probe::kWidth, probe::kHeight, "guiprobe data test");
}

// The payloads the editor echoed of one kind, in order.
std::vector<std::uint32_t> echoes(const RecordingHost& recorder, probe::Echo kind) {
  std::vector<std::uint32_t> out;
  for (const auto& c : recorder.callsOf(audioMasterAutomate))
    if (c.index == probe::kEchoBase + int(kind))
      out.push_back(static_cast<std::uint32_t>(c.opt * probe::kEchoScale));
  return out;
}

Bytes bytesOf(const std::string& s) {
  return {s.begin(), s.end()};
}

// The editor open in a host window, with a connection of the test's own.
class GuiProbeData : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(privateServer());
    dpy = openTestDisplay();
    ASSERT_NE(dpy, nullptr);
    plugin = loadProbe(recorder);
    ASSERT_TRUE(plugin);
    host = makeHost();
    ASSERT_TRUE(host);
    ASSERT_TRUE(plugin->openEditor(host->windowId()));
    const auto kids = host->children();
    ASSERT_EQ(kids.size(), 1u);
    editor = kids[0];
  }
  void TearDown() override {
    if (plugin)
      plugin->closeEditor();
    plugin.reset();
    host.reset();
    if (dpy != nullptr)
      XCloseDisplay(dpy);
  }

  Atom atom(const char* name) { return XInternAtom(dpy, name, False); }
  // A point of the editor in screen coordinates (XDND positions are).
  std::pair<int, int> onScreen(int x, int y) {
    int sx = 0, sy = 0;
    ::Window child = 0;
    XTranslateCoordinates(dpy, editor, DefaultRootWindow(dpy), x, y, &sx, &sy, &child);
    return {sx, sy};
  }
  void send(const char* type, long l0, long l1, long l2, long l3, long l4) {
    platform::gui::test::sendClientMessage(dpy, editor, type, l0, l1, l2, l3, l4);
  }
  // Enter with one type and a position at (x, y) of the editor.
  void enterAndMove(SelectionPeer& source, const char* type, int x, int y) {
    const auto [sx, sy] = onScreen(x, y);
    send("XdndEnter", long(source.window()), 5L << 24, long(atom(type)), 0, 0);
    send("XdndPosition", long(source.window()), 0, (long(sx) << 16) | sy, CurrentTime, long(atom("XdndActionCopy")));
  }
  // The source's first message starting with prefix (the editor's UI thread answers; 5 s at most).
  std::string replyTo(SelectionPeer& source, const std::string& prefix,
                      std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    std::string found = "<none>";
    waitUntil(
        [&] {
          for (const std::string& m : source.messages())
            if (m.rfind(prefix, 0) == 0) {
              found = m;
              return true;
            }
          return false;
        },
        limit);
    return found;
  }
  void drop(SelectionPeer& source) { send("XdndDrop", long(source.window()), 0, CurrentTime, 0, 0); }

  Display* dpy = nullptr;
  RecordingHost recorder;
  std::unique_ptr<Plugin> plugin;
  std::unique_ptr<EditorHostWindow> host;
  ::Window editor = 0;
};

TEST_F(GuiProbeData, TheEditorWindowIsAnXdndTargetOfVersionFive) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  ASSERT_EQ(
      XGetWindowProperty(dpy, editor, atom("XdndAware"), 0, 1, False, XA_ATOM, &type, &format, &count, &after, &data),
      Success);
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(reinterpret_cast<long*>(data)[0], 5);
  XFree(data);
}

TEST_F(GuiProbeData, AFileDropOntoTheChildGivesItTheDroppedFilesBlock) {
  SelectionPeer source;
  ASSERT_TRUE(source.ok());
  const std::vector<std::string> paths = {"/tmp/take 1.wav", "/home/u/m\xC3\xBCx.xml"};
  source.own({{"text/uri-list", bytesOf(uriListFromPaths(paths))}}, SelectionPeer::Behaviour::Normal, "XdndSelection");
  // Child B lies at (50, 40) of the editor.
  enterAndMove(source, "text/uri-list", 63, 57);
  EXPECT_EQ(replyTo(source, "XdndStatus"), "XdndStatus 3 0 XdndActionCopy");
  drop(source);
  EXPECT_EQ(replyTo(source, "XdndFinished").rfind("XdndFinished 1 ", 0), 0u);
  const Bytes block = droppedFilesBlock(paths);
  ASSERT_TRUE(waitUntil([&] { return !echoes(recorder, probe::Echo::DropAt).empty(); }));
  EXPECT_EQ(echoes(recorder, probe::Echo::Dropped),
            std::vector<std::uint32_t>{probe::dropHash(block.data(), block.size())});
  EXPECT_EQ(echoes(recorder, probe::Echo::DropAt), std::vector<std::uint32_t>{probe::packPosition(13, 17)});
}

struct RefusedCase {
  const char* name;
  const char* type;
  int x, y;
};

TEST_F(GuiProbeData, ARefusedDropReachesNoOne) {
  const RefusedCase cases[] = {
      {"files where no window takes drops", "text/uri-list", 300, 250},
      {"text onto the child that takes files only", "UTF8_STRING", 63, 57},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    SelectionPeer source;
    ASSERT_TRUE(source.ok());
    const Bytes data = c.type == std::string("UTF8_STRING") ? bytesOf("some text") : bytesOf("file:///tmp/a.wav\r\n");
    source.own({{c.type, data}}, SelectionPeer::Behaviour::Normal, "XdndSelection");
    enterAndMove(source, c.type, c.x, c.y);
    EXPECT_EQ(replyTo(source, "XdndStatus"), "XdndStatus 2 0 0");
    drop(source);
    EXPECT_EQ(replyTo(source, "XdndFinished"), "XdndFinished 0 0 0");
    EXPECT_EQ(source.requestsFor(c.type), 0);
  }
  EXPECT_TRUE(echoes(recorder, probe::Echo::Dropped).empty());
}

TEST_F(GuiProbeData, ASourceThatVanishesMidDropEndsTheDropCleanly) {
  auto source = std::make_unique<SelectionPeer>();
  ASSERT_TRUE(source->ok());
  source->own({{"text/uri-list", bytesOf("file:///tmp/a.wav\r\n")}}, SelectionPeer::Behaviour::Normal, "XdndSelection");
  enterAndMove(*source, "text/uri-list", 60, 50);
  EXPECT_EQ(replyTo(*source, "XdndStatus"), "XdndStatus 3 0 XdndActionCopy");
  const long gone = long(source->window());
  source.reset(); // its window and its selection go with it
  send("XdndDrop", gone, 0, CurrentTime, 0, 0);
  // The next drop is taken as if nothing had happened. A source still
  // closing may own the selection when the editor asks: the editor's wait
  // runs out (the data limit) first. The new source's window may get the
  // gone one's id, so only the answers to its own drop count.
  std::this_thread::sleep_for(XdndTarget::kDataLimit + std::chrono::milliseconds(300));
  SelectionPeer next;
  ASSERT_TRUE(next.ok());
  const std::vector<std::string> paths = {"/tmp/b.wav"};
  next.own({{"text/uri-list", bytesOf(uriListFromPaths(paths))}}, SelectionPeer::Behaviour::Normal, "XdndSelection");
  enterAndMove(next, "text/uri-list", 60, 50);
  EXPECT_EQ(replyTo(next, "XdndStatus"), "XdndStatus 3 0 XdndActionCopy");
  const std::size_t before = next.messages().size();
  drop(next);
  std::string finished;
  EXPECT_TRUE(waitUntil([&] {
    const auto all = next.messages();
    for (std::size_t i = before; i < all.size(); ++i)
      if (all[i].rfind("XdndFinished", 0) == 0)
        finished = all[i];
    return !finished.empty();
  }));
  EXPECT_EQ(finished.rfind("XdndFinished 1 ", 0), 0u) << finished;
  const Bytes block = droppedFilesBlock(paths);
  ASSERT_TRUE(waitUntil([&] { return !echoes(recorder, probe::Echo::Dropped).empty(); }));
  EXPECT_EQ(echoes(recorder, probe::Echo::Dropped),
            std::vector<std::uint32_t>{probe::dropHash(block.data(), block.size())});
}

// The cursor image the server shows now.
struct Shown {
  int width = 0, height = 0, xhot = 0, yhot = 0;
  std::vector<unsigned long> pixels;
  bool operator==(const Shown&) const = default;
};

Shown shownCursor(Display* dpy) {
  XSync(dpy, False);
  Shown shown;
  if (XFixesCursorImage* image = XFixesGetCursorImage(dpy)) {
    shown = {image->width,
             image->height,
             image->xhot,
             image->yhot,
             {image->pixels, image->pixels + std::size_t(image->width) * std::size_t(image->height)}};
    XFree(image);
  }
  return shown;
}

// What a kind looks like on this server, over a window of the test's own.
Shown referenceCursor(Display* dpy, X11Cursors& cursors, CursorKind kind) {
  XSetWindowAttributes attrs{};
  attrs.override_redirect = True;
  const ::Window w = XCreateWindow(dpy, DefaultRootWindow(dpy), 600, 500, 40, 40, 0, CopyFromParent, InputOutput,
                                   CopyFromParent, CWOverrideRedirect, &attrs);
  XMapRaised(dpy, w);
  cursors.setWindowCursor(w, cursors.kindCursor(int(kind)));
  XWarpPointer(dpy, None, DefaultRootWindow(dpy), 0, 0, 0, 0, 620, 520);
  const Shown shown = shownCursor(dpy);
  XDestroyWindow(dpy, w);
  XSync(dpy, False);
  return shown;
}

TEST_F(GuiProbeData, TheCursorOverAChildIsTheOneItsWindowChose) {
  ASSERT_TRUE(host->hasXTest());
  Shown hand, arrow;
  {
    X11Cursors cursors(dpy);
    hand = referenceCursor(dpy, cursors, CursorKind::Hand);
    arrow = referenceCursor(dpy, cursors, CursorKind::Arrow);
  }
  ASSERT_GT(hand.width, 0);
  ASSERT_FALSE(hand == arrow);
  // Over child B the hand, over the editor's own area the arrow, and back.
  const std::pair<std::pair<int, int>, const Shown*> path[] = {
      {{60, 50}, &hand}, {{300, 250}, &arrow}, {{80, 70}, &hand}};
  for (const auto& [at, expected] : path) {
    SCOPED_TRACE(std::to_string(at.first) + "," + std::to_string(at.second));
    host->moveTo(editor, at.first, at.second);
    EXPECT_TRUE(waitUntil([&] { return shownCursor(dpy) == *expected; }));
  }
}

// Ctrl+C in the editor (a click gives it the keyboard first).
void copyInEditor(Display* dpy, EditorHostWindow& host, unsigned long editor, RecordingHost& recorder) {
  host.moveTo(editor, 200, 150);
  host.click(1);
  // Keys go where the focus is when the server takes them.
  ASSERT_TRUE(waitUntil([&] {
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(dpy, &focus, &revert);
    return focus == editor;
  }));
  host.keyDown("Control_L");
  host.key("c");
  host.keyUp("Control_L");
  ASSERT_TRUE(waitUntil([&] { return !echoes(recorder, probe::Echo::Copied).empty(); }))
      << "keys " << echoes(recorder, probe::Echo::KeyDown).size() << " chars "
      << echoes(recorder, probe::Echo::Char).size() << " clicks " << echoes(recorder, probe::Echo::LButtonDown).size();
  ASSERT_EQ(echoes(recorder, probe::Echo::Copied), std::vector<std::uint32_t>{1});
}

std::pair<bool, Bytes> paste(const char* target) {
  SelectionPeer reader;
  if (!reader.ok())
    return {false, {}};
  return reader.fetch(target).get();
}

TEST_F(GuiProbeData, CopiedTextIsPastedElsewhereAlsoAfterTheModuleClosed) {
  ASSERT_TRUE(host->hasXTest());
  SelectionPeer manager;
  ASSERT_TRUE(manager.ok());
  manager.actAsManager();
  copyInEditor(dpy, *host, editor, recorder);
  const Bytes text = bytesOf(probe::kCopiedText);
  // While the editor is open its UI thread answers.
  EXPECT_EQ(paste("UTF8_STRING"), std::make_pair(true, text));
  EXPECT_EQ(paste("STRING"), std::make_pair(true, bytesOf(latin1FromUtf8(probe::kCopiedText))));
  // The last instance's effClose hands the text to the manager.
  plugin->closeEditor();
  plugin.reset();
  const auto saved = manager.saved();
  bool held = false;
  for (const auto& [name, bytes] : saved)
    held = held || (name == "UTF8_STRING" && bytes == text);
  EXPECT_TRUE(held);
  EXPECT_EQ(paste("UTF8_STRING"), std::make_pair(true, text));
}

TEST_F(GuiProbeData, WithoutAManagerTheLastCloseStillEndsPromptly) {
  ASSERT_TRUE(host->hasXTest());
  ASSERT_EQ(XGetSelectionOwner(dpy, atom("CLIPBOARD_MANAGER")), None);
  copyInEditor(dpy, *host, editor, recorder);
  plugin->closeEditor();
  const auto start = Clock::now();
  plugin.reset();
  // Nobody to ask: no wait at all (the bound only keeps a loaded machine green).
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
  EXPECT_FALSE(paste("UTF8_STRING").first);
}

} // namespace
} // namespace platform::gui::test
