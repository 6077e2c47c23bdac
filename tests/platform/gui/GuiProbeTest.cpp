// guiprobe.so in the test host under a private X server: its window's pixels
// equal the memory back end's render of the same scene, and it behaves as
// hosts need (open, close, idle or none, a parent destroyed first, two
// instances, a modal loop, unloading).
#include "X11TestSupport.h"
#include "probe/GuiProbe.h"

#include <platform/vst2/host/Plugin.h>
#include <platform/vst2/host/RecordingHost.h>

#include <ProcessThreads.h>
#include <gtest/gtest.h>

#include <atomic>
#include <clocale>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <thread>

namespace platform::gui::test {
namespace {

using platform::vst2::host::EditorHostWindow;
using platform::vst2::host::Plugin;
using platform::vst2::host::RecordingHost;
using platform::vst2::host::WindowGeometry;
using namespace std::chrono_literals;

bool moduleMapped() {
  std::ifstream maps("/proc/self/maps");
  std::stringstream all;
  all << maps.rdbuf();
  return all.str().find("guiprobe.so") != std::string::npos;
}

std::unique_ptr<Plugin> loadProbe(RecordingHost& host) {
  return lmx::test::loadModule(LMX_GUIPROBE, host);
}

std::unique_ptr<EditorHostWindow> makeHost(int w, int h) {
  return lmx::test::makeHost(w, h, "guiprobe test");
}

unsigned long probeChild(EditorHostWindow& host) {
  const auto kids = host.children();
  return kids.size() == 1 ? kids[0] : 0;
}

// First in the program: nothing has pinned the module yet.
TEST(GuiProbe, AModuleNeverAskedForAnEditorUnloadsFully) {
  RecordingHost host;
  {
    auto p = loadProbe(host);
    ASSERT_TRUE(p);
    EXPECT_TRUE(moduleMapped());
  }
  EXPECT_FALSE(moduleMapped());
}

TEST(GuiProbe, TheChildIsThereAtItsSizeWhenOpenReturns) {
  ASSERT_TRUE(privateServer());
  RecordingHost recorder;
  auto p = loadProbe(recorder);
  ASSERT_TRUE(p);
  ERect before{};
  ASSERT_TRUE(p->editorRect(before));
  EXPECT_EQ(before.right - before.left, probe::kWidth);
  EXPECT_EQ(before.bottom - before.top, probe::kHeight);
  auto host = makeHost(probe::kWidth, probe::kHeight);
  ASSERT_TRUE(host);
  ASSERT_TRUE(p->openEditor(host->windowId()));
  const unsigned long child = probeChild(*host);
  ASSERT_NE(child, 0u);
  WindowGeometry g;
  ASSERT_TRUE(host->geometry(child, g));
  EXPECT_TRUE(g.mapped);
  EXPECT_EQ(g.width, probe::kWidth);
  EXPECT_EQ(g.height, probe::kHeight);
  ERect after{};
  ASSERT_TRUE(p->editorRect(after));
  EXPECT_EQ(after.right, before.right);
  EXPECT_EQ(after.bottom, before.bottom);
  EXPECT_EQ(lmx::test::threadsNamed("guiprobe-ui"), 1);
  // Once for review.
  platform::vst2::host::Capture c;
  if (const char* dir = std::getenv("LMX_GUIPROBE_PNG_DIR"); dir && host->capture(child, c))
    EditorHostWindow::writePng(c, std::string(dir) + "/guiprobe.png");
  p->closeEditor();
  EXPECT_TRUE(host->children().empty());
}

struct ReadbackCase {
  const char* name;
  int factor;
  bool plain;
};

TEST(GuiProbe, WindowPixelsEqualTheMemoryRender) {
  ASSERT_TRUE(privateServer());
  const ReadbackCase cases[] = {
      {"factor 1, shared memory", 1, false},
      {"factor 2, shared memory", 2, false},
      {"factor 1, plain put", 1, true},
      {"factor 2, plain put", 2, true},
  };
  for (const ReadbackCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The module's UI thread starts with the first instance's editor and
    // reads the switch then.
    setenv("LMX_GUI_PLAIN_PUT", c.plain ? "1" : "0", 1);
    RecordingHost recorder;
    auto p = loadProbe(recorder);
    ASSERT_TRUE(p);
    p->setParameter(probe::kParamPixelFactor, c.factor == 2 ? 1.0f : 0.0f);
    auto host = makeHost(probe::kWidth * c.factor, probe::kHeight * c.factor);
    ASSERT_TRUE(host);
    ASSERT_TRUE(p->openEditor(host->windowId()));
    std::string diff;
    EXPECT_TRUE(waitForPixels(*host, probeChild(*host), memoryRender(c.factor), diff)) << diff;
    p->closeEditor();
  }
  unsetenv("LMX_GUI_PLAIN_PUT");
}

TEST(GuiProbe, PaintNeedsNoIdle) {
  ASSERT_TRUE(privateServer());
  const SharedImage expected = memoryRender(1);
  for (int periodMs : {0, 20, 500}) {
    SCOPED_TRACE(periodMs);
    RecordingHost recorder;
    auto p = loadProbe(recorder);
    ASSERT_TRUE(p);
    auto host = makeHost(probe::kWidth, probe::kHeight);
    ASSERT_TRUE(host);
    ASSERT_TRUE(p->openEditor(host->windowId()));
    std::atomic<bool> stop{false};
    // The host's idle calls come from its own thread, at its own rate (0: never).
    std::thread idler([&] {
      while (periodMs > 0 && !stop) {
        p->idleEditor();
        std::this_thread::sleep_for(std::chrono::milliseconds(periodMs));
      }
    });
    std::string diff;
    EXPECT_TRUE(waitForPixels(*host, probeChild(*host), expected, diff)) << diff;
    stop = true;
    idler.join();
    p->closeEditor();
  }
}

TEST(GuiProbe, TwentyOpenCloseCyclesLeaveNoChild) {
  ASSERT_TRUE(privateServer());
  RecordingHost recorder;
  auto p = loadProbe(recorder);
  ASSERT_TRUE(p);
  auto host = makeHost(probe::kWidth, probe::kHeight);
  ASSERT_TRUE(host);
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(p->openEditor(host->windowId())) << i;
    EXPECT_EQ(host->children().size(), 1u) << i;
    p->closeEditor();
    EXPECT_TRUE(host->children().empty()) << i;
  }
}

TEST(GuiProbe, HostDestroysTheParentBeforeClose) {
  ASSERT_TRUE(privateServer());
  RecordingHost recorder;
  auto p = loadProbe(recorder);
  ASSERT_TRUE(p);
  auto host = makeHost(probe::kWidth, probe::kHeight);
  ASSERT_TRUE(host);
  ASSERT_TRUE(p->openEditor(host->windowId()));
  host.reset();
  p->closeEditor();
  EXPECT_FALSE(p->editorOpen());
  // The module still works for the next parent.
  auto next = makeHost(probe::kWidth, probe::kHeight);
  ASSERT_TRUE(next);
  EXPECT_TRUE(p->openEditor(next->windowId()));
  EXPECT_EQ(next->children().size(), 1u);
  p->closeEditor();
}

TEST(GuiProbe, ASecondOpenIntoAnotherParentIsRefused) {
  ASSERT_TRUE(privateServer());
  RecordingHost recorder;
  auto p = loadProbe(recorder);
  ASSERT_TRUE(p);
  auto first = makeHost(probe::kWidth, probe::kHeight);
  auto second = makeHost(probe::kWidth, probe::kHeight);
  ASSERT_TRUE(first && second);
  ASSERT_TRUE(p->openEditor(first->windowId()));
  const unsigned long child = probeChild(*first);
  ASSERT_NE(child, 0u);
  void* other = reinterpret_cast<void*>(static_cast<std::uintptr_t>(second->windowId()));
  EXPECT_EQ(p->dispatch(effEditOpen, 0, 0, other), 0);
  // The first editor stays where it is; the second parent gets nothing.
  EXPECT_EQ(probeChild(*first), child);
  EXPECT_TRUE(second->children().empty());
  // The second host's window lies over the first; once it is gone, the first
  // editor repaints what it uncovers.
  second.reset();
  std::string diff;
  EXPECT_TRUE(waitForPixels(*first, child, memoryRender(1), diff)) << diff;
  p->closeEditor();
  EXPECT_TRUE(first->children().empty());
  // Closed, another parent takes it.
  auto third = makeHost(probe::kWidth, probe::kHeight);
  ASSERT_TRUE(third);
  EXPECT_TRUE(p->openEditor(third->windowId()));
  EXPECT_EQ(third->children().size(), 1u);
  p->closeEditor();
}

TEST(GuiProbe, TwoInstancesShareOneUiThreadThatEndsWithTheLast) {
  ASSERT_TRUE(privateServer());
  RecordingHost r1, r2;
  auto a = loadProbe(r1);
  auto b = loadProbe(r2);
  ASSERT_TRUE(a && b);
  auto ha = makeHost(probe::kWidth, probe::kHeight);
  auto hb = makeHost(probe::kWidth, probe::kHeight);
  ASSERT_TRUE(ha && hb);
  ASSERT_TRUE(a->openEditor(ha->windowId()));
  ASSERT_TRUE(b->openEditor(hb->windowId()));
  EXPECT_EQ(lmx::test::threadsNamed("guiprobe-ui"), 1);
  std::string diff;
  EXPECT_TRUE(waitForPixels(*hb, probeChild(*hb), memoryRender(1), diff)) << diff;
  a.reset();
  EXPECT_EQ(lmx::test::threadsNamed("guiprobe-ui"), 1);
  b.reset();
  EXPECT_EQ(lmx::test::threadsNamedSettled("guiprobe-ui", 0), 0);
  // The module opened a display: it stays mapped after its last dlclose.
  EXPECT_TRUE(moduleMapped());
}

TEST(GuiProbe, CloseWhileTheModalLoopRunsCompletes) {
  ASSERT_TRUE(privateServer());
  RecordingHost recorder;
  auto p = loadProbe(recorder);
  ASSERT_TRUE(p);
  auto host = makeHost(probe::kWidth, probe::kHeight);
  ASSERT_TRUE(host);
  ASSERT_TRUE(p->openEditor(host->windowId()));
  const auto echoed = [&](probe::Echo kind) {
    for (const auto& c : recorder.callsOf(audioMasterAutomate))
      if (c.index == probe::kEchoBase + int(kind))
        return true;
    return false;
  };
  p->setParameter(probe::kParamModal, 1.0f);
  ASSERT_TRUE(waitUntil([&] { return echoed(probe::Echo::ModalStarted); }));
  p->closeEditor();
  EXPECT_FALSE(p->editorOpen());
  EXPECT_TRUE(echoed(probe::Echo::ModalEnded));
  EXPECT_TRUE(host->children().empty());
}

// The echoes as text: "kind x,y" for positions, "kind n" for keys and characters.
std::vector<std::string> decodeEchoes(const RecordingHost& recorder) {
  static const char* const kNames[] = {"LDown",     "LUp", "LDbl", "MDown",        "MUp",        "RDown", "RUp",
                                       "WheelUp",   "WheelDown", "Key", "Char", "ModalStarted", "ModalEnded", "KeyUp"};
  std::vector<std::string> out;
  for (const auto& c : recorder.callsOf(audioMasterAutomate)) {
    const int kind = c.index - probe::kEchoBase;
    if (kind < 0 || kind >= int(std::size(kNames)))
      continue;
    const auto payload = static_cast<std::uint32_t>(c.opt * probe::kEchoScale);
    const bool keyed =
        kind == int(probe::Echo::KeyDown) || kind == int(probe::Echo::KeyUp) || kind == int(probe::Echo::Char);
    out.push_back(
        std::string(kNames[kind]) + " " +
        (keyed ? std::to_string(payload) : std::to_string(payload & 0xFFF) + "," + std::to_string(payload >> 12)));
  }
  return out;
}

TEST(GuiProbe, XTestInputIsEchoedInOrderInWindowCoordinates) {
  ASSERT_TRUE(privateServer());
  const std::string oldLocale = std::setlocale(LC_CTYPE, nullptr);
  std::setlocale(LC_CTYPE, "C.UTF-8"); // the compose table of the local input method
  RecordingHost recorder;
  auto p = loadProbe(recorder);
  ASSERT_TRUE(p);
  auto host = makeHost(probe::kWidth, probe::kHeight);
  ASSERT_TRUE(host);
  ASSERT_TRUE(host->hasXTest());
  ASSERT_TRUE(p->openEditor(host->windowId()));
  const unsigned long w = probeChild(*host);
  struct Action {
    const char* name;
    std::function<void()> act;
    std::vector<std::string> expected;
  };
  EditorHostWindow& h = *host;
  const Action actions[] = {
      {"left", [&] { h.moveTo(w, 50, 40), h.click(1); }, {"LDown 50,40", "LUp 50,40"}},
      {"middle", [&] { h.moveTo(w, 61, 45), h.click(2); }, {"MDown 61,45", "MUp 61,45"}},
      {"right", [&] { h.moveTo(w, 399, 299), h.click(3); }, {"RDown 399,299", "RUp 399,299"}},
      {"wheel", [&] { h.moveTo(w, 10, 20), h.wheel(1), h.wheel(-1); }, {"WheelUp 10,20", "WheelDown 10,20"}},
      {"double",
       [&] { h.moveTo(w, 200, 150), h.doubleClick(1); },
       {"LDown 200,150", "LUp 200,150", "LDbl 200,150", "LUp 200,150"}},
      // Out of the window and back, captured all the way.
      // Out of the window and back while the button is down; a release
      // outside would come in window coordinates past the edge, as it is captured.
      {"drag",
       [&] {
         h.drag(w, 300, 100, 300, 360);
         h.moveTo(w, 120, 200), h.press(1), h.moveTo(w, 120, 340), h.moveTo(w, 130, 250), h.release(1);
       },
       {"LDown 300,100", "LUp 300,360", "LDown 120,200", "LUp 130,250"}},
      {"keys",
       [&] { h.key("a"), h.key("Return"); },
       {"Key 65", "Char 97", "KeyUp 65", "Key 13", "Char 13", "KeyUp 13"}},
      // The releases of Multi_key and the apostrophe name no key of ours.
      {"compose",
       [&] { h.key("Multi_key"), h.key("apostrophe"), h.key("e"); },
       {"Key 69", "Char 233", "KeyUp 69"}},
  };
  for (const Action& a : actions) {
    SCOPED_TRACE(a.name);
    std::this_thread::sleep_for(std::chrono::milliseconds(kDoubleClickMs + 50));
    recorder.clear();
    a.act();
    std::vector<std::string> seen;
    waitUntil([&] { return (seen = decodeEchoes(recorder)).size() >= a.expected.size(); });
    EXPECT_EQ(seen, a.expected);
  }
  p->closeEditor();
  std::setlocale(LC_CTYPE, oldLocale.c_str());
}

// VKEY_RETURN and VKEY_F5 of the VST 2.4 virtual keys.
constexpr unsigned char kVstReturn = 4;
constexpr unsigned char kVstF5 = 44;

struct HostKeyCase {
  const char* name;
  VstKeyCode key;
  bool taken; // what effEditKeyDown and effEditKeyUp answer
  std::vector<std::string> downEchoes;
  std::vector<std::string> upEchoes;
};

TEST(GuiProbe, HostKeysBecomeKeysOfTheEditorsWindows) {
  ASSERT_TRUE(privateServer());
  RecordingHost recorder;
  auto p = loadProbe(recorder);
  ASSERT_TRUE(p);
  auto host = makeHost(probe::kWidth, probe::kHeight);
  ASSERT_TRUE(host);
  VstKeyCode letter{'a', 0, 0};
  // Closed: nobody to take it.
  EXPECT_EQ(p->dispatch(effEditKeyDown, letter.character, letter.virt, nullptr, letter.modifier), 0);
  ASSERT_TRUE(p->openEditor(host->windowId()));
  const HostKeyCase cases[] = {
      {"letter", {'a', 0, 0}, true, {"Key 65", "Char 97"}, {"KeyUp 65"}},
      {"digit", {'7', 0, 0}, true, {"Key 55", "Char 55"}, {"KeyUp 55"}},
      {"virtual return", {0, kVstReturn, 0}, true, {"Key 13"}, {"KeyUp 13"}},
      // The probe leaves function keys to its host: the host gets 0 and keeps them.
      {"function key", {0, kVstF5, 0}, false, {"Key 116"}, {"KeyUp 116"}},
      {"no key at all", {0, 0, 0}, false, {}, {}},
  };
  for (const HostKeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool down : {true, false}) {
      recorder.clear();
      const VstIntPtr answer =
          p->dispatch(down ? effEditKeyDown : effEditKeyUp, c.key.character, c.key.virt, nullptr, c.key.modifier);
      EXPECT_EQ(answer, c.taken ? 1 : 0) << (down ? "down" : "up");
      // The echoes ran on the host's thread while it waited: they are there now.
      EXPECT_EQ(decodeEchoes(recorder), down ? c.downEchoes : c.upEchoes) << (down ? "down" : "up");
    }
  }
  p->closeEditor();
}

TEST(GuiProbe, XKeysNobodyTakesGoOnToTheHostWindow) {
  ASSERT_TRUE(privateServer());
  RecordingHost recorder;
  auto p = loadProbe(recorder);
  ASSERT_TRUE(p);
  auto host = makeHost(probe::kWidth, probe::kHeight);
  ASSERT_TRUE(host);
  ASSERT_TRUE(host->hasXTest());
  ASSERT_TRUE(p->openEditor(host->windowId()));
  const unsigned long w = probeChild(*host);
  // A click gives the editor the keyboard.
  host->moveTo(w, 200, 150);
  host->click(1);
  ASSERT_TRUE(waitUntil([&] { return decodeEchoes(recorder).size() >= 2; }));
  // Typed before the focus change reached the server, the keys would go elsewhere.
  ASSERT_TRUE(waitUntil([&] { return host->focusWithin(w); }));
  host->takeReceivedKeys();
  recorder.clear();
  host->key("a");  // taken by the editor
  host->key("F5"); // echoed, then left to the host
  std::vector<std::string> seen;
  waitUntil([&] { return (seen = decodeEchoes(recorder)).size() >= 5; });
  EXPECT_EQ(seen, (std::vector<std::string>{"Key 65", "Char 97", "KeyUp 65", "Key 116", "KeyUp 116"}));
  std::vector<platform::vst2::host::ReceivedKey> keys;
  waitUntil([&] {
    for (const auto& k : host->takeReceivedKeys())
      keys.push_back(k);
    return keys.size() >= 2;
  });
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_TRUE(keys[0].press);
  EXPECT_FALSE(keys[1].press);
  EXPECT_TRUE(keys[0].synthetic && keys[1].synthetic);
  EXPECT_NE(keys[0].keycode, 0u);
  EXPECT_EQ(keys[0].keycode, keys[1].keycode);
  p->closeEditor();
}

} // namespace
} // namespace platform::gui::test
