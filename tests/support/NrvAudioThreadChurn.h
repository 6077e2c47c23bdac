#pragma once
// An nrv module's VST2 adapter in process, its host parameters changed at
// random between the blocks of its audio thread, with what that thread
// allocates counted: the heap (RealTimeProbe) and the framework allocator
// (NrvMemProbe). Header only: the including program links nrv_vst, the two
// probes and the module's core.
#include "Plugin/CAudioWrapperVST.h"
#include "NrvMemProbe.h"
#include "RealTimeProbe.h"

#include <cmath>
#include <thread>
#include <vector>

namespace lmx::test {

struct ChurnCounts {
  long heapAllocations = 0;
  long frameworkAllocations = 0;
  long locks = 0;
};

/// A host that answers without keeping anything (a recording host allocates).
inline VstIntPtr quietVstHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
  return opcode == audioMasterVersion ? 2400 : 0;
}

/// On a thread of its own: 16 warm-up blocks of a sine (buffers reach their
/// size, the adapter learns its audio thread), then `changes` times one host
/// parameter (any, from seed) set to a random value and one block of frames
/// processed (with shorter, of 1 to frames, as a host that splits its blocks
/// at its automation points), both counted. The adapter is resumed with
/// frames as its block size.
inline ChurnCounts churnParameters(CAudioWrapperVST& plug, int changes, int frames, unsigned seed,
                                   bool shorter = false) {
  ChurnCounts counts;
  std::thread audio([&] {
    const int inputs = plug.getAeffect()->numInputs;
    const int outputs = plug.getAeffect()->numOutputs;
    std::vector<std::vector<float>> in(std::size_t(inputs), std::vector<float>(std::size_t{0}));
    std::vector<std::vector<float>> out(std::size_t(outputs), std::vector<float>(std::size_t{0}));
    std::vector<float*> ip, op;
    for (auto& c : in) {
      c.resize(std::size_t(frames));
      for (int i = 0; i < frames; ++i)
        c[std::size_t(i)] = 0.25f * std::sin(0.05f * float(i));
      ip.push_back(c.data());
    }
    for (auto& c : out) {
      c.resize(std::size_t(frames));
      op.push_back(c.data());
    }
    for (int b = 0; b < 16; ++b)
      plug.processReplacing(ip.data(), op.data(), frames);
    const int params = plug.getAeffect()->numParams;
    unsigned x = seed;
    RealTimeProbe heap;
    NrvMemProbe framework;
    for (int k = 0; k < changes; ++k) {
      x = x * 1664525u + 1013904223u;
      const int index = int((x >> 8) % unsigned(params));
      x = x * 1664525u + 1013904223u;
      const float value = float(x >> 8) / float(1u << 24);
      x = x * 1664525u + 1013904223u;
      const int length = shorter ? 1 + int((x >> 8) % unsigned(frames)) : frames;
      heap.start();
      framework.start();
      plug.setParameter(index, value);
      plug.processReplacing(ip.data(), op.data(), length);
      counts.frameworkAllocations += framework.stop();
      const RealTimeCounts c = heap.stop();
      counts.heapAllocations += c.allocations;
      counts.locks += c.locks;
    }
  });
  audio.join();
  return counts;
}

} // namespace lmx::test
