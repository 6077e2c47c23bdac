/*
 * Runs the reverb's core in process and records its output under a series of solo settings. One
 * core serves the whole series: it is fed the same block of noise throughout, warmed up, then
 * given each phase's solo values in turn, so processing state and settings carry over from one
 * phase to the next. A failed step is recorded as a test failure and cuts the result short.
 */
#include "DunmerrowSoloedOutput.h"

#include "Audio/Modules/CDenormNoiseGen.h"
#include "Audio/Params/CAudioParam.h"
#include "Audio/Params/CAudioParamChange.h"
#include "Audio/Params/CAudioParamCollector.h"
#include "Audio/Params/CAudioParamInfo.h"
#include "Plugin/CAudioWrapper.h"
#include "DunmerrowCreators.h"
#include "DunmerrowResources.h"
#include "NrvQuietCore.h"
#include "Plugin/AudioCreatorTable.h"
#include "Plugin/ModuleStart.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace dunmerrowtest {
namespace {

using lmx::test::QuietCore;
using lmx::test::takeMessage;

/// Starts the module's core in process with the reverb's own creator table
/// (its editor's window rows aside); false with nothing started.
bool attachReverb()
{
    std::uint32_t count = 0;
    const nrv::CCreatorTableEntry* own = nrv::dunmerrowCreatorRows(count);
    // Both statics are built on the first call and reused by later ones. The table comes first
    // because the identity takes its entries.
    static nrv::CCreatorTable table(own, count);
    static nrv::CProductIdentity identity{"Norvane",       "Dunmerrow",           "VST2", "Audio Plug-Ins", true,
                                          table.entries(), dunmerrow::resources()};
    nrv::prepareModuleUnload();
    dunmerrow::registerDataResources();
    return nrv::attachModule(identity);
}

/// Element 0 of group g of a real parameter, as a user's edit sets it.
bool setGroupReal(nrv::CAudioWrapper& core, const char* name, std::int32_t g, double value)
{
    if (lmx::test::setGroupReals(core, name, g, {value}))
        return true;
    ADD_FAILURE() << name << " is not found or not set";
    return false;
}

} // namespace

// Returns one entry per completed phase, indexed by phase, channel and frame. It is empty if the
// core fails to start, and shorter than phases if a value cannot be set, so check its size before
// indexing.
std::vector<std::vector<std::vector<double>>> soloedOutputs(const std::vector<std::vector<double>>& phases)
{
    constexpr int kChannels = 2;
    constexpr int kBlock = 1024;
    std::vector<std::vector<std::vector<double>>> out;
    if (!attachReverb()) {
        ADD_FAILURE() << "the reverb's core does not start in process";
        return out;
    }
    {
        // Every module takes its noise seed from this counter as it starts.
        nrv::g_denormNoiseSeed.store(0x5eed, std::memory_order_relaxed);
        // The inner braces destroy the core before detachModule() runs.
        QuietCore core;
        const std::string error = takeMessage(core.init());
        EXPECT_EQ(error, "");
        if (error.empty()) {
            core.finishInit();
            core.setSampleRate(48000.0);
            core.setInputFormat(kChannels, true, false, 0, false, false);
            core.setOutputFormat(kChannels, true, false);
            core.resume();
            core.reserveBuffers(kBlock);
            std::vector<std::vector<double>> in(kChannels, std::vector<double>(kBlock, 0.0));
            std::vector<std::vector<double>> result(kChannels, std::vector<double>(kBlock, 0.0));
            unsigned x = 12345u;
            for (std::vector<double>& channel : in)
                for (double& v : channel) {
                    x = x * 1664525u + 1013904223u;
                    // The top 24 bits of x give a value from -0.5 up to but not including 0.5; the
                    // first x is 87628868, which gives 342300 / 16777216 - 0.5, about -0.48.
                    v = double(x >> 8) / double(1u << 24) - 0.5;
                }
            void* ins[kChannels];
            void* outs[kChannels];
            for (int c = 0; c < kChannels; ++c) {
                ins[c] = in[std::size_t(c)].data();
                outs[c] = result[std::size_t(c)].data();
            }
            for (int i = 0; i < 40; ++i) {
                core.process(ins, outs, kBlock);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            bool set = true;
            for (const std::vector<double>& solo : phases) {
                // Groups past the end of solo keep the value an earlier phase gave them.
                for (std::size_t g = 0; g < solo.size() && set; ++g)
                    set = setGroupReal(core, "plugin.modMain.io-params.channel-group-solo", std::int32_t(g), solo[g]);
                if (!set)
                    break;
                // Eight blocks are 8192 frames, about 171 ms at 48 kHz; each overwrites result, so
                // only the last is kept.
                for (int i = 0; i < 8; ++i)
                    core.process(ins, outs, kBlock);
                out.push_back(result);
            }
            EXPECT_TRUE(set);
            core.suspend();
        }
    }
    nrv::detachModule();
    return out;
}

} // namespace dunmerrowtest
