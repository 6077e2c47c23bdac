// Host-call round trip through the UI thread and post-to-dispatch latency.
// Each call is timed on its own; the medians and 99th percentiles are counters.
#include <platform/gui/UiThread.h>
#include <platform/gui/memory/MemoryBackend.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

std::unique_ptr<platform::gui::UiThread> startUi() {
  return platform::gui::UiThread::start("lmxbench", [] { return std::make_unique<platform::gui::MemoryBackend>(); });
}

// Sorts the caller's samples in place. An empty vector returns early because both indexes would
// then read element 0, which does not exist.
void report(benchmark::State& state, std::vector<double>& us) {
  if (us.empty())
    return;
  std::sort(us.begin(), us.end());
  state.counters["median_us"] = us[us.size() / 2];
  // With 200 samples this is index min(199, 198) = 198; with a single sample both counters read
  // index 0.
  state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
}

void BM_CallFromHostRoundTrip(benchmark::State& state) {
  auto ui = startUi();
  std::vector<double> us;
  us.reserve(1 << 20);
  int sink = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const bool ok = ui->callFromHost([&sink] { ++sink; }, 10s);
    // The clock is read before push_back runs, so storing a sample is not part of that sample.
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    if (!ok)
      state.SkipWithError("call failed");
  }
  benchmark::DoNotOptimize(sink);
  report(state, us);
}
BENCHMARK(BM_CallFromHostRoundTrip)->UseRealTime();

void BM_PostToDispatch(benchmark::State& state) {
  auto ui = startUi();
  std::vector<double> us;
  us.reserve(1 << 20);
  std::atomic<bool> done{false};
  Clock::time_point ran;
  for (auto _ : state) {
    done.store(false, std::memory_order_relaxed);
    const auto t0 = Clock::now();
    ui->post([&] {
      ran = Clock::now();
      // The release store pairs with the acquire load in the wait loop, which makes the plain
      // write to ran visible to the benchmark thread.
      done.store(true, std::memory_order_release);
    });
    // The wait also keeps iterations apart: the next one must not clear done or reuse ran while
    // this closure is still running.
    while (!done.load(std::memory_order_acquire)) {
    }
    us.push_back(std::chrono::duration<double, std::micro>(ran - t0).count());
  }
  report(state, us);
}
BENCHMARK(BM_PostToDispatch)->UseRealTime();

} // namespace
