// The reverb's VST2 adapter in process, 200 of its host parameters changed
// at random between the blocks of its audio thread (pre-delay and space
// among them, which lengthen its delay lines): the thread allocates nothing,
// neither from the heap nor from the framework's allocator, at any block size.
#include "DunmerrowCreators.h"
#include "DunmerrowResources.h"
#include "LibcAllocProbe.h"
#include "NrvAudioThreadChurn.h"
#include "Plugin/AudioCreatorTable.h"
#include "Plugin/ModuleStart.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>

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

// 200 program changes from the host's own thread (each program brings its
// reverb mode, most of them another operator count), each followed by four
// blocks on the audio thread: those blocks allocate nothing, counted by the
// heap probe (operator new), the framework allocator's probe (nrv::memAlloc)
// and the C library's (malloc and its kin, called by any of the module's code).
TEST(DunmerrowRealTimePrograms, ProgramChangesAllocateNothingOnTheAudioThread)
{
    ASSERT_TRUE(attachReverb());
    auto* plug = new CAudioWrapperVST(&lmx::test::quietVstHost);
    ASSERT_EQ(plug->init(), nullptr);
    constexpr int kFrames = 512;
    plug->AudioEffect::setSampleRate(48000.0f);
    plug->setBlockSize(kFrames);
    plug->CAudioWrapperVST::resume();
    const int programs = plug->getAeffect()->numPrograms;
    ASSERT_GT(programs, 1);

    std::atomic<int> turn{0}; // even: the host's, odd: the audio thread's
    long heap = 0, framework = 0, libc = 0;
    constexpr int kChanges = 200;
    std::thread audio([&] {
        std::vector<std::vector<float>> in(2, std::vector<float>(kFrames)), out(2, std::vector<float>(kFrames));
        for (int i = 0; i < kFrames; ++i)
            in[0][std::size_t(i)] = in[1][std::size_t(i)] = 0.25f * std::sin(0.05f * float(i));
        float* ip[2] = {in[0].data(), in[1].data()};
        float* op[2] = {out[0].data(), out[1].data()};
        for (int b = 0; b < 16; ++b)
            plug->processReplacing(ip, op, kFrames);
        turn.store(2);
        for (int k = 0; k < kChanges; ++k) {
            while (turn.load() != 2 * k + 3)
                std::this_thread::yield();
            lmx::test::RealTimeProbe heapProbe;
            lmx::test::NrvMemProbe frameworkProbe;
            lmx::test::LibcAllocProbe libcProbe;
            heapProbe.start();
            frameworkProbe.start();
            libcProbe.start();
            for (int b = 0; b < 4; ++b)
                plug->processReplacing(ip, op, kFrames);
            libc += libcProbe.stop();
            framework += frameworkProbe.stop();
            heap += heapProbe.stop().allocations;
            turn.store(2 * k + 4);
        }
    });
    unsigned x = 7u;
    for (int k = 0; k < kChanges; ++k) {
        while (turn.load() != 2 * k + 2)
            std::this_thread::yield();
        x = x * 1664525u + 1013904223u;
        plug->setProgram(VstInt32((x >> 8) % unsigned(programs)));
        turn.store(2 * k + 3);
    }
    audio.join();
    std::printf("200 program changes, 4 blocks after each: %ld heap, %ld framework, %ld C library allocations\n", heap,
                framework, libc);
    EXPECT_EQ(heap, 0);
    EXPECT_EQ(framework, 0);
    EXPECT_EQ(libc, 0);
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
