/*
 * Runs the equalizer's core inside the test process, without a host, by attaching a module
 * identity and driving the core through parameter edits. Both entry points keep one bracket:
 * attach, build the core in an inner scope, initialize it, edit its parameters, take the result,
 * destroy the core, and only then detach the module. One ends by serializing the core's state, the
 * other by pulling audio blocks through it. Failures are recorded as test failures rather than
 * thrown, and the caller still receives a vector.
 */
#include "SorrelGeqRoutedState.h"

#include "Audio/Filters/CAudioFilterFIRSplineGen.h"
#include "Audio/Filters/CAudioParamFilterBypassMS.h"
#include "Audio/Filters/CAudioParamFilterMB.h"
#include "Audio/Modules/CModMSCoderDef.h"
#include "Audio/Modules/CModRouterDef.h"
#include "Audio/Params/CAudioParam.h"
#include "Audio/Params/CAudioParamChange.h"
#include "Audio/Params/CAudioParamCollector.h"
#include "Audio/Params/CAudioParamInfo.h"
#include "Audio/Processes/CModFilterFIRDef.h"
#include "Plugin/CAudioWrapper.h"
#include "Core/CClassRecord.h"
#include "Graphics/NrvGraphicsResources.h"
#include "Plugin/AudioCreatorTable.h"
#include "Plugin/ModuleStart.h"
#include "NrvQuietCore.h"
#include "SorrelGeqResources.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace sorrelgeqtest {
namespace {

using lmx::test::QuietCore;
using lmx::test::setGroupReals;
using lmx::test::takeMessage;

/// Elements 0..n-1 of a real parameter's first group, as a user's edit sets them.
bool setReals(nrv::CAudioWrapper& core, const char* name, const std::vector<double>& values)
{
    return setGroupReals(core, name, 0, values);
}

// Adapts a default-constructible definition to the plain function pointer a creator row takes; the
// other rows have a static create to name instead.
template <typename T> nrv::CObject* createFilterDef()
{
    return new T;
}

/// Starts the module's core in process (false with nothing started).
bool attachEqualizer()
{
    // The core of the module's own definitions with the audio rows of the
    // module's own creator table (its editor's window rows aside).
    static const nrv::CCreatorTableEntry rows[] = {
        {"audio:fltgen-firspline", &nrv::CAudioFilterFIRSplineGen::create, &nrv::registerObjectClass},
        {"audio:modFilterFIR", &nrv::CModFilterFIRDef::create, &nrv::registerObjectClass},
        {"audio:modMSCoder", &nrv::CModMSCoderDef::create, &nrv::registerObjectClass},
        {"audio:modRouter", &nrv::CModRouterDef::create, &nrv::registerObjectClass},
        {"audio:param-filter-bypass-ms", &createFilterDef<nrv::CAudioParamFilterBypassMSDef>,
         &nrv::registerObjectClass},
        {"audio:param-filter-mb", &createFilterDef<nrv::CAudioParamFilterMBDef>, &nrv::registerObjectClass},
    };
    // The row count is written by hand and has to follow the array above. As function statics,
    // rows, table and identity are built on the first attach and reused by later ones.
    static nrv::CCreatorTable table(rows, 6);
    static nrv::CProductIdentity identity{"Norvane",       "Sorrel GEQ",          "VST2", "Audio Plug-Ins", true,
                                          table.entries(), sorrelgeq::resources()};
    nrv::prepareModuleUnload();
    sorrelgeq::registerFactoryBank();
    // The embedded image sets, as the module's start-up enters them: the
    // shared definitions name one.
    nrvgfx::registerGraphicsResources();
    return nrv::attachModule(identity);
}

/// Element 0 of group g of a real parameter, as a user's edit sets it.
bool setGroupReal(nrv::CAudioWrapper& core, const char* name, std::int32_t g, double value)
{
    return setGroupReals(core, name, g, {value});
}

} // namespace

std::vector<std::uint8_t> routedProgramChunk(const std::vector<double>& routing, const std::vector<double>& grouping,
                                             const std::vector<double>& msPairs)
{
    std::vector<std::uint8_t> out;
    // Nothing was started on this path, so it returns without detachModule.
    if (!attachEqualizer()) {
        ADD_FAILURE() << "the equalizer's core does not start in process";
        return out;
    }
    {
        QuietCore core;
        const std::string error = takeMessage(core.init());
        EXPECT_EQ(error, "");
        // ASSERT macros can't be used in a function that returns a value, so this condition does
        // the guarding. After a failed init the edits are skipped but control still reaches
        // detachModule.
        if (error.empty()) {
            core.finishInit();
            EXPECT_TRUE(setReals(core, "plugin.modMain.io-params.in-routing", routing));
            EXPECT_TRUE(setReals(core, "plugin.modMain.io-params.out-routing", routing));
            // The core fits its own layout to the channels it knows of first:
            // the grouping is set whatever it holds.
            EXPECT_TRUE(setReals(core, "plugin.modMain.io-params.grouping", grouping));
            // Without pairs the parameter isn't touched and the chunk carries whatever the core
            // itself holds there.
            if (!msPairs.empty()) {
                EXPECT_TRUE(setReals(core, "plugin.modMain.io-params.ms-pairs", msPairs));
            }
            nrv::CByteArray chunk;
            EXPECT_EQ(takeMessage(core.acquireChunk(chunk, true, true)), "");
            // The bytes are copied because the chunk object ends with this scope, before the
            // module is detached.
            out.assign(chunk.data(), chunk.data() + chunk.size());
        }
    }
    nrv::detachModule();
    return out;
}

// Indexed by phase, host channel, then sample. All phases run on one core without a restart, so
// each begins from the solo state the previous one left, and a group beyond the end of a phase's
// list keeps its earlier value.
std::vector<std::vector<std::vector<double>>> soloedOutputs(const std::vector<double>& routing,
                                                            const std::vector<double>& grouping,
                                                            const std::vector<std::vector<double>>& phases)
{
    constexpr int kChannels = 8;
    constexpr int kBlock = 1024;
    std::vector<std::vector<std::vector<double>>> out;
    if (!attachEqualizer()) {
        ADD_FAILURE() << "the equalizer's core does not start in process";
        return out;
    }
    {
        QuietCore core;
        const std::string error = takeMessage(core.init());
        EXPECT_EQ(error, "");
        if (error.empty()) {
            core.finishInit();
            // The chain stops at the first refused edit. A false result also keeps the solo edits
            // below from running, though the blocks are still processed.
            bool set = setReals(core, "plugin.modMain.io-params.in-routing", routing) &&
                       setReals(core, "plugin.modMain.io-params.out-routing", routing) &&
                       setReals(core, "plugin.modMain.io-params.grouping", grouping);
            EXPECT_TRUE(set);
            core.setSampleRate(48000.0);
            core.setInputFormat(kChannels, true, false, 0, false, false);
            core.setOutputFormat(kChannels, true, false);
            core.resume();
            core.reserveBuffers(kBlock);
            std::vector<std::vector<double>> in(kChannels, std::vector<double>(kBlock, 0.0));
            std::vector<std::vector<double>> result(kChannels, std::vector<double>(kBlock, 0.0));
            // The fixed seed gives the same noise on every run. The state carries on from channel
            // to channel, so the four inputs differ; the remaining four stay silent.
            unsigned x = 12345u;
            for (int c = 0; c < 4; ++c)
                for (double& v : in[std::size_t(c)]) {
                    x = x * 1664525u + 1013904223u;
                    // The upper 24 bits scaled to the range from -0.5 up to but excluding 0.5. The
                    // first state is 87628868, which shifts to 342300 and gives about -0.4796.
                    v = double(x >> 8) / double(1u << 24) - 0.5;
                }
            void* ins[kChannels];
            void* outs[kChannels];
            for (int c = 0; c < kChannels; ++c) {
                ins[c] = in[std::size_t(c)].data();
                outs[c] = result[std::size_t(c)].data();
            }
            // The designs are built on their own thread: blocks and pauses
            // until they are in place, then each phase well past its fade.
            for (int i = 0; i < 40; ++i) {
                core.process(ins, outs, kBlock);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            for (const std::vector<double>& solo : phases) {
                for (std::size_t g = 0; g < solo.size() && set; ++g)
                    set = setGroupReal(core, "plugin.modMain.io-params.channel-group-solo", std::int32_t(g), solo[g]);
                EXPECT_TRUE(set);
                // 8192 samples, about 171 ms at 48 kHz. Every call overwrites the same buffers, so
                // only the eighth block is left to return.
                for (int i = 0; i < 8; ++i)
                    core.process(ins, outs, kBlock);
                // Pushes a copy: result keeps its storage, so the pointers in outs stay valid for
                // the next phase.
                out.push_back(result);
            }
            core.suspend();
        }
    }
    nrv::detachModule();
    return out;
}

} // namespace sorrelgeqtest
