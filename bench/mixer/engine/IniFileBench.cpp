// The INI store with one large section, as a device state holds for a
// plug-in with many parameters: writing n keys, loading the saved text, and
// reading the n keys back (n = 100 … 10 000). Each should grow with n, not n².
#include "IniFile.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace lanternmix;

namespace {

std::vector<std::string> Keys(int N) {
  std::vector<std::string> K;
  for (int i = 0; i < N; ++i)
    K.push_back("VST 0 - Param " + std::to_string(i));
  return K;
}

std::string SavedText(const std::vector<std::string>& K) {
  TIniFile F;
  for (std::size_t i = 0; i < K.size(); ++i)
    F.WriteFloat("Input: DS x", K[i], 0.5 + static_cast<double>(i));
  return F.ToText();
}

void BM_IniWriteKeys(benchmark::State& State) {
  const std::vector<std::string> K = Keys(static_cast<int>(State.range(0)));
  for (auto _ : State) {
    TIniFile F;
    for (const std::string& Key : K)
      F.WriteFloat("Input: DS x", Key, 0.25);
    benchmark::DoNotOptimize(F);
  }
  State.SetItemsProcessed(State.iterations() * State.range(0));
}

void BM_IniLoadText(benchmark::State& State) {
  const std::string Text = SavedText(Keys(static_cast<int>(State.range(0))));
  for (auto _ : State) {
    TIniFile F;
    F.LoadFromText(Text);
    benchmark::DoNotOptimize(F);
  }
  State.SetItemsProcessed(State.iterations() * State.range(0));
}

void BM_IniReadKeys(benchmark::State& State) {
  const std::vector<std::string> K = Keys(static_cast<int>(State.range(0)));
  TIniFile F;
  F.LoadFromText(SavedText(K));
  for (auto _ : State) {
    double Sum = 0.0;
    // Upper case: the lookups go through the case-blind comparison.
    for (const std::string& Key : K)
      Sum += F.ReadFloat("INPUT: DS X", Key, 0.0);
    benchmark::DoNotOptimize(Sum);
  }
  State.SetItemsProcessed(State.iterations() * State.range(0));
}

} // namespace

BENCHMARK(BM_IniWriteKeys)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IniLoadText)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IniReadKeys)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMicrosecond);
