// The audio path allocates nothing: the stereo viriro processes blocks, with
// and without parameter movement, and silent blocks, without a heap call.

#include "CStereoViriro.h"

#include "FilterFixtures.h"

#include "RealTimeProbe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>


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
  lmx::test::RealTimeProbe probe;
  probe.start();
  for (int i = 0; i < 20; ++i) {
    f.Process(&b);
    f.Process(&moving);
    f.ProcessWithoutInput(&silent);
  }
  EXPECT_EQ(probe.stop().allocations, 0);
  probe.start();
  // The counter itself works. A direct call of the allocation function, not a
  // new-expression: an optimizer may drop a new/delete pair, never a call.
  void* volatile block = ::operator new(sizeof(int));
  ::operator delete(block);
  EXPECT_EQ(probe.stop().allocations, 1);
  delete il;
  delete ol;
}
