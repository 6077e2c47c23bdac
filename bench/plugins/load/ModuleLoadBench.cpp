// The time from dlopen to "mains on" of each of our VST2 modules, each load in
// a fresh process (module_load_probe), beside Debian's Dragonfly Room in the
// same rounds: every iteration is one round, one probe of the module and one
// of Dragonfly in alternating order, so both meet the same load on a shared
// core. A fresh process per sample because dlopen keeps what it loaded (the
// module and the system libraries it brings) mapped, and a second load in one
// process would skip the part worth measuring.
// Counters, medians over the rounds, in milliseconds:
//   total_ms      dlopen, entry, effOpen, sample rate and block size, effMainsChanged(1)
//   dlopen_ms     dlopen alone (mapping, relocations, constructors)
//   entry_ms      VSTPluginMain
//   open_ms       effOpen, effSetSampleRate and effSetBlockSize
//   mains_ms      effMainsChanged(1)
//   dragonfly_ms  Dragonfly Room's total in the same rounds
//   load1         the one-minute load average at the end of the run
// Run pinned, e.g. `taskset -c 11 bench/ModuleLoadBench`. With
// MODULE_LOAD_BEFORE naming a folder holding another build of the modules
// (same file names), rows "<module>/before" time those too.
#include "platform/os/Process.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kDragonflyRoom = "/usr/lib/lxvst/DragonflyRoomReverb-vst.so";
constexpr int kRounds = 41;

/// One probe's clock readings, nanoseconds from just before dlopen.
struct Stages {
  std::array<double, 5> at{}; // dlopen, entry, open, setup, mains on
  double total() const { return at[4]; }
};

bool probe(const std::string& module, Stages& stages, std::string& error) {
  platform::os::Process child;
  platform::os::ProcessOptions options;
  options.argv = {LMX_MODULE_LOAD_PROBE, module};
  options.pipeStdout = true;
  if (const int failed = child.start(options); failed != 0) {
    error = "cannot start the probe: errno " + std::to_string(failed);
    return false;
  }
  std::istringstream line(child.readAllStdout());
  const bool complete = child.wait().succeeded();
  for (double& t : stages.at)
    line >> t;
  if (!complete || !line) {
    error = "the probe failed on " + module;
    return false;
  }
  return true;
}

double medianMs(std::vector<double> v) {
  if (v.empty())
    return 0.0;
  const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
  std::nth_element(v.begin(), mid, v.end());
  return *mid * 1e-6;
}

void ModuleLoad(benchmark::State& state, const std::string& module) {
  if (!std::filesystem::exists(kDragonflyRoom)) {
    state.SkipWithError("dragonfly-reverb-vst is not installed");
    return;
  }
  std::array<std::vector<double>, 5> steps; // per stage, its own duration
  std::vector<double> total;
  std::vector<double> peer;
  bool moduleLeads = true;
  std::string error;
  for (auto _ : state) {
    Stages mine;
    Stages theirs;
    const bool ok = moduleLeads ? probe(module, mine, error) && probe(kDragonflyRoom, theirs, error)
                                : probe(kDragonflyRoom, theirs, error) && probe(module, mine, error);
    if (!ok) {
      state.SkipWithError(error.c_str());
      return;
    }
    moduleLeads = !moduleLeads;
    state.SetIterationTime(mine.total() * 1e-9);
    total.push_back(mine.total());
    peer.push_back(theirs.total());
    for (std::size_t k = 0; k < mine.at.size(); ++k)
      steps[k].push_back(mine.at[k] - (k == 0 ? 0.0 : mine.at[k - 1]));
  }
  state.counters["total_ms"] = medianMs(total);
  state.counters["dlopen_ms"] = medianMs(steps[0]);
  state.counters["entry_ms"] = medianMs(steps[1]);
  // The two setup calls are too short to report apart.
  std::vector<double> open(steps[2].size());
  for (std::size_t k = 0; k < open.size(); ++k)
    open[k] = steps[2][k] + steps[3][k];
  state.counters["open_ms"] = medianMs(open);
  state.counters["mains_ms"] = medianMs(steps[4]);
  state.counters["dragonfly_ms"] = medianMs(peer);
  double load[1] = {0.0};
  if (getloadavg(load, 1) == 1)
    state.counters["load1"] = load[0];
}

void Register(const std::string& name, const std::string& module) {
  benchmark::RegisterBenchmark(name.c_str(), [module](benchmark::State& state) { ModuleLoad(state, module); })
      ->Iterations(kRounds)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
}

// Registered before benchmark_main's main() runs.
const bool kRegistered = [] {
  const std::array<std::string, 3> modules = {SORRELGEQ_MODULE, DUNMERROW_MODULE, WRENFOLD_MODULE};
  const char* before = std::getenv("MODULE_LOAD_BEFORE");
  for (const std::string& module : modules) {
    const std::string name = std::filesystem::path(module).stem().string();
    Register("ModuleLoad/" + name, module);
    if (before != nullptr)
      Register("ModuleLoad/" + name + "/before",
               (std::filesystem::path(before) / std::filesystem::path(module).filename()).string());
  }
  return true;
}();

} // namespace
