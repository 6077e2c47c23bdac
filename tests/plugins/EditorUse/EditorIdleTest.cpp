// An open editor that nothing changes sleeps: its UI thread waits on its X
// connection and its queue and wakes fewer than five times a second, for
// each module in the test host; a host's parameter change then wakes it and
// the editor's picture follows.
#include "EditorInHost.h"
#include "EditorTestHost.h"
#include "EditorWakes.h"

#include <platform/vst2/host/EditorHostWindow.h>
#include <platform/vst2/host/Plugin.h>
#include <platform/vst2/host/RecordingHost.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

using platform::vst2::host::RecordingHost;
using namespace std::chrono_literals;

struct IdleCase {
  const char* module;
  const char* uiThread;
  int parameter; ///< one the main window shows
};

class EditorIdle : public ::testing::TestWithParam<IdleCase> {};

TEST_P(EditorIdle, TheUiThreadSleepsWhileNothingChanges) {
  lmx::test::EditorInHost e;
  ASSERT_TRUE(e.open({.module = GetParam().module, .title = "idle editor"}));
  auto& [recorder, p, host, child] = e;
  host->pump();
  // The opening paints and the timers' grace after the last activity pass first.
  std::this_thread::sleep_for(3500ms);
  const long before = lmx::test::voluntarySwitchesOf(GetParam().uiThread);
  ASSERT_GE(before, 0) << "no thread named " << GetParam().uiThread;
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(4s);
  const long after = lmx::test::voluntarySwitchesOf(GetParam().uiThread);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double perSecond = double(after - before) / seconds;
  EXPECT_LT(perSecond, 5.0) << GetParam().uiThread << " woke " << (after - before) << " times in " << seconds << " s";

  // A host's change reaches the sleeping editor at once.
  platform::vst2::host::Capture idle, changed;
  ASSERT_TRUE(host->capture(child, idle));
  const float value = p->getParameter(GetParam().parameter);
  p->setParameter(GetParam().parameter, value > 0.5f ? 0.05f : 0.95f);
  EXPECT_TRUE(lmx::test::waitFor([&] { return host->capture(child, changed) && changed.pixels != idle.pixels; }, 2s))
      << "the editor did not redraw after the host's change";
  p->closeEditor();
}

INSTANTIATE_TEST_SUITE_P(BothEditors, EditorIdle,
                         ::testing::Values(IdleCase{SORRELGEQ_MODULE, "sorrelgeq-ui", 0},
                                           IdleCase{DUNMERROW_MODULE, "Dunmerrow-ui", 0}),
                         [](const auto& info) { return std::string(info.index == 0 ? "sorrelgeq" : "Dunmerrow"); });

} // namespace
