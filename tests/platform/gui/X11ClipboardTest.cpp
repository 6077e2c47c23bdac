/*
 * Tests the X11 clipboard against a second X client, SelectionPeer, in both directions. The
 * fixture gives each test its own display connection and clipboard. When the peer asks us, the
 * test thread must keep our side served through serveUntil, because the peer's answer depends on
 * it; when we ask the peer, the clipboard's own call blocks until it has a result. Further tests
 * cover the change count, owners that do not play by the rules, and the hand-off to a clipboard
 * manager.
 */
#include <platform/gui/x11/X11Clipboard.h>

#include <platform/gui/ClipboardData.h>
#include <platform/gui/UiThread.h>
#include <platform/gui/memory/MemoryBackend.h>

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <future>
#include <poll.h>
#include <string>

#include "SelectionPeer.h"
#include "X11DataTestSupport.h"

namespace platform::gui {
namespace {

using test::SelectionPeer;
using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

Bytes bytesOf(std::string_view text) {
  return {text.begin(), text.end()};
}

// A varied pattern, so that a shifted stretch breaks a compare where a constant fill would hide
// it: byte 1 is 7919 >> 5 = 247, byte 2 is 494 cut to 238. It is the same on every call, so tests
// build it again as the expected value.
Bytes megabyte() {
  Bytes b(1 << 20);
  for (std::size_t i = 0; i < b.size(); ++i)
    b[i] = std::uint8_t((i * 7919) >> 5);
  return b;
}

// Serves our side until the peer's answer is there (at most 10 s).
template <class T> T serveUntil(Display* dpy, X11Clipboard& clipboard, std::future<T>& answer) {
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  // wait_for with 0 ms only asks for the state. The pause in each round comes from poll, which
  // ends early when the server sends something and otherwise after 2 ms. Blocking on the future
  // here would leave the peer's request unanswered.
  while (answer.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready && Clock::now() < deadline) {
    clipboard.processPending();
    pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
    poll(&fd, 1, 2);
  }
  return answer.get();
}

struct Target {
  const char* name;
  std::string format;
  Bytes bytes;
};

// Every target of the clipboard, each with data of its kind.
std::vector<Target> everyTarget() {
  const std::vector<std::string> paths = {"/tmp/a.wav", "/home/u/b c.xml"};
  const std::string list = uriListFromPaths(paths);
  // Only the eight signature bytes are PNG; the 300 after them are filler that wraps at 256, so i
  // = 9 gives 279 - 256 = 23. The tests compare bytes and decode nothing.
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (int i = 0; i < 300; ++i)
    png.push_back(std::uint8_t(i * 31));
  // The text mixes two characters that Latin-1 has (C3 BC and C3 9F) with one that it lacks (E2 82
  // AC), which matters for the STRING form.
  return {
      {"UTF-8 text", "UTF8_STRING", bytesOf("gr\xC3\xBC\xC3\x9F dich \xE2\x82\xAC")},
      {"framework format", "_FennickAudio_-[Preset_A]-B", bytesOf("<ClipboardData DataType=\"x\"/>")},
      {"file list", "text/uri-list", Bytes(list.begin(), list.end())},
      {"picture", "image/png", png},
      {"1 MB through INCR", "_FennickAudio_-[Big]-Block", megabyte()},
  };
}

class X11ClipboardTest : public ::testing::Test {
protected:
  // A failed ASSERT here makes gtest skip the test body but still run TearDown, which is why that
  // one checks dpy.
  void SetUp() override {
    dpy = test::openTestDisplay();
    ASSERT_NE(dpy, nullptr);
    clipboard = std::make_unique<X11Clipboard>(dpy);
  }
  void TearDown() override {
    // The clipboard was built on this connection, so it has to go before the connection closes.
    clipboard.reset();
    if (dpy != nullptr)
      XCloseDisplay(dpy);
  }
  Display* dpy = nullptr;
  std::unique_ptr<X11Clipboard> clipboard;
};

TEST_F(X11ClipboardTest, OurTargetsReachASecondClient) {
  SelectionPeer peer;
  ASSERT_TRUE(peer.ok());
  std::vector<ClipboardItem> items;
  for (const Target& t : everyTarget())
    items.push_back({t.format, t.bytes});
  ASSERT_TRUE(clipboard->set(items));
  EXPECT_TRUE(clipboard->owned());

  auto targets = peer.targets();
  const std::vector<std::string> offered = serveUntil(dpy, *clipboard, targets);
  for (const Target& t : everyTarget())
    EXPECT_NE(std::find(offered.begin(), offered.end(), t.format), offered.end()) << t.name;
  // STRING and TARGETS are not among the items set; the clipboard has to offer them by itself.
  EXPECT_NE(std::find(offered.begin(), offered.end(), "STRING"), offered.end());
  EXPECT_NE(std::find(offered.begin(), offered.end(), "TARGETS"), offered.end());

  for (const Target& t : everyTarget()) {
    auto answer = peer.fetch(t.format);
    const auto [ok, bytes] = serveUntil(dpy, *clipboard, answer);
    EXPECT_TRUE(ok) << t.name;
    EXPECT_EQ(bytes, t.bytes) << t.name;
  }
  auto latin1 = peer.fetch("STRING");
  const auto [ok, bytes] = serveUntil(dpy, *clipboard, latin1);
  EXPECT_TRUE(ok);
  // FC and DF are the one-byte forms of C3 BC and C3 9F; the euro sign has none and becomes a
  // question mark.
  EXPECT_EQ(bytes, bytesOf("gr\xFC\xDF dich ?"));
  auto missing = peer.fetch("image/jpeg");
  EXPECT_FALSE(serveUntil(dpy, *clipboard, missing).first);

  // Our own content reads in process, whatever the peer does meanwhile.
  Bytes got;
  ASSERT_TRUE(clipboard->get("_FennickAudio_-[Preset_A]-B", got));
  EXPECT_EQ(got, bytesOf("<ClipboardData DataType=\"x\"/>"));
}

TEST_F(X11ClipboardTest, OtherProgramsTargetsReachUs) {
  SelectionPeer peer;
  ASSERT_TRUE(peer.ok());
  SelectionPeer::Items items;
  for (const Target& t : everyTarget())
    items.emplace_back(t.format, t.bytes);
  peer.own(items);
  EXPECT_FALSE(clipboard->owned());
  const std::vector<std::string> formats = clipboard->formats();
  for (const Target& t : everyTarget())
    EXPECT_NE(std::find(formats.begin(), formats.end(), t.format), formats.end()) << t.name;
  // TARGETS names the list of formats and is no content, so formats() leaves it out, although a
  // peer asking us does see it.
  EXPECT_EQ(std::find(formats.begin(), formats.end(), "TARGETS"), formats.end());
  for (const Target& t : everyTarget()) {
    Bytes got;
    EXPECT_TRUE(clipboard->get(t.format, got)) << t.name;
    EXPECT_EQ(got, t.bytes) << t.name;
  }
  Bytes got;
  EXPECT_FALSE(clipboard->get("image/jpeg", got));
}

TEST_F(X11ClipboardTest, TextInEveryForm) {
  SelectionPeer peer;
  ASSERT_TRUE(peer.ok());
  struct Case {
    const char* name;
    SelectionPeer::Items offered;
    std::string format;
    Bytes expected;
  };
  // E9 read as UTF-8 becomes C3 A9, while asked for as STRING it stays E9. In the last case 00, 85
  // and 07 are control codes and are dropped, which leaves "ab".
  const Case cases[] = {
      {"ASCII", {{"UTF8_STRING", bytesOf("plain ascii")}}, "UTF8_STRING", bytesOf("plain ascii")},
      {"Latin-1 only, read as UTF-8", {{"STRING", bytesOf("caf\xE9")}}, "UTF8_STRING", bytesOf("caf\xC3\xA9")},
      {"Latin-1 as it is", {{"STRING", bytesOf("caf\xE9")}}, "STRING", bytesOf("caf\xE9")},
      {"STRING that is not Latin-1 text", {{"STRING", Bytes{'a', 0, 0x85, 'b', 0x07}}}, "UTF8_STRING", bytesOf("ab")},
  };
  for (const Case& c : cases) {
    peer.own(c.offered);
    Bytes got;
    EXPECT_TRUE(clipboard->get(c.format, got)) << c.name;
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

TEST_F(X11ClipboardTest, SequenceChangesWithOwnerAndContentOnly) {
  SelectionPeer peer;
  ASSERT_TRUE(peer.ok());
  std::uint32_t seq = clipboard->sequenceNumber();
  struct Step {
    const char* name;
    bool changes;
    std::function<void()> run;
  };
  Bytes scratch;
  // The order matters, as steps build on each other: reading our own content needs the set before
  // it, and the peer can only give up what it took.
  const Step steps[] = {
      {"we set", true,
       [&] {
         clipboard->set({{"UTF8_STRING", bytesOf("one")}});
       }},
      {"we read our own", false, [&] { clipboard->get("UTF8_STRING", scratch); }},
      {"we list", false, [&] { clipboard->formats(); }},
      {"we set new content", true,
       [&] {
         clipboard->set({{"UTF8_STRING", bytesOf("two")}});
       }},
      {"the peer takes it", true,
       [&] {
         peer.own({{"STRING", bytesOf("x")}});
       }},
      {"we read theirs", false, [&] { clipboard->get("STRING", scratch); }},
      {"the peer sets again", true,
       [&] {
         peer.own({{"STRING", bytesOf("y")}});
       }},
      {"nothing happens", false, [] {}},
      {"the peer gives it up", true, [&] { peer.disown(); }},
      {"we clear", true, [&] { clipboard->clear(); }},
  };
  for (const Step& step : steps) {
    step.run();
    // Asked right after the step, so a change made by the peer must be counted without the test
    // serving the clipboard first.
    const std::uint32_t now = clipboard->sequenceNumber();
    if (step.changes)
      EXPECT_NE(now, seq) << step.name;
    else
      EXPECT_EQ(now, seq) << step.name;
    // Each step is measured against the one before it, and only whether the number differs counts,
    // not by how much.
    seq = now;
  }
}

TEST_F(X11ClipboardTest, OwnersThatMisbehaveGiveNothingWithinTheLimit) {
  SelectionPeer peer;
  ASSERT_TRUE(peer.ok());
  struct Case {
    const char* name;
    SelectionPeer::Behaviour behaviour;
    bool ok;
  };
  // The size an INCR transfer announces is a lower bound, so sending more is allowed and must
  // succeed with all the bytes. The other three must end in false.
  const Case cases[] = {
      {"never answers", SelectionPeer::Behaviour::Silent, false},
      {"INCR that stalls", SelectionPeer::Behaviour::StallIncr, false},
      {"INCR with more than announced", SelectionPeer::Behaviour::MoreThanSaid, true},
      {"INCR announcing more than the cap", SelectionPeer::Behaviour::HugeAnnounce, false},
  };
  for (const Case& c : cases) {
    peer.own({{"_big", megabyte()}}, c.behaviour);
    const auto start = Clock::now();
    Bytes got;
    EXPECT_EQ(clipboard->get("_big", got), c.ok) << c.name;
    if (c.ok) {
      EXPECT_EQ(got, megabyte()) << c.name;
    }
    // 1 s a wait, with room for a loaded machine.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5)) << c.name;
  }
}

TEST_F(X11ClipboardTest, HandOffLeavesTheTextWithTheManager) {
  SelectionPeer manager;
  ASSERT_TRUE(manager.ok());
  manager.actAsManager();
  ASSERT_TRUE(clipboard->set({{"UTF8_STRING", bytesOf("kept after close")}, {"_fmt", megabyte()}}));
  EXPECT_TRUE(clipboard->handOff());
  // With the owner and its connection gone, what is read below can only come from the manager.
  clipboard.reset();
  XCloseDisplay(dpy);
  dpy = nullptr;

  bool foundText = false;
  for (const auto& [name, bytes] : manager.saved())
    if (name == "UTF8_STRING") {
      foundText = true;
      EXPECT_EQ(bytes, bytesOf("kept after close"));
    }
  EXPECT_TRUE(foundText);
  // A new client reads it from the manager.
  dpy = test::openTestDisplay();
  ASSERT_NE(dpy, nullptr);
  clipboard = std::make_unique<X11Clipboard>(dpy);
  Bytes got;
  ASSERT_TRUE(clipboard->get("UTF8_STRING", got));
  EXPECT_EQ(got, bytesOf("kept after close"));
  ASSERT_TRUE(clipboard->get("_fmt", got));
  EXPECT_EQ(got.size(), megabyte().size());
}

TEST_F(X11ClipboardTest, HandOffWithoutAManagerEndsAtOnce) {
  ASSERT_TRUE(clipboard->set({{"UTF8_STRING", bytesOf("t")}}));
  const auto start = Clock::now();
  EXPECT_FALSE(clipboard->handOff());
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
  X11Clipboard notOwning(dpy);
  EXPECT_FALSE(notOwning.handOff());
}

// The hand-off as the module's UI thread runs it: from its stop hook, once
// every root is gone; with a manager the text stays, without one the stop
// still ends within the reply limit.
TEST_F(X11ClipboardTest, TheUiThreadsStopHandsOff) {
  for (const bool withManager : {true, false}) {
    // Made anew in each round and gone at its end, so the manager of the first round is not there
    // in the second.
    auto manager = std::make_unique<SelectionPeer>();
    if (withManager)
      manager->actAsManager();
    ASSERT_TRUE(clipboard->set({{"UTF8_STRING", bytesOf("from the stop hook")}}));
    auto ui = UiThread::start("lmxclipmod", [] { return std::make_unique<MemoryBackend>(); });
    ASSERT_NE(ui, nullptr);
    // Written by the hook on the UI thread and read here only after stop() has returned. The hook
    // refers to this variable, so stop() must come before the round ends.
    bool handedOff = false;
    // The clipboard's display is used on the UI thread only from here on.
    ui->setStopHook([&] { handedOff = clipboard->handOff(); });
    const auto start = Clock::now();
    EXPECT_TRUE(ui->stop());
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(handedOff, withManager);
    if (withManager) {
      ASSERT_FALSE(manager->saved().empty());
      EXPECT_EQ(manager->saved().front().second, bytesOf("from the stop hook"));
    }
  }
}

} // namespace
} // namespace platform::gui
