// How the editor benchmarks of the plug-ins measure: a module's editor
// opened in a host window of the run's private Xvfb, effEditOpen until the
// first paint is on the server, the CPU an editor's threads, the bench's
// own host loop and the whole process take over a measured window, and a
// knob dragged up and down through XTest at 40 steps a second. A bare 50 Hz
// sleep loop costs the host thread some 0.25 % of a core here (each wake
// is about 50 us of kernel time), so the host loop's share is its own and
// not the editor's.
#pragma once

#include "EditorBenchSupport.h"

#include <platform/vst2/host/EditorHostWindow.h>
#include <platform/vst2/host/Plugin.h>
#include <platform/vst2/host/RecordingHost.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace lmx::bench {

/// A host that keeps nothing and counts the editor's automation.
class CountingHost : public platform::vst2::host::HostHandler {
public:
  VstIntPtr onHostCall(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) override {
    if (opcode == audioMasterAutomate)
      automates.fetch_add(1, std::memory_order_relaxed);
    return opcode == audioMasterVersion ? 2400 : 0;
  }
  std::atomic<long> automates{0};
};

/// A host window of width × height titled title on the private server and
/// the module loaded into handler; either is null when it cannot be had.
/// The plug-in goes before the window.
struct EditorBenchHost {
  std::unique_ptr<platform::vst2::host::EditorHostWindow> host;
  std::unique_ptr<platform::vst2::host::Plugin> plugin;

  EditorBenchHost(const char* module, platform::vst2::host::HostHandler& handler, int width, int height,
                  const char* title) {
    std::string error;
    host = platform::vst2::host::EditorHostWindow::create(width, height, title, error);
    plugin = platform::vst2::host::Plugin::load(module, handler, error);
  }
  /// effEditOpen on the window; false when either is missing, the open
  /// fails or the window has not exactly one child (the editor's).
  bool openEditor() { return host && plugin && plugin->openEditor(host->windowId()) && host->children().size() == 1; }
  /// The editor's window.
  unsigned long child() const { return host->children()[0]; }
};

/// What one measured window of CPU came to: the editor's threads, the
/// bench's own thread that ran the window (the host's loop: its idle calls
/// and, where a bench runs them, its audio blocks) and the whole process,
/// in percent of the wall time.
struct CpuShare {
  double wall = 0;
  double editorPercent = 0;
  double hostPercent = 0;
  double processPercent = 0;
};

/// CPU seconds of the calling thread.
inline double callingThreadSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + 1e-9 * double(ts.tv_nsec);
}

/// Runs body (it returns when the window is over) and what the clocks of
/// the editor's threads and the process's counted meanwhile.
inline CpuShare measureCpu(const std::vector<clockid_t>& editorClocks, const std::function<void()>& body) {
  using Clock = std::chrono::steady_clock;
  const double e0 = clockSeconds(editorClocks);
  const double h0 = callingThreadSeconds();
  const double p0 = processSeconds();
  const auto t0 = Clock::now();
  body();
  CpuShare share;
  share.wall = std::chrono::duration<double>(Clock::now() - t0).count();
  share.editorPercent = 100.0 * (clockSeconds(editorClocks) - e0) / share.wall;
  share.hostPercent = 100.0 * (callingThreadSeconds() - h0) / share.wall;
  share.processPercent = 100.0 * (processSeconds() - p0) / share.wall;
  return share;
}

/// The clocks of the threads named in names, one list.
inline std::vector<clockid_t> threadClocksOf(const std::vector<std::string>& names) {
  std::vector<clockid_t> all;
  for (const std::string& name : names) {
    const std::vector<clockid_t> some = threadClocks(name);
    all.insert(all.end(), some.begin(), some.end());
  }
  return all;
}

/// The counters every CPU benchmark reports.
inline void reportCpu(benchmark::State& state, const CpuShare& share) {
  state.counters["editor_pct"] = share.editorPercent;
  state.counters["host_pct"] = share.hostPercent;
  state.counters["process_pct"] = share.processPercent;
}

/// An open editor left alone for 10 s: with a host idle every period, or
/// none at all (period 0).
inline void idleFor10s(platform::vst2::host::Plugin& plugin, std::chrono::milliseconds period) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    if (period.count() > 0) {
      plugin.idleEditor();
      std::this_thread::sleep_for(period);
    } else {
      std::this_thread::sleep_until(end);
    }
  }
}

/// How an open-to-first-paint benchmark runs.
struct OpenToFirstPaint {
  const char* module = nullptr;
  /// The host window's.
  int width = 0, height = 0;
  const char* title = nullptr;
  /// A fresh instance for each open (else one warm instance opened and
  /// closed again).
  bool fresh = false;
  /// Whether a fresh instance's load counts in the time.
  bool loadTimed = true;
  /// The editor's capture shows its first full paint (polled every
  /// millisecond for up to 5 s); null: the first capture is enough (a
  /// capture is a round trip behind the UI thread's first present).
  std::function<bool(const platform::vst2::host::Capture&)> painted = nullptr;
};

/// effEditOpen in a host window of the private server until the editor's
/// window shows its first paint, an iteration each, the editor closed
/// again after each.
inline void measureOpenToFirstPaint(benchmark::State& state, const OpenToFirstPaint& how) {
  using Clock = std::chrono::steady_clock;
  if (!editorServer().running()) {
    state.SkipWithError("no Xvfb");
    return;
  }
  std::string windowError;
  auto window = platform::vst2::host::EditorHostWindow::create(how.width, how.height, how.title, windowError);
  if (!window) {
    state.SkipWithError("no display");
    return;
  }
  platform::vst2::host::EditorHostWindow& host = *window;
  platform::vst2::host::RecordingHost recorder;
  std::string error;
  std::unique_ptr<platform::vst2::host::Plugin> plugin;
  if (!how.fresh)
    plugin = platform::vst2::host::Plugin::load(how.module, recorder, error);
  for (auto _ : state) {
    auto t0 = Clock::now();
    if (how.fresh) {
      if (!how.loadTimed)
        state.PauseTiming();
      plugin = platform::vst2::host::Plugin::load(how.module, recorder, error);
      if (!how.loadTimed) {
        state.ResumeTiming();
        t0 = Clock::now();
      }
    }
    if (!plugin || !plugin->openEditor(host.windowId())) {
      state.SkipWithError("the editor did not open");
      break;
    }
    const auto kids = host.children();
    platform::vst2::host::Capture c;
    bool painted = false;
    while (kids.size() == 1 && Clock::now() - t0 < std::chrono::seconds(5)) {
      if (host.capture(kids[0], c) && (!how.painted || how.painted(c))) {
        painted = true;
        break;
      }
      if (!how.painted)
        break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!painted) {
      state.SkipWithError(how.painted ? "no full paint" : "no child");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    plugin->closeEditor();
    if (how.fresh) {
      if (!how.loadTimed)
        state.PauseTiming();
      plugin.reset();
      if (!how.loadTimed)
        state.ResumeTiming();
    }
  }
  plugin.reset();
}

/// The pointer's offset from a dragged knob at a step of its triangle of
/// 1-pixel steps: reach up, twice reach down, reach up.
inline int dragOffset(int step, int reach) {
  const int t = step % (4 * reach);
  return t < reach ? -t : t < 3 * reach ? t - 2 * reach : 4 * reach - t;
}

/// Drags a knob at (x, y) of the editor's window up and down at 40 steps a
/// second until stopped (XTest on the bench's own connection), over
/// dragOffset's triangle.
class KnobDrag {
public:
  KnobDrag(platform::vst2::host::EditorHostWindow& host, unsigned long child, int x, int y, int reach)
      : mHost(host), mChild(child), mX(x), mY(y), mReach(reach) {}
  void run(const std::atomic<bool>& running) {
    mHost.moveTo(mChild, mX, mY);
    mHost.press(1);
    int step = 0;
    auto next = std::chrono::steady_clock::now();
    while (running.load(std::memory_order_acquire)) {
      next += std::chrono::milliseconds(25);
      std::this_thread::sleep_until(next);
      mHost.moveTo(mChild, mX, mY + dragOffset(step++, mReach));
      ++moves;
    }
    mHost.release(1);
  }
  long moves = 0;

private:
  platform::vst2::host::EditorHostWindow& mHost;
  unsigned long mChild;
  int mX, mY, mReach;
};

/// A drag of 10 s on a thread of its own while the clocks run.
inline CpuShare measureDragCpu(const std::vector<clockid_t>& editorClocks, KnobDrag& drag) {
  std::atomic<bool> running{true};
  return measureCpu(editorClocks, [&] {
    std::thread driver([&] { drag.run(running); });
    std::this_thread::sleep_for(std::chrono::seconds(10));
    running.store(false, std::memory_order_release);
    driver.join();
  });
}

/// Where an editor benchmark opens its editor and whose CPU it counts.
struct EditorBenchSetup {
  const char* module = nullptr;
  int width = 0, height = 0;
  const char* title = nullptr;
  /// The editor's threads (its UI thread, the render workers).
  std::vector<std::string> threads;
};

/// An open editor idle for 10 s, the host's effEditIdle every range(0) ms
/// (0: none), its first second left to the first paint; counters
/// editor_pct and process_pct.
inline void runIdleBench(benchmark::State& state, const EditorBenchSetup& how) {
  if (!editorServer().running()) {
    state.SkipWithError("no Xvfb");
    return;
  }
  platform::vst2::host::RecordingHost recorder;
  EditorBenchHost e(how.module, recorder, how.width, how.height, how.title);
  if (!e.host || !e.plugin || !e.plugin->openEditor(e.host->windowId())) {
    state.SkipWithError("the editor did not open");
    return;
  }
  std::this_thread::sleep_for(std::chrono::seconds(1)); // first paint and the pool's threads
  const auto period = std::chrono::milliseconds(state.range(0));
  const auto editor = threadClocksOf(how.threads);
  CpuShare share;
  for (auto _ : state) {
    share = measureCpu(editor, [&] { idleFor10s(*e.plugin, period); });
    state.SetIterationTime(share.wall);
  }
  reportCpu(state, share);
  e.plugin->closeEditor();
  e.plugin.reset();
}

/// An open editor's knob at (x, y) dragged for 10 s (KnobDrag of reach),
/// its first second left to the first paint; counters editor_pct,
/// process_pct, moves and the host's automates.
inline void runKnobDragBench(benchmark::State& state, const EditorBenchSetup& how, int x, int y, int reach) {
  if (!editorServer().running()) {
    state.SkipWithError("no Xvfb");
    return;
  }
  CountingHost recorder;
  EditorBenchHost e(how.module, recorder, how.width, how.height, how.title);
  if (!e.host || !e.host->hasXTest() || !e.openEditor()) {
    state.SkipWithError("the editor did not open (or no XTest)");
    return;
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const auto editor = threadClocksOf(how.threads);
  CpuShare share;
  long moves = 0;
  for (auto _ : state) {
    KnobDrag drag(*e.host, e.child(), x, y, reach);
    share = measureDragCpu(editor, drag);
    moves = drag.moves;
    state.SetIterationTime(share.wall);
  }
  reportCpu(state, share);
  state.counters["moves"] = double(moves);
  state.counters["automates"] = double(recorder.automates.load());
  e.plugin->closeEditor();
  e.plugin.reset();
}

} // namespace lmx::bench
