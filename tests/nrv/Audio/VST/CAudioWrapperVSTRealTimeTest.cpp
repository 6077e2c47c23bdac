// The equalizer's definition in the VST2 adapter, automated from its
// processing thread as hosts do during playback: for 10 000 blocks every
// block sets and reads host parameters and the program, every thousandth
// selects a program. Those host calls neither allocate nor lock nor wait,
// and the blocks make no heap call (the applied changes go back to the
// other side to be freed; a program's text items are exchanged, not
// copied) and never wait for the exchange lock the hand-over thread takes.
// Once the hand-over thread has run, the parameter model, the program, the
// audio side and the host's reads agree.
#include "Audio/Interface/CAudioExtParam.h"
#include "Audio/Interface/CAudioExtParamList.h"
#include "Audio/Params/CAudioParam.h"
#include "Audio/Params/CAudioParamRegistry.h"
#include "Audio/VST/CAudioWrapperVST.h"
#include "NrvAudioThreadChurn.h"
#include "RealTimeProbe.h"
#include "WrapperFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace {

/// A host that answers without keeping anything (a recording host allocates).
VstIntPtr quietHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

constexpr int kBlocks = 10000;
constexpr int kFrames = 64;

float automationValue(int block, int index)
{
    return float((block * 7 + index * 13) % 101) / 100.0f;
}

} // namespace

TEST(CAudioWrapperVSTRealTime, AutomationOnTheAudioThreadNeitherAllocatesNorWaits)
{
    wrappertest::startModule();
    auto* plug = new CAudioWrapperVST(&quietHost);
    ASSERT_EQ(plug->init(), nullptr);
    plug->AudioEffect::setSampleRate(48000.0f);
    plug->setBlockSize(kFrames);
    plug->CAudioWrapperVST::resume();
    const int params = plug->getAeffect()->numParams;
    const int programs = plug->getAeffect()->numPrograms;
    ASSERT_GT(params, 4);
    ASSERT_GT(programs, 1);

    lmx::test::RealTimeCounts calls, blocks;
    int lastProgram = -1;
    std::thread audio([&] {
        const int inputs = plug->getAeffect()->numInputs;
        const int outputs = plug->getAeffect()->numOutputs;
        std::vector<std::vector<float>> in(std::size_t(inputs), std::vector<float>(std::size_t(kFrames), 0.25f));
        std::vector<std::vector<float>> out(std::size_t(outputs), std::vector<float>(std::size_t{kFrames}));
        std::vector<float*> ipv, opv;
        for (auto& c : in)
            ipv.push_back(c.data());
        for (auto& c : out)
            opv.push_back(c.data());
        float** ip = ipv.data();
        float** op = opv.data();
        // Warm-up: buffers reach their size, the adapter learns its audio thread.
        for (int b = 0; b < 8; ++b)
            plug->processReplacing(ip, op, kFrames);
        lmx::test::RealTimeProbe probe;
        for (int b = 0; b < kBlocks; ++b) {
            probe.start();
            if (b % 1000 == 500) {
                lastProgram = (b / 1000) % programs;
                plug->setProgram(lastProgram);
            }
            float sum = 0.0f;
            for (int i = 1; i <= 4; ++i) {
                plug->setParameter(i, automationValue(b, i));
                sum += plug->getParameter(i);
            }
            sum += float(plug->getProgram());
            const lmx::test::RealTimeCounts c = probe.stop();
            calls.allocations += c.allocations;
            calls.frees += c.frees;
            calls.locks += c.locks;
            calls.tryLocks += c.tryLocks;
            EXPECT_GE(sum, 0.0f);
            probe.start();
            plug->processReplacing(ip, op, kFrames);
            const lmx::test::RealTimeCounts p = probe.stop();
            blocks.allocations += p.allocations;
            blocks.frees += p.frees;
            blocks.locks += p.locks;
            blocks.tryLocks += p.tryLocks;
        }
    });
    audio.join();
    std::printf("host calls on the audio thread over %d blocks: %ld allocations, %ld frees, %ld locks, "
                "%ld try-locks\n",
                kBlocks, calls.allocations, calls.frees, calls.locks, calls.tryLocks);
    std::printf("automated blocks: %ld allocations, %ld frees, %ld locks, %ld try-locks\n", blocks.allocations,
                blocks.frees, blocks.locks, blocks.tryLocks);
    EXPECT_EQ(calls.allocations, 0);
    EXPECT_EQ(calls.frees, 0);
    EXPECT_EQ(calls.locks, 0);
    EXPECT_EQ(calls.tryLocks, 0);
    EXPECT_EQ(blocks.allocations, 0);
    EXPECT_EQ(blocks.frees, 0);
    EXPECT_EQ(blocks.locks, 0);

    // The other side has everything: the model, the program, the audio side.
    ASSERT_TRUE(plug->flushHostChanges(10.0));
    EXPECT_EQ(plug->getProgram(), lastProgram);
    EXPECT_EQ(plug->registry()->getCurrentProgram(), lastProgram);
    for (int i = 1; i <= 4; ++i) {
        nrv::CAudioExtParam* p = plug->extParams()->at(i);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(float(p->getNormalizedValue()), automationValue(kBlocks - 1, i)) << i;
        EXPECT_EQ(plug->getParameter(i), automationValue(kBlocks - 1, i)) << i;
        nrv::CAudioParam* param = p->getParam();
        const double current = param->currentValues().getValue(p->getGroup(), p->getElementIndex(), -1.0);
        EXPECT_EQ(param->audioValues().getValue(p->getGroup(), p->getElementIndex(), -2.0), current) << i;
    }
    plug->CAudioWrapperVST::suspend();
    delete plug;
}

// 200 host parameters changed at random between the blocks of the audio
// thread (band gains, the output gain, the bypass): the thread allocates
// nothing, neither from the heap nor from the framework's allocator, whether
// the equalizer's filter is designed on the build thread or in the block.
TEST(CAudioWrapperVSTRealTime, RandomParameterChangesAllocateNothingOnTheAudioThread)
{
    struct Case {
        int frames;
        unsigned seed;
        bool shorter;
    };
    for (const Case c : {Case{512, 1u, false}, Case{64, 2u, false}, Case{1000, 3u, false}, Case{512, 4u, true}}) {
        SCOPED_TRACE(c.frames);
        wrappertest::startModule();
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
    }
}

// The probe sees what it should (the replacements are in effect).
TEST(CAudioWrapperVSTRealTime, TheProbeCountsHeapAndLockCalls)
{
    lmx::test::RealTimeProbe probe;
    std::mutex m;
    probe.start();
    void* block = ::operator new(16);
    ::operator delete(block);
    m.lock();
    m.unlock();
    const bool took = m.try_lock();
    if (took)
        m.unlock();
    const lmx::test::RealTimeCounts c = probe.stop();
    EXPECT_EQ(c.allocations, 1);
    EXPECT_EQ(c.frees, 1);
    EXPECT_EQ(c.locks, 1);
    EXPECT_EQ(c.tryLocks, 1);
}
