// Two nrv modules in one process: each module carries its own copy of the
// framework (allocator, registries, module statics), so both run at once,
// neither sees the other's definitions, and unloading one leaves the other
// working. Run with the host's RTLD_LOCAL loading and with both modules
// first opened RTLD_GLOBAL, as some hosts do.
#include "NrvModuleCases.h"

#include "platform/vst2/host/Plugin.h"
#include "platform/vst2/host/RecordingHost.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using nrvmodules::ModuleCase;
using platform::vst2::host::PlanarBuffer;
using platform::vst2::host::Plugin;
using platform::vst2::host::RecordingHost;

constexpr int kBlock = 512;
constexpr int kBlocks = 16;

const ModuleCase& moduleCase(const char* label)
{
    for (const ModuleCase& m : nrvmodules::moduleCases())
        if (std::string(m.label) == label)
            return m;
    ADD_FAILURE() << "no module " << label;
    return nrvmodules::moduleCases().front();
}

std::unique_ptr<Plugin> load(const ModuleCase& m, RecordingHost& host)
{
    std::string error;
    auto plugin = Plugin::load(m.path, host, error);
    EXPECT_TRUE(plugin) << m.label << ": " << error;
    if (plugin) {
        plugin->setup(48000.0f, kBlock);
        plugin->resume(true);
    }
    return plugin;
}

/// Deterministic noise in [-0.5, 0.5), one block's worth at block b.
float noiseAt(int b, int i)
{
    unsigned x = unsigned(b * kBlock + i) * 2654435761u + 1u;
    x = x * 1664525u + 1013904223u;
    return float(double(x >> 8) / double(1u << 24) - 0.5);
}

/// One block of noise into every input; output channel 0 appended to out.
void runBlock(Plugin& p, int b, std::vector<float>& out)
{
    PlanarBuffer<float> in(p.numInputs(), kBlock), o(p.numOutputs(), kBlock);
    for (int c = 0; c < in.channels(); ++c)
        for (int i = 0; i < kBlock; ++i)
            in.channel(c)[std::size_t(i)] = noiseAt(b, i);
    p.process(in.data(), o.data(), kBlock);
    out.insert(out.end(), o.channel(0).begin(), o.channel(0).end());
}

/// What the module's own definition gives: identity, parameters, programs.
void expectItsOwnDefinition(Plugin& p, const ModuleCase& m)
{
    EXPECT_EQ(p.effectName(), m.name);
    EXPECT_EQ(p.uniqueId(), VstInt32(m.uniqueId));
    EXPECT_EQ(p.numInputs(), m.channels);
    EXPECT_EQ(p.numParams(), m.params);
    EXPECT_EQ(p.parameterName(m.unitParam), m.unitParamName);
    EXPECT_EQ(p.parameterLabel(m.unitParam), m.unit);
    EXPECT_EQ(p.numPrograms(), m.programs);
    EXPECT_EQ(p.programNameIndexed(m.program), m.programName);
}


bool mapped(const std::string& path)
{
    void* h = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (h)
        dlclose(h);
    return h != nullptr;
}

struct PairCase {
    const char* label;
    const char* kept;      ///< stays loaded throughout
    const char* unloaded;  ///< loaded beside it, then unloaded
    bool global;           ///< both opened RTLD_GLOBAL before the host loads them
};

std::ostream& operator<<(std::ostream& out, const PairCase& c) { return out << c.label; }

class NrvModuleIsolation : public ::testing::TestWithParam<PairCase> {
protected:
    void TearDown() override
    {
        for (void* h : globalHandles)
            if (h)
                dlclose(h);
    }
    void openGlobal(const ModuleCase& m)
    {
        void* h = dlopen(m.path.c_str(), RTLD_NOW | RTLD_GLOBAL);
        ASSERT_NE(h, nullptr) << dlerror();
        globalHandles.push_back(h);
    }
    void closeGlobal(std::size_t i)
    {
        dlclose(globalHandles[i]);
        globalHandles[i] = nullptr;
    }
    std::vector<void*> globalHandles;
};

TEST_P(NrvModuleIsolation, BothRunAtOnceAndUnloadingOneLeavesTheOther)
{
    const PairCase& pair = GetParam();
    const ModuleCase& kept = moduleCase(pair.kept);
    const ModuleCase& other = moduleCase(pair.unloaded);
    RecordingHost host;

    // The kept module alone: what its output is with nothing beside it.
    std::vector<float> reference;
    {
        auto alone = load(kept, host);
        ASSERT_TRUE(alone);
        for (int b = 0; b < kBlocks; ++b)
            runBlock(*alone, b, reference);
    }
    ASSERT_FALSE(mapped(kept.path)) << "unloading the last instance unloads the module";

    if (pair.global) {
        openGlobal(kept);
        openGlobal(other);
    }
    auto a = load(kept, host);
    auto b = load(other, host);
    ASSERT_TRUE(a && b);
    // Each answers from its own definition while both are loaded.
    expectItsOwnDefinition(*a, kept);
    expectItsOwnDefinition(*b, other);
    // One module's state chunk is not the other's: refused, nothing changed.
    const std::vector<uint8_t> chunkA = a->getChunk(false);
    ASSERT_FALSE(chunkA.empty());
    EXPECT_FALSE(b->setChunk(chunkA, false));
    expectItsOwnDefinition(*b, other);

    // Both process, block by block in turn; the kept one as it did alone.
    std::vector<float> outA, outB;
    for (int blk = 0; blk < kBlocks / 2; ++blk) {
        runBlock(*a, blk, outA);
        runBlock(*b, blk, outB);
    }
    for (float v : outB)
        ASSERT_TRUE(std::isfinite(v));

    // Unload the other module completely while the kept one is running.
    b.reset();
    if (pair.global)
        closeGlobal(1);
    EXPECT_FALSE(mapped(other.path)) << other.label << " is gone from the process";

    for (int blk = kBlocks / 2; blk < kBlocks; ++blk)
        runBlock(*a, blk, outA);
    ASSERT_EQ(outA.size(), reference.size());
    for (std::size_t i = 0; i < outA.size(); ++i)
        ASSERT_EQ(outA[i], reference[i]) << kept.label << " sample " << i;

    // Its allocator, registries and programs still serve it: a program
    // change, a chunk round trip and a second instance.
    const std::vector<uint8_t> bankChunk = a->getChunk(false);
    EXPECT_EQ(bankChunk, chunkA);
    a->setProgram(kept.program);
    EXPECT_EQ(a->programName(), kept.programName);
    EXPECT_NEAR(a->getParameter(kept.programParam), kept.programParamValue, 1e-5);
    const std::vector<uint8_t> programChunk = a->getChunk(true);
    a->setProgram(0);
    EXPECT_TRUE(a->setChunk(programChunk, true));
    EXPECT_NEAR(a->getParameter(kept.programParam), kept.programParamValue, 1e-5);
    auto a2 = load(kept, host);
    ASSERT_TRUE(a2);
    expectItsOwnDefinition(*a2, kept);

    // The other module starts afresh beside it and runs again.
    auto again = load(other, host);
    ASSERT_TRUE(again);
    expectItsOwnDefinition(*again, other);
    std::vector<float> outAgain;
    runBlock(*again, 0, outAgain);
    for (float v : outAgain)
        ASSERT_TRUE(std::isfinite(v));
    ASSERT_GE(outB.size(), outAgain.size());
    for (std::size_t i = 0; i < outAgain.size(); ++i)
        ASSERT_EQ(outAgain[i], outB[i]) << other.label << " reloaded, sample " << i;
}

INSTANTIATE_TEST_SUITE_P(Pairs, NrvModuleIsolation,
                         ::testing::Values(PairCase{"KeepSorrelGeq", "sorrelgeq", "Dunmerrow", false},
                                           PairCase{"KeepDunmerrow", "Dunmerrow", "sorrelgeq", false},
                                           PairCase{"KeepSorrelGeqGlobal", "sorrelgeq", "Dunmerrow", true},
                                           PairCase{"KeepDunmerrowGlobal", "Dunmerrow", "sorrelgeq", true}),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
