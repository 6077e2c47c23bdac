/*
 * Plays both ends of an XDND drag in one test thread and checks what XdndTarget answers and
 * delivers. The target listens on the dpy connection; the drag's client messages go out on the
 * sender connection, while a SelectionPeer owns XdndSelection and collects the replies. Each drag
 * runs in protocol order: own the selection, enterAndMove(), wait for XdndStatus, send XdndDrop,
 * wait for XdndFinished. Nothing serves the target in the background, so it advances only when a
 * test calls processPending(), mostly through replyTo().
 */
#include <platform/gui/x11/XdndTarget.h>

#include <platform/gui/ClipboardData.h>

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <poll.h>

#include "SelectionPeer.h"
#include "X11DataTestSupport.h"

namespace platform::gui {
namespace {

using test::SelectionPeer;
using Clock = std::chrono::steady_clock;

// Records what the target asks and delivers, and answers accepts() with the preset accept flag. A
// question at (50, 60) about files is stored as "50,60 files", so a test can compare position and
// kind in one string.
class Receiver : public XdndReceiver {
public:
  bool accepts(std::uint64_t, std::int32_t x, std::int32_t y, bool files) override {
    asked.push_back(std::to_string(x) + "," + std::to_string(y) + (files ? " files" : " text"));
    return accept;
  }
  void receive(std::uint64_t window, std::int32_t x, std::int32_t y, const XdndPayload& p) override {
    received.push_back(p);
    where = {x, y};
    into = window;
  }
  bool accept = true;
  std::vector<std::string> asked;
  std::vector<XdndPayload> received;
  std::pair<int, int> where;
  std::uint64_t into = 0;
};

class XdndTargetTest : public ::testing::Test {
protected:
  void SetUp() override {
    dpy = test::openTestDisplay();
    // A second connection makes the drag come from another client, as a real one would.
    sender = test::openTestDisplay();
    ASSERT_NE(dpy, nullptr);
    ASSERT_NE(sender, nullptr);
    XSetWindowAttributes attrs{};
    // Keeps a window manager from moving or framing the window. It sits at the root's origin, so
    // the root coordinates carried by XdndPosition equal window coordinates and the tests can
    // expect the numbers they sent.
    attrs.override_redirect = True;
    window = XCreateWindow(dpy, DefaultRootWindow(dpy), 0, 0, 200, 200, 0, CopyFromParent, InputOutput, CopyFromParent,
                           CWOverrideRedirect, &attrs);
    XMapRaised(dpy, window);
    // The sender connection addresses this window by its id, so the server must have created it
    // before anything is sent from there.
    XSync(dpy, False);
    target = std::make_unique<XdndTarget>(dpy, receiver);
    target->makeAware(window);
  }
  void TearDown() override {
    // The target was built on dpy, so it has to go before that connection closes. The null checks
    // matter because TearDown() also runs after a failed assertion in SetUp().
    target.reset();
    if (dpy != nullptr) {
      XDestroyWindow(dpy, window);
      XCloseDisplay(dpy);
    }
    if (sender != nullptr)
      XCloseDisplay(sender);
  }
  Atom atom(const char* name) { return XInternAtom(sender, name, False); }
  void send(const char* type, long l0, long l1, long l2, long l3, long l4) {
    platform::gui::test::sendClientMessage(sender, window, type, l0, l1, l2, l3, l4);
  }
  // Serves our side until the source has a reply starting with prefix (3 s at most).
  std::string replyTo(SelectionPeer& source, const std::string& prefix) {
    const auto deadline = Clock::now() + std::chrono::seconds(3);
    while (Clock::now() < deadline) {
      target->processPending();
      for (const std::string& m : source.messages())
        if (m.rfind(prefix, 0) == 0)
          return m;
      pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
      // Waits on the target's connection only; the 2 ms limit brings the loop back to
      // source.messages() even when nothing arrives there.
      poll(&fd, 1, 2);
    }
    return "<none>";
  }
  void enterAndMove(SelectionPeer& source, std::vector<Atom> types, int x, int y) {
    long l[3] = {0, 0, 0};
    // The protocol version, 5, goes in the top byte of the flags. Bit 0, set below, says that the
    // types are in the XdndTypeList property.
    long flags = 5L << 24;
    // The message has room for three types. With four or more, its slots stay 0 and the list goes
    // into a property on the source's window, written before XdndEnter so that the target finds
    // it. Format 32 data is passed to Xlib as longs, which is the size of an Atom, so the vector
    // can be handed over as it is.
    if (types.size() > 3) {
      XChangeProperty(sender, source.window(), atom("XdndTypeList"), XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(types.data()), int(types.size()));
      flags |= 1;
    } else {
      for (std::size_t i = 0; i < types.size(); ++i)
        l[i] = long(types[i]);
    }
    send("XdndEnter", long(source.window()), flags, l[0], l[1], l[2]);
    // x goes in the high 16 bits and y in the low ones: (50, 60) is sent as 50 * 65536 + 60 =
    // 3276860.
    send("XdndPosition", long(source.window()), 0, (long(x) << 16) | y, CurrentTime, long(atom("XdndActionCopy")));
  }

  Display* dpy = nullptr;
  Display* sender = nullptr;
  Window window = 0;
  Receiver receiver;
  std::unique_ptr<XdndTarget> target;
};

TEST_F(XdndTargetTest, FileDropGivesTheDroppedFilesBlock) {
  SelectionPeer source;
  ASSERT_TRUE(source.ok());
  const std::vector<std::string> paths = {"/tmp/a.wav", "/home/u/b c.xml"};
  // The space in the second path has to survive the trip through the URI list, and the http entry
  // must be left out, as it names no local file.
  const std::string list = uriListFromPaths(paths) + "http://example.org/not-a-file\r\n";
  source.own({{"text/uri-list", {list.begin(), list.end()}}}, SelectionPeer::Behaviour::Normal, "XdndSelection");
  enterAndMove(source, {atom("text/uri-list"), atom("UTF8_STRING")}, 50, 60);
  // In the status flags bit 0 means accepted and bit 1 asks for further position messages: 3 is a
  // yes, 2 a refusal.
  EXPECT_EQ(replyTo(source, "XdndStatus"), "XdndStatus 3 0 XdndActionCopy");
  EXPECT_EQ(receiver.asked, (std::vector<std::string>{"50,60 files"}));
  send("XdndDrop", long(source.window()), 0, CurrentTime, 0, 0);
  EXPECT_EQ(replyTo(source, "XdndFinished").rfind("XdndFinished 1 ", 0), 0u);
  ASSERT_EQ(receiver.received.size(), 1u);
  EXPECT_TRUE(receiver.received[0].files);
  EXPECT_EQ(pathsFromDroppedFiles(receiver.received[0].droppedFiles), paths);
  EXPECT_EQ(receiver.received[0].droppedFiles, droppedFilesBlock(paths));
  EXPECT_EQ(receiver.where, std::make_pair(50, 60));
  EXPECT_EQ(receiver.into, window);
}

TEST_F(XdndTargetTest, TextDropWithATypeList) {
  SelectionPeer source;
  ASSERT_TRUE(source.ok());
  source.own({{"UTF8_STRING", {'g', 0xC3, 0xBC, 't'}}}, SelectionPeer::Behaviour::Normal, "XdndSelection");
  // Four types force the type list, and the only one this test expects to be read comes last, so a
  // target that looked at the message's own slots alone would refuse the drag.
  enterAndMove(source, {atom("text/html"), atom("text/x-moz-url"), atom("application/x-thing"), atom("UTF8_STRING")},
               10, 20);
  EXPECT_EQ(replyTo(source, "XdndStatus"), "XdndStatus 3 0 XdndActionCopy");
  send("XdndDrop", long(source.window()), 0, CurrentTime, 0, 0);
  EXPECT_EQ(replyTo(source, "XdndFinished").rfind("XdndFinished 1 ", 0), 0u);
  ASSERT_EQ(receiver.received.size(), 1u);
  EXPECT_FALSE(receiver.received[0].files);
  EXPECT_EQ(receiver.received[0].text, "g\xC3\xBCt");
}

TEST_F(XdndTargetTest, RefusedDropCallsNoReceiver) {
  SelectionPeer source;
  ASSERT_TRUE(source.ok());
  const std::string list = uriListFromPaths(std::vector<std::string>{"/tmp/a.wav"});
  source.own({{"text/uri-list", {list.begin(), list.end()}}}, SelectionPeer::Behaviour::Normal, "XdndSelection");
  receiver.accept = false;
  enterAndMove(source, {atom("text/uri-list")}, 5, 5);
  EXPECT_EQ(replyTo(source, "XdndStatus"), "XdndStatus 2 0 0");
  // The drop is sent despite the refusal. The target must still answer with XdndFinished, its
  // success flag 0, so that the source can end its drag.
  send("XdndDrop", long(source.window()), 0, CurrentTime, 0, 0);
  EXPECT_EQ(replyTo(source, "XdndFinished"), "XdndFinished 0 0 0");
  EXPECT_TRUE(receiver.received.empty());
  EXPECT_EQ(source.requestsFor("text/uri-list"), 0); // not even asked for the data
  // Types we cannot read are refused whatever the receiver says.
  receiver.accept = true;
  SelectionPeer other;
  enterAndMove(other, {atom("image/jpeg")}, 5, 5);
  EXPECT_EQ(replyTo(other, "XdndStatus"), "XdndStatus 2 0 0");
}

TEST_F(XdndTargetTest, SourceThatVanishesMidDropEndsCleanly) {
  auto source = std::make_unique<SelectionPeer>();
  ASSERT_TRUE(source->ok());
  const std::string list = uriListFromPaths(std::vector<std::string>{"/tmp/a.wav"});
  source->own({{"text/uri-list", {list.begin(), list.end()}}}, SelectionPeer::Behaviour::Normal, "XdndSelection");
  enterAndMove(*source, {atom("text/uri-list")}, 5, 5);
  EXPECT_EQ(replyTo(*source, "XdndStatus"), "XdndStatus 3 0 XdndActionCopy");
  // The window id is saved while the peer exists, since the drop is sent in its name after it has
  // gone.
  const long gone = long(source->window());
  source.reset(); // its window and its selection go with it
  send("XdndDrop", gone, 0, CurrentTime, 0, 0);
  // No reply can reach a window that is gone, so there is nothing to wait for: the target is
  // served for 300 ms and then must have delivered nothing.
  const auto start = Clock::now();
  const auto deadline = start + std::chrono::seconds(3);
  while (Clock::now() < deadline) {
    target->processPending();
    pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
    poll(&fd, 1, 2);
    if (Clock::now() - start > std::chrono::milliseconds(300))
      break;
  }
  EXPECT_TRUE(receiver.received.empty());
  // The next drag is served as if nothing happened.
  SelectionPeer next;
  // A new peer takes the selection. Exactly one payload at the end shows that the broken drop left
  // nothing behind that is delivered late.
  next.own({{"UTF8_STRING", {'o', 'k'}}}, SelectionPeer::Behaviour::Normal, "XdndSelection");
  enterAndMove(next, {atom("UTF8_STRING")}, 7, 8);
  EXPECT_EQ(replyTo(next, "XdndStatus"), "XdndStatus 3 0 XdndActionCopy");
  send("XdndDrop", long(next.window()), 0, CurrentTime, 0, 0);
  EXPECT_EQ(replyTo(next, "XdndFinished").rfind("XdndFinished 1 ", 0), 0u);
  ASSERT_EQ(receiver.received.size(), 1u);
  EXPECT_EQ(receiver.received[0].text, "ok");
}

TEST_F(XdndTargetTest, RootsAreMarkedAwareOfVersionFive) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // Read over the other connection, as a drag source would see it. A missing property also returns
  // Success but leaves data null, hence the separate check.
  ASSERT_EQ(XGetWindowProperty(sender, window, atom("XdndAware"), 0, 1, False, XA_ATOM, &type, &format, &count, &after,
                               &data),
            Success);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(count, 1u);
  // Xlib returns format 32 items as longs, also where a long has 64 bits, so the cast must not be
  // to a 32-bit type.
  EXPECT_EQ(reinterpret_cast<long*>(data)[0], 5);
  XFree(data);
}

} // namespace
} // namespace platform::gui

namespace platform::gui {
namespace {

// One way for the source to behave during a large transfer; taken tells whether the drop must
// arrive whole or end as a failure with nothing delivered.
struct IncrDropCase {
  const char* name;
  SelectionPeer::Behaviour behaviour;
  bool taken;
};

TEST_F(XdndTargetTest, LargeFileListsComeThroughIncr) {
  // Far above the source's single-property size: it answers with INCR.
  std::vector<std::string> paths;
  for (int i = 0; i < 3000; ++i)
    paths.push_back("/home/u/samples/take " + std::to_string(i) + ".wav");
  const std::string list = uriListFromPaths(paths);
  ASSERT_GT(list.size(), 100000u);
  const IncrDropCase cases[] = {
      {"whole", SelectionPeer::Behaviour::Normal, true},
      {"stalled after one piece", SelectionPeer::Behaviour::StallIncr, false},
      {"announcing 300 MiB", SelectionPeer::Behaviour::HugeAnnounce, false},
  };
  for (const IncrDropCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The receiver serves all cases, so the payload of the one before would spoil the counts; the
    // source is made anew each time.
    receiver.received.clear();
    SelectionPeer source;
    ASSERT_TRUE(source.ok());
    source.own({{"text/uri-list", {list.begin(), list.end()}}}, c.behaviour, "XdndSelection");
    enterAndMove(source, {atom("text/uri-list")}, 30, 40);
    EXPECT_EQ(replyTo(source, "XdndStatus"), "XdndStatus 3 0 XdndActionCopy");
    send("XdndDrop", long(source.window()), 0, CurrentTime, 0, 0);
    const std::string finished = replyTo(source, "XdndFinished");
    EXPECT_EQ(finished.rfind(c.taken ? "XdndFinished 1 " : "XdndFinished 0 ", 0), 0u) << finished;
    if (c.taken) {
      ASSERT_EQ(receiver.received.size(), 1u);
      EXPECT_EQ(pathsFromDroppedFiles(receiver.received[0].droppedFiles), paths);
    } else {
      EXPECT_TRUE(receiver.received.empty());
    }
  }
}

} // namespace
} // namespace platform::gui
