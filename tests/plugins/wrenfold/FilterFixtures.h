#pragma once

// Small fixtures for driving viriro filters through IFilter in tests.

#include "Wicker/Audio/DSP/CAudioStreams.h"
#include "Wicker/Audio/DSP/CFilterProperties.h"
#include "Wicker/Audio/DSP/CFilterPropertiesVariations.h"
#include "Wicker/Audio/DSP/IFilter.h"

#include <random>
#include <vector>

namespace WrenfoldTest {

using namespace Wicker::Audio::DSP;

/// channels x frames of borrowed buffers as input and output collections.
struct Channels {
  std::vector<std::vector<float>> in, out;
  std::vector<CAudioStream> inStreams, outStreams;
  CAudioStreams inputs, outputs;
  Channels(int channels, int frames)
      : in(channels, std::vector<float>(frames)), out(channels, std::vector<float>(frames)),
        inStreams(Make(in)), outStreams(Make(out)), inputs(channels, inStreams.data(), false),
        outputs(channels, outStreams.data(), false) {}
  static std::vector<CAudioStream> Make(std::vector<std::vector<float>>& b) {
    std::vector<CAudioStream> s;
    for (auto& c : b)
      s.emplace_back(c.data(), static_cast<int>(c.size()), 0, 1, false);
    return s;
  }
  /// A block over frames first .. first + count - 1.
  CProcessBlock Block(int first, int count, std::vector<CAudioStream>& inView, std::vector<CAudioStream>& outView,
                      CAudioStreams*& inList, CAudioStreams*& outList) {
    inView.clear();
    outView.clear();
    for (auto& c : in)
      inView.emplace_back(c.data() + first, count, 0, 1, false);
    for (auto& c : out)
      outView.emplace_back(c.data() + first, count, 0, 1, false);
    inList = new CAudioStreams(static_cast<int>(inView.size()), inView.data(), false);
    outList = new CAudioStreams(static_cast<int>(outView.size()), outView.data(), false);
    CProcessBlock b;
    b.Inputs = inList;
    b.Outputs = outList;
    b.Count = count;
    return b;
  }
  void Noise(unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    for (auto& c : in)
      for (float& x : c)
        x = d(rng);
  }
};

/// Processes frames first .. first + count - 1 of the channels as one block.
inline void RunBlock(IFilter& f, Channels& ch, int first, int count, const IConstFilterPropertiesVariations* v = nullptr) {
  std::vector<CAudioStream> iv, ov;
  CAudioStreams *il = nullptr, *ol = nullptr;
  CProcessBlock b = ch.Block(first, count, iv, ov, il, ol);
  b.Variations = v;
  f.Process(&b);
  delete il;
  delete ol;
}

/// Properties holding the filter's defaults with the given overrides, all
/// flagged changed.
inline void SetValues(IFilter& f, std::initializer_list<std::pair<int, double>> overrides) {
  CFilterProperties p;
  p.InitFromFilter(f);
  for (const auto& [i, v] : overrides)
    p.SetParamValue(i, v);
  f.SetInputValues(p);
}

inline CFilterSetup Defaults() {
  CFilterSetup s;
  s.ApplyDefaults = true;
  return s;
}

} // namespace WrenfoldTest
