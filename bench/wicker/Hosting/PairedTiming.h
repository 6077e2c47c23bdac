// Two ways of doing one thing timed side by side: on a loaded machine the
// separate benchmarks of each run seconds apart under different loads, so
// their ratio wanders by more than the difference being measured. Here the
// two alternate every few dozen calls, each chunk timed on the steady clock,
// and the medians over all chunk pairs are reported (a chunk hit by a
// preemption is an outlier the median ignores).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

namespace lmx::bench {

/// Per iteration: chunk calls of first and of second, in alternating order.
/// Counters: first_ns and second_ns (median per call), overhead_pct (median
/// over the pairs of first / second - 1, in percent).
template <class First, class Second>
void TimePaired(benchmark::State& state, int chunk, First&& first, Second&& second) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> a, b, ratio;
  const auto pairs = static_cast<std::size_t>(state.max_iterations);
  a.reserve(pairs);
  b.reserve(pairs);
  ratio.reserve(pairs);
  bool firstLeads = true;
  for (auto _ : state) {
    const auto run = [chunk](auto& call) {
      const auto start = Clock::now();
      for (int k = 0; k < chunk; ++k)
        call();
      return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / chunk;
    };
    double x = 0.0;
    double y = 0.0;
    if (firstLeads) {
      x = run(first);
      y = run(second);
    } else {
      y = run(second);
      x = run(first);
    }
    firstLeads = !firstLeads;
    if (a.size() < pairs) {
      a.push_back(x);
      b.push_back(y);
      ratio.push_back(x / y - 1.0);
    }
  }
  const auto median = [](std::vector<double>& v) {
    if (v.empty())
      return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  state.counters["first_ns"] = median(a);
  state.counters["second_ns"] = median(b);
  state.counters["overhead_pct"] = 100.0 * median(ratio);
}

} // namespace lmx::bench
