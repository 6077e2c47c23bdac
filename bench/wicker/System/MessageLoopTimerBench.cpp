// How closely the message loop keeps a timer period on this machine, beside
// a plain sleep_until loop (clock_nanosleep) with the same period. Each
// iteration collects 50 periods of 10 ms; the counters give the mean and the
// largest deviation from the period in milliseconds.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

#include "Wicker/System/CEvent.h"
#include "Wicker/System/CMessageLoop.h"

using namespace Wicker;

namespace {

constexpr int kPeriodMs = 10;
constexpr int kPeriods = 50;

void Report(benchmark::State& run, const std::vector<std::int64_t>& ticks, double& meanSum, double& worst) {
  for (std::size_t i = 1; i < ticks.size(); ++i) {
    const double deviation = std::fabs((ticks[i] - ticks[i - 1]) / 1e6 - kPeriodMs);
    meanSum += deviation / (ticks.size() - 1);
    worst = std::max(worst, deviation);
  }
  (void)run;
}

struct CTick : Core::ICommand {
  std::vector<std::int64_t> ticks;
  System::CEvent done;
  void Execute() override {
    if (ticks.size() < kPeriods + 1) {
      ticks.push_back(System::CPreciseCPUWatch::Now());
      if (ticks.size() == kPeriods + 1)
        done.Set();
    }
  }
};

void BM_MessageLoopTimer10ms(benchmark::State& run) {
  System::CMessageLoop loop;
  loop.Start();
  double meanSum = 0, worst = 0;
  for (auto _ : run) {
    CTick tick;
    loop.StartTimer(kPeriodMs, &tick);
    tick.done.Wait(-1);
    loop.StopTimer(&tick, false);
    Report(run, tick.ticks, meanSum, worst);
  }
  run.counters["mean_dev_ms"] = meanSum / run.iterations();
  run.counters["max_dev_ms"] = worst;
}

void BM_SleepUntil10ms(benchmark::State& run) {
  double meanSum = 0, worst = 0;
  for (auto _ : run) {
    std::vector<std::int64_t> ticks;
    // Period counted from each wake-up, as the loop counts from each run.
    for (int i = 0; i <= kPeriods; ++i) {
      ticks.push_back(System::CPreciseCPUWatch::Now());
      std::this_thread::sleep_until(std::chrono::steady_clock::now() + std::chrono::milliseconds(kPeriodMs));
    }
    Report(run, ticks, meanSum, worst);
  }
  run.counters["mean_dev_ms"] = meanSum / run.iterations();
  run.counters["max_dev_ms"] = worst;
}

BENCHMARK(BM_MessageLoopTimer10ms)->Iterations(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SleepUntil10ms)->Iterations(4)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
