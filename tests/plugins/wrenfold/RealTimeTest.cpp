// The audio path allocates nothing: the stereo viriro processes blocks, with
// and without parameter movement, and silent blocks, without a heap call.

#include "CStereoViriro.h"

#include "FilterFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> gAllocations{0};
}

// A counting replacement of the global allocation functions. GCC takes the
// malloc/free pairing inside replacement operators for a mismatch; it is
// the intended pairing here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpragmas"
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size))
    return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

using namespace WrenfoldTest;

TEST(RealTime, StereoViriroBlocksAllocateNothing) {
  PluginsFilters::CStereoViriro f;
  const CFilterSetup s = Defaults();
  f.Init(48000, &s);
  Channels ch(2, 512);
  ch.Noise(1);
  CFilterPropertiesVariations v;
  v.Init(f, 2);
  v.GetStartPropertiesForWriting().InitFromFilter(f);
  v.GetEndPropertiesForWriting().InitFromFilter(f);
  v.GetEndPropertiesForWriting().SetParamValue(5, 3.0);
  v.SetLinearParamsRamp(512);
  std::vector<CAudioStream> iv, ov;
  CAudioStreams *il = nullptr, *ol = nullptr;
  CProcessBlock b = ch.Block(0, 512, iv, ov, il, ol);
  CProcessBlock moving = b;
  moving.Variations = &v;
  CProcessBlock silent = b;
  silent.Inputs = nullptr;
  f.Process(&moving); // the first block with movement sizes the scratch copy
  const long before = gAllocations.load();
  for (int i = 0; i < 20; ++i) {
    f.Process(&b);
    f.Process(&moving);
    f.ProcessWithoutInput(&silent);
  }
  EXPECT_EQ(gAllocations.load() - before, 0);
  const long counted = gAllocations.load();
  // The counter itself works. A direct call of the allocation function, not a
  // new-expression: an optimizer may drop a new/delete pair, never a call.
  void* volatile probe = ::operator new(sizeof(int));
  ::operator delete(probe);
  EXPECT_EQ(gAllocations.load(), counted + 1);
  delete il;
  delete ol;
}
