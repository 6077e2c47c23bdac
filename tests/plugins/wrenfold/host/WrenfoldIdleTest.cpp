// wrenfold.so in the test host without an editor: the instance's threads do
// not wake (the core's timers sleep), neither idle nor while the host
// processes blocks; a block that leaves the timers work (a parameter change
// to announce) wakes them once. Every thread the module starts is named.
// Wake-ups are the threads' voluntary context switches
// (/proc/self/task/*/status).
#include "platform/vst2/host/Plugin.h"
#include "platform/vst2/host/RecordingHost.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>

using platform::vst2::host::PlanarBuffer;
using platform::vst2::host::Plugin;
using platform::vst2::host::RecordingHost;

namespace {

struct Task {
  std::string name;
  long wakes = 0; ///< voluntary context switches so far
};

/// This process's threads by id.
std::map<std::string, Task> Tasks() {
  std::map<std::string, Task> tasks;
  DIR* d = opendir("/proc/self/task");
  if (d == nullptr)
    return tasks;
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] == '.')
      continue;
    const std::string dir = std::string("/proc/self/task/") + e->d_name;
    Task t;
    std::ifstream comm(dir + "/comm");
    std::getline(comm, t.name);
    std::ifstream status(dir + "/status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
        t.wakes = std::stol(line.substr(line.find(':') + 1));
    tasks[e->d_name] = t;
  }
  closedir(d);
  return tasks;
}

/// The wake-ups of the threads not in before, over a window of ms.
long WakesOver(const std::set<std::string>& before, int ms) {
  const auto first = Tasks();
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  long wakes = 0;
  for (const auto& [id, t] : Tasks()) {
    const auto was = first.find(id);
    if (before.count(id) == 0 && was != first.end())
      wakes += t.wakes - was->second.wakes;
  }
  return wakes;
}

/// Waits (up to 20 s) for a 500 ms window without a wake-up; true when one came.
bool SettlesIdle(const std::set<std::string>& before) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < end)
    if (WakesOver(before, 500) == 0)
      return true;
  return false;
}

long CoreWakes() {
  long wakes = 0;
  for (const auto& [id, t] : Tasks())
    if (t.name == "wicker-core")
      wakes += t.wakes;
  return wakes;
}

void Process(Plugin& p, int blocks, int pauseMs) {
  PlanarBuffer<float> in(p.numInputs(), 512), out(p.numOutputs(), 512);
  for (int c = 0; c < in.channels(); ++c)
    for (int i = 0; i < 512; ++i)
      in.channel(c)[std::size_t(i)] = 0.25f * std::sin(0.03f * float(i));
  for (int b = 0; b < blocks; ++b) {
    p.process(in.data(), out.data(), 512);
    if (pauseMs > 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
  }
}

TEST(WrenfoldIdle, AnInstanceWithoutAnEditorDoesNotWake_WorkFromABlockWakesItOnce) {
  std::set<std::string> before;
  for (const auto& [id, t] : Tasks())
    before.insert(id);
  // What an unnamed thread is called: the program's own name.
  std::string program;
  std::ifstream comm("/proc/self/comm");
  std::getline(comm, program);
  RecordingHost host;
  std::string error;
  auto p = Plugin::load(WRENFOLD_MODULE, host, error);
  ASSERT_TRUE(p) << error;
  p->setup(48000.0f, 512);
  p->resume(true);
  Process(*p, 40, 0);

  // Every thread the module started has a name of its own.
  int started = 0, core = 0;
  for (const auto& [id, t] : Tasks()) {
    if (before.count(id) != 0)
      continue;
    ++started;
    core += t.name == "wicker-core";
    EXPECT_NE(t.name, program) << "thread " << id << " is unnamed";
  }
  EXPECT_GE(started, 1);
  EXPECT_EQ(core, 1) << "the core's message loop";

  ASSERT_TRUE(SettlesIdle(before)) << "the instance kept waking";
  const long idle = WakesOver(before, 2000);
  std::printf("idle instance without an editor: %ld wake-ups in 2 s (%.1f per second)\n", idle, idle / 2.0);
  EXPECT_LE(idle, 2) << "a stray wake-up or two on a loaded machine, never the timers' 20 or more a second";

  // Blocks alone leave the timers nothing to do: they stay asleep.
  const long asleep = CoreWakes();
  Process(*p, 50, 10);
  const long processing = CoreWakes() - asleep;
  std::printf("processing 50 blocks without an editor: %ld wake-ups of the core's thread\n", processing);
  EXPECT_LE(processing, 2);

  // A parameter change leaves the timers its announcement: the next
  // block wakes them, they deliver it and sleep again.
  const long unchanged = CoreWakes();
  p->setParameter(2, 0.25f);
  Process(*p, 5, 10);
  EXPECT_TRUE(SettlesIdle(before)) << "asleep again after the announcement";
  EXPECT_GE(CoreWakes() - unchanged, 1) << "the block with work woke the timers";
  p->suspend();
}

} // namespace
