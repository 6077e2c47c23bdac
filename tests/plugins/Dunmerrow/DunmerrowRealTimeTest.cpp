// The reverb's VST2 adapter in process, 200 of its host parameters changed
// at random between the blocks of its audio thread (pre-delay and space
// among them, which lengthen its delay lines): the thread allocates nothing,
// neither from the heap nor from the framework's allocator, at any block size.
#include "DunmerrowCreators.h"
#include "DunmerrowResources.h"
#include "NrvAudioThreadChurn.h"
#include "Plugin/AudioCreatorTable.h"
#include "Plugin/ModuleStart.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

/// Starts the module's core in process with the reverb's own creator table.
bool attachReverb()
{
    std::uint32_t count = 0;
    const nrv::CCreatorTableEntry* own = nrv::dunmerrowCreatorRows(count);
    static nrv::CCreatorTable table(own, count);
    static nrv::CProductIdentity identity{"Norvane",       "Dunmerrow",           "VST2", "Audio Plug-Ins", true,
                                          table.entries(), dunmerrow::resources()};
    nrv::prepareModuleUnload();
    dunmerrow::registerDataResources();
    return nrv::attachModule(identity);
}

struct Case {
    int frames;
    unsigned seed;
    bool shorter; ///< blocks of 1 to frames
};

class DunmerrowRealTime : public ::testing::TestWithParam<Case> {};

TEST_P(DunmerrowRealTime, RandomParameterChangesAllocateNothingOnTheAudioThread)
{
    const Case c = GetParam();
    ASSERT_TRUE(attachReverb());
    auto* plug = new CAudioWrapperVST(&lmx::test::quietVstHost);
    ASSERT_EQ(plug->init(), nullptr);
    plug->AudioEffect::setSampleRate(48000.0f);
    plug->setBlockSize(c.frames);
    plug->CAudioWrapperVST::resume();
    const lmx::test::ChurnCounts counts = lmx::test::churnParameters(*plug, 200, c.frames, c.seed, c.shorter);
    std::printf("%d-frame blocks%s, 200 changes: %ld heap and %ld framework allocations, %ld locks\n", c.frames,
                c.shorter ? " or shorter" : "", counts.heapAllocations, counts.frameworkAllocations, counts.locks);
    EXPECT_EQ(counts.heapAllocations, 0);
    EXPECT_EQ(counts.frameworkAllocations, 0);
    plug->CAudioWrapperVST::suspend();
    delete plug;
    nrv::detachModule();
}

INSTANTIATE_TEST_SUITE_P(BlockSizes, DunmerrowRealTime,
                         ::testing::Values(Case{512, 1u, false}, Case{64, 2u, false}, Case{1000, 3u, false},
                                           Case{512, 4u, true}),
                         [](const auto& info) {
                             return std::to_string(info.param.frames) +
                                    (info.param.shorter ? "FramesOrFewer" : "Frames");
                         });

} // namespace
