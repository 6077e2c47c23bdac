// Under a real window manager (openbox on the private X server), with the
// host's top-level window moved away from the screen's corner and the
// keyboard focus left where the window manager puts it (never in the
// editor), Dunmerrow's knobs take the wheel from the first notch, without a
// click before: one edit a notch; and a double click sets Time to its
// parameter's default, 3000 ms, whatever the host left.
#include "EditorTestHost.h"
#include "ManagedEditor.h"
#include "WindowManager.h"

#include <platform/vst2/host/EditorHostWindow.h>
#include <platform/vst2/host/Plugin.h>
#include <platform/vst2/host/RecordingHost.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

// Last: its macros (None, Status, ...) would reach the headers above.
#include <X11/Xlib.h>

namespace {

using lmx::test::ManagedWindow;
using lmx::test::privateServer;
using lmx::test::waitFor;
using namespace std::chrono_literals;

// The private server's 1280 × 1024 screen gives the UI scale 0.95; the
// main row's knob centres lie 0.45 of the knob's 74 units below its top.
constexpr double kScale = 0.95;
constexpr double kKnobY = 22 + 3 + 14 + 12 + 0.45 * 74;

int px(double units) {
  return int(std::lround(units * kScale));
}

struct Knob {
  const char* parameter;
  double x; ///< the centre in design units
};

const Knob kKnobs[] = {{"Space", 172}, {"Time", 238}, {"EQMid", 580}};

int hostIndex(platform::vst2::host::Plugin& p, const std::string& name) {
  for (int i = 0; i < p.numParams(); ++i)
    if (p.parameterName(i) == name)
      return i;
  return -1;
}

/// One block of silence and the editor's idle: what the UI side sent
/// reaches the host parameters.
void pump(platform::vst2::host::Plugin& p) {
  std::vector<std::vector<float>> in(2, std::vector<float>(256, 0.0f)), out(2, std::vector<float>(256, 0.0f));
  float* i[] = {in[0].data(), in[1].data()};
  float* o[] = {out[0].data(), out[1].data()};
  p.process(i, o, 256);
  p.idleEditor();
}

TEST(ManagedKnobs, TheWheelStepsAKnobWithTheFocusElsewhereAndADoubleClickGivesTheDefault) {
  ASSERT_TRUE(privateServer());
  lmx::test::WindowManager wm;
  ASSERT_TRUE(wm.running()) << "openbox did not start on the private server";
  lmx::test::EditorInHost e;
  ASSERT_TRUE(lmx::test::openManaged(
      e, {.module = DUNMERROW_MODULE, .title = "Dunmerrow knobs under openbox", .running = true, .xtest = true}));
  auto& [recorder, p, host, child] = e;
  // Away from the corner: the window manager honours the host's move.
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  XMoveWindow(d, host->windowId(), 310, 280);
  XSync(d, False);
  XCloseDisplay(d);
  ManagedWindow placed;
  ASSERT_TRUE(waitFor(
      [&] {
        host->pump();
        return lmx::test::describe(host->windowId(), placed) && placed.x >= 300 && placed.y >= 270;
      },
      5s))
      << "the host window stays at " << placed.x << ", " << placed.y;
  const auto editCalls = [&](int index) {
    std::vector<std::string> seen;
    for (const auto& call : recorder.calls())
      if (call.index == index && call.opcode == audioMasterBeginEdit)
        seen.push_back("begin");
      else if (call.index == index && call.opcode == audioMasterAutomate)
        seen.push_back("automate");
      else if (call.index == index && call.opcode == audioMasterEndEdit)
        seen.push_back("end");
    return seen;
  };
  const std::vector<std::string> oneEdit = {"begin", "automate", "end"};
  const auto ended = [&] {
    return waitFor(
        [&] {
          pump(*p);
          return !recorder.callsOf(audioMasterEndEdit).empty();
        },
        3s);
  };
  for (const Knob& knob : kKnobs) {
    SCOPED_TRACE(knob.parameter);
    const int index = hostIndex(*p, knob.parameter);
    ASSERT_GE(index, 0);
    p->setParameter(index, 0.3f);
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(host->moveTo(child, px(knob.x), px(kKnobY)));
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(host->focusWithin(child)) << "the window manager gave the editor the focus";
    recorder.clear();
    host->wheel(1);
    EXPECT_TRUE(ended()) << "no edit from the first notch";
    EXPECT_EQ(editCalls(index), oneEdit);
    EXPECT_GT(p->getParameter(index), 0.3f);
  }
  // Time back to its parameter's default from the host's value.
  const int time = hostIndex(*p, "Time");
  ASSERT_TRUE(host->moveTo(child, px(238), px(kKnobY)));
  std::this_thread::sleep_for(50ms);
  // On a loaded machine the window manager can hold the second press past
  // the double-click time, and two single clicks reset nothing: the user
  // double-clicks again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    recorder.clear();
    host->doubleClick(1);
    if (ended() && p->parameterDisplay(time) == "3000")
      break;
    std::this_thread::sleep_for(1s);
  }
  EXPECT_EQ(editCalls(time), oneEdit);
  EXPECT_EQ(p->parameterDisplay(time), "3000");
  p->closeEditor();
}

} // namespace
