#include "SorrelGeqRoutedState.h"

#include "Audio/Filters/CAudioFilterFIRSplineGen.h"
#include "Audio/Filters/CAudioParamFilterBypassMS.h"
#include "Audio/Modules/CModMSCoderDef.h"
#include "Audio/Params/CAudioParam.h"
#include "Audio/Params/CAudioParamChange.h"
#include "Audio/Params/CAudioParamCollector.h"
#include "Audio/Params/CAudioParamInfo.h"
#include "Audio/Processes/CModFilterFIRDef.h"
#include "Audio/VST/CAudioWrapper.h"
#include "Core/CClassRecord.h"
#include "Other/AudioCreatorTable.h"
#include "Other/ModuleStart.h"
#include "SorrelGeqResources.h"

#include <gtest/gtest.h>

#include <string>

namespace sorrelgeqtest {
namespace {

/// A core with no host behind it: nothing to tell.
class QuietCore : public nrv::CAudioWrapper {
public:
    void onExtParamChanged(std::int32_t, double) override {}
    bool updateHostDisplay() override { return true; }
    void beginHostEdit(std::int32_t) override {}
    void endHostEdit(std::int32_t) override {}
};

/// The first message of an error, deleting it ("" for none).
std::string takeMessage(nrv::CError* error)
{
    if (!error)
        return "";
    const std::string text = error->count() > 0 ? error->entry(0).toUtf8() : "an error";
    nrv::discardError(error);
    return text;
}

/// Elements 0..n-1 of a real parameter's first group, as a user's edit sets them.
bool setReals(nrv::CAudioWrapper& core, const char* name, const std::vector<double>& values)
{
    nrv::CAudioParam* param = core.collector()->obtainParam(nrv::CTextString(name));
    if (!param || !param->getInfo())
        return false;
    nrv::CAudioParam::Section section(*param, nullptr);
    nrv::CAudioParamChange change;
    change.count = std::int32_t(values.size());
    change.format = param->getInfo()->format();
    change.values = values.data();
    nrv::CAudioParamChangeContext context;
    param->applyChange(change, section.record(), &context);
    for (std::size_t i = 0; i < values.size(); ++i)
        if (param->currentValues().getValue(0, std::int32_t(i), -1.0) != values[i])
            return false;
    return true;
}

nrv::CObject* createBypassMSFilterDef()
{
    return new nrv::CAudioParamFilterBypassMSDef;
}

} // namespace

std::vector<std::uint8_t> routedProgramChunk(const std::vector<double>& routing, const std::vector<double>& grouping,
                                             const std::vector<double>& msPairs)
{
    // The core of the module's own definitions; the filter's two classes and
    // the mid/side coder with its bypass filter are all it needs beyond the
    // audio creators.
    static const nrv::CCreatorTableEntry rows[] = {
        {"audio:fltgen-firspline", &nrv::CAudioFilterFIRSplineGen::create, &nrv::registerObjectClass},
        {"audio:modFilterFIR", &nrv::CModFilterFIRDef::create, &nrv::registerObjectClass},
        {"audio:modMSCoder", &nrv::CModMSCoderDef::create, &nrv::registerObjectClass},
        {"audio:param-filter-bypass-ms", &createBypassMSFilterDef, &nrv::registerObjectClass},
    };
    static nrv::CCreatorTable table(rows, 4);
    static nrv::CProductIdentity identity{"Norvane",       "Sorrel GEQ",          "VST2", "Audio Plug-Ins", true,
                                          table.entries(), sorrelgeq::resources()};
    std::vector<std::uint8_t> out;
    nrv::prepareModuleUnload();
    sorrelgeq::registerFactoryBank();
    if (!nrv::attachModule(identity)) {
        ADD_FAILURE() << "the equalizer's core does not start in process";
        return out;
    }
    {
        QuietCore core;
        const std::string error = takeMessage(core.init());
        EXPECT_EQ(error, "");
        if (error.empty()) {
            core.finishInit();
            EXPECT_TRUE(setReals(core, "plugin.modMain.io-params.in-routing", routing));
            EXPECT_TRUE(setReals(core, "plugin.modMain.io-params.out-routing", routing));
            // The core fits its own layout to the channels it knows of first:
            // the grouping is set whatever it holds.
            EXPECT_TRUE(setReals(core, "plugin.modMain.io-params.grouping", grouping));
            if (!msPairs.empty()) {
                EXPECT_TRUE(setReals(core, "plugin.modMain.io-params.ms-pairs", msPairs));
            }
            nrv::CByteArray chunk;
            EXPECT_EQ(takeMessage(core.acquireChunk(chunk, true, true)), "");
            out.assign(chunk.data(), chunk.data() + chunk.size());
        }
    }
    nrv::detachModule();
    return out;
}

} // namespace sorrelgeqtest
