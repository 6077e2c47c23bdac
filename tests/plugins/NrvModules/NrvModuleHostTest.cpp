// What every plug-in module owes any VST2 host, as rows of the module table:
// its identity, only its entry points exported, 100 load cycles, finite
// output at any rate and block size, and a state chunk another instance
// takes and gives back byte for byte while a cut-off one changes nothing.
// What is a module's own (its parameters, programs, chunk layout, sound)
// stays in its host test.
#include "NrvModuleCases.h"
#include "ExportedSymbols.h"

#include "platform/vst2/host/Plugin.h"
#include "platform/vst2/host/RecordingHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using nrvmodules::ModuleCase;
using platform::vst2::host::PlanarBuffer;
using platform::vst2::host::Plugin;
using platform::vst2::host::RecordingHost;

class NrvModuleHost : public ::testing::TestWithParam<ModuleCase> {
protected:
    std::unique_ptr<Plugin> load(RecordingHost& host)
    {
        std::string error;
        std::unique_ptr<Plugin> plugin = Plugin::load(GetParam().path, host, error);
        EXPECT_TRUE(plugin) << error;
        return plugin;
    }
};

/// Noise of about -12 dBFS on every input, the same for every module.
void fill(PlanarBuffer<float>& in, unsigned seed)
{
    unsigned state = seed * 2654435761u + 1u;
    for (int c = 0; c < in.channels(); ++c)
        for (float& x : in.channel(c)) {
            state = state * 1664525u + 1013904223u;
            x = float(int(state >> 8) % 65536 - 32768) / 131072.0f;
        }
}

/// Runs one block of noise through every channel; false when any output is not finite.
bool finiteBlock(Plugin& plugin, int frames, unsigned seed)
{
    PlanarBuffer<float> in(plugin.numInputs(), frames), out(plugin.numOutputs(), frames);
    fill(in, seed);
    plugin.process(in.data(), out.data(), frames);
    for (int c = 0; c < out.channels(); ++c)
        for (float x : out.channel(c))
            if (!std::isfinite(x))
                return false;
    return true;
}

TEST_P(NrvModuleHost, LoadsWithItsIdentity)
{
    const ModuleCase& m = GetParam();
    RecordingHost host;
    auto plugin = load(host);
    ASSERT_TRUE(plugin);
    EXPECT_EQ(plugin->effectName(), m.name);
    EXPECT_EQ(plugin->vendorString(), m.vendor);
    EXPECT_EQ(std::uint32_t(plugin->uniqueId()), m.uniqueId);
    EXPECT_EQ(plugin->numInputs(), m.channels);
    EXPECT_EQ(plugin->numOutputs(), m.channels);
    EXPECT_EQ(plugin->numParams(), m.params);
    EXPECT_EQ(plugin->numPrograms(), m.programs);
}

TEST_P(NrvModuleHost, ExportsOnlyItsEntryPoints)
{
    const ModuleCase& m = GetParam();
    std::set<std::string> others;
    int registrationFlags = 0;
    for (const std::string& s : lmx::test::exportedSymbols(m.path)) {
        // wrenfold's load-time registrations export one flag each.
        if (s.rfind("_ZN6Wicker7Runtime14TStaticFactory", 0) == 0 && s.ends_with("E10registeredE"))
            ++registrationFlags;
        else
            others.insert(s);
    }
    EXPECT_EQ(others, m.exports);
    EXPECT_GE(registrationFlags, m.minRegistrationFlags);
    if (m.minRegistrationFlags == 0) {
        EXPECT_EQ(registrationFlags, 0);
    }
}

TEST_P(NrvModuleHost, HundredLoadUnloadCyclesLeaveNothingBehind)
{
    // Under ASan the leak check at exit covers every cycle's start-up,
    // instance and teardown; each cycle runs audio and takes a chunk.
    for (int cycle = 0; cycle < 100; ++cycle) {
        RecordingHost host;
        auto plugin = load(host);
        ASSERT_TRUE(plugin) << cycle;
        plugin->setup(44100.0f, 64);
        plugin->resume();
        EXPECT_TRUE(finiteBlock(*plugin, 64, unsigned(cycle))) << cycle;
        EXPECT_FALSE(plugin->getChunk(true).empty()) << cycle;
    }
}

TEST_P(NrvModuleHost, AnyRateAndBlockSizeGivesFiniteOutput)
{
    const float rates[] = {8000.0f, 22050.0f, 44100.0f, 48000.0f, 96000.0f, 192000.0f, 384000.0f};
    const int blocks[] = {1, 7, 64, 511, 513, 4096, 8192};
    RecordingHost host;
    auto plugin = load(host);
    ASSERT_TRUE(plugin);
    for (float rate : rates) {
        plugin->suspend();
        plugin->setup(rate, 8192);
        plugin->resume();
        for (int block : blocks)
            EXPECT_TRUE(finiteBlock(*plugin, block, unsigned(block))) << rate << " Hz, " << block;
    }
    // Rates no device has, and NaN: the output stays finite.
    for (float rate : {0.0f, -44100.0f, 1e9f, std::numeric_limits<float>::quiet_NaN()}) {
        plugin->suspend();
        plugin->setup(rate, 512);
        plugin->resume();
        EXPECT_TRUE(finiteBlock(*plugin, 512, 3)) << rate;
    }
}

TEST_P(NrvModuleHost, AnotherInstanceTakesTheChunkAndACutOffOneChangesNothing)
{
    const ModuleCase& m = GetParam();
    RecordingHost host;
    auto plugin = load(host);
    ASSERT_TRUE(plugin);
    plugin->setProgram(m.program);
    plugin->setParameter(m.unitParam, 0.7f);
    for (bool preset : {true, false}) {
        const std::vector<std::uint8_t> chunk = plugin->getChunk(preset);
        ASSERT_GT(chunk.size(), 32u) << preset;
        RecordingHost otherHost;
        auto other = load(otherHost);
        ASSERT_TRUE(other);
        ASSERT_TRUE(other->setChunk(chunk, preset)) << preset;
        EXPECT_EQ(other->getChunk(preset), chunk) << preset;
        if (preset) { // a bank restores the programs; which one is current is the module's choice
            EXPECT_NEAR(other->getParameter(m.unitParam), plugin->getParameter(m.unitParam), 1e-6);
        }

        // Half a chunk, whatever the answer, leaves the state as it was.
        const std::vector<std::uint8_t> before = other->getChunk(preset);
        other->setChunk(std::vector<std::uint8_t>(chunk.begin(), chunk.begin() + chunk.size() / 2), preset);
        EXPECT_EQ(other->getChunk(preset), before) << preset;
    }
}

INSTANTIATE_TEST_SUITE_P(Modules, NrvModuleHost, ::testing::ValuesIn(nrvmodules::moduleCases()),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
