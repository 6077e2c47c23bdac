// Every module automated from its processing thread as hosts do during
// playback: for 10 000 blocks each block sets and reads host parameters and
// asks for the program before it is processed, every 250th selects a
// program (the last one the module's factory program). Those host calls
// neither allocate nor free nor lock; the blocks themselves make no heap
// call and never wait for a lock (a try-lock that finds the other side busy
// leaves the exchange for the next block; the try-locks are printed).
// Once the other side has had time, the host reads back what it set.
//
// The probe sees a module's calls of the C++ heap and of the mutex
// functions. The nrv modules keep their objects and buffers in their own
// framework allocator (lock-free size classes), which no outside probe
// sees: nrv_wrapper_realtime_tests counts those objects in process.
#include "NrvModuleCases.h"
#include "RealTimeProbe.h"

#include "platform/vst2/host/HostCallback.h"
#include "platform/vst2/host/Plugin.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using lmx::test::RealTimeCounts;
using lmx::test::RealTimeProbe;
using nrvmodules::ModuleCase;
using platform::vst2::host::PlanarBuffer;
using platform::vst2::host::Plugin;

constexpr int kBlocks = 10000;
constexpr int kFrames = 64;
constexpr int kAutomated = 4; ///< host parameters 1..4 move every block
constexpr int kProgramEvery = 250;

/// A host that answers without keeping anything (a recording host locks and allocates).
class QuietHost : public platform::vst2::host::HostHandler {
public:
    VstIntPtr onHostCall(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) override
    {
        return opcode == audioMasterVersion ? 2400 : 0;
    }
};

float automationValue(int block, int index) { return float((block * 7 + index * 13) % 101) / 100.0f; }

void add(RealTimeCounts& sum, const RealTimeCounts& c)
{
    sum.allocations += c.allocations;
    sum.frees += c.frees;
    sum.locks += c.locks;
    sum.tryLocks += c.tryLocks;
}

/// The n-th program of a cycle past the factory program: a program left
/// keeps the values it was left with, so that one is selected only last.
int otherProgram(const ModuleCase& m, int n)
{
    if (m.programs < 2)
        return 0;
    const int p = n % (m.programs - 1);
    return p < m.program ? p : p + 1;
}

class NrvModuleRealTime : public ::testing::TestWithParam<ModuleCase> {};

TEST_P(NrvModuleRealTime, AutomationFromTheProcessingThreadNeitherAllocatesNorLocks)
{
    const ModuleCase& m = GetParam();
    QuietHost host;
    std::string error;
    std::unique_ptr<Plugin> plugin = Plugin::load(m.path, host, error);
    ASSERT_TRUE(plugin) << error;
    plugin->setup(48000.0f, kFrames);
    plugin->resume(true);
    ASSERT_GT(plugin->numParams(), kAutomated);

    RealTimeCounts calls, blocks;
    std::thread audio([&] {
        PlanarBuffer<float> in(plugin->numInputs(), kFrames), out(plugin->numOutputs(), kFrames);
        for (int c = 0; c < in.channels(); ++c)
            for (int i = 0; i < kFrames; ++i)
                in.channel(c)[std::size_t(i)] = 0.25f * std::sin(0.05f * float(i + c));
        // Warm-up: buffers reach their size, the module learns its audio thread.
        for (int b = 0; b < 8; ++b)
            plugin->process(in.data(), out.data(), kFrames);
        RealTimeProbe probe;
        for (int b = 0; b < kBlocks; ++b) {
            probe.start();
            const bool last = b == kBlocks - 1;
            if (b % kProgramEvery == kProgramEvery - 1)
                plugin->setProgram(last ? m.program : otherProgram(m, b / kProgramEvery));
            float sum = 0.0f;
            for (int i = 1; i <= kAutomated; ++i) {
                // The last block leaves the factory program's value in place.
                if (!(last && i == m.programParam))
                    plugin->setParameter(i, automationValue(b, i));
                sum += plugin->getParameter(i);
            }
            sum += float(plugin->program());
            add(calls, probe.stop());
            EXPECT_GE(sum, 0.0f);
            probe.start();
            plugin->process(in.data(), out.data(), kFrames);
            add(blocks, probe.stop());
        }
    });
    audio.join();
    std::printf("%s, %d automated blocks: host calls %ld allocations, %ld frees, %ld locks, %ld try-locks; "
                "blocks %ld allocations, %ld frees, %ld locks, %ld try-locks\n",
                m.label, kBlocks, calls.allocations, calls.frees, calls.locks, calls.tryLocks, blocks.allocations,
                blocks.frees, blocks.locks, blocks.tryLocks);
    EXPECT_EQ(calls.allocations, 0);
    EXPECT_EQ(calls.frees, 0);
    EXPECT_EQ(calls.locks, 0);
    EXPECT_EQ(calls.tryLocks, 0);
    EXPECT_EQ(blocks.allocations, 0);
    EXPECT_EQ(blocks.frees, 0);
    EXPECT_EQ(blocks.locks, 0);

    // The host reads back the program it selected last and, once the other
    // side has taken it over, the value that program sets and the values it
    // set after it (a stepped parameter may round to its step). A module's
    // only program is its current state: selecting it changes no value.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    EXPECT_EQ(plugin->program(), m.program);
    for (int i = 1; i <= kAutomated; ++i) {
        const bool fromProgram = i == m.programParam;
        const float expected = !fromProgram     ? automationValue(kBlocks - 1, i)
                               : m.programs > 1 ? m.programParamValue
                                                : automationValue(kBlocks - 2, i);
        float got = plugin->getParameter(i);
        while (std::fabs(got - expected) > 1e-3f && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            got = plugin->getParameter(i);
        }
        EXPECT_NEAR(got, expected, 0.02f) << "parameter " << i;
    }
    plugin->suspend();
}

// The probe reaches into a module: writing its chunk makes heap or lock
// calls there that it counts.
TEST_P(NrvModuleRealTime, TheProbeSeesTheModulesCalls)
{
    const ModuleCase& m = GetParam();
    QuietHost host;
    std::string error;
    std::unique_ptr<Plugin> plugin = Plugin::load(m.path, host, error);
    ASSERT_TRUE(plugin) << error;
    RealTimeProbe probe;
    void* data = nullptr;
    probe.start();
    const VstIntPtr size = plugin->dispatch(effGetChunk, 0, 0, &data);
    const RealTimeCounts c = probe.stop();
    EXPECT_GT(size, 0);
    EXPECT_GT(c.allocations + c.locks + c.tryLocks, 0);
}

INSTANTIATE_TEST_SUITE_P(Modules, NrvModuleRealTime, ::testing::ValuesIn(nrvmodules::moduleCases()),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
