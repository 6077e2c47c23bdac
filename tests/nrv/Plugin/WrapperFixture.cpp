#include "WrapperFixture.h"

#include "Audio/Params/CAudioEnv.h"
#include "Audio/Filters/CAudioFilterFIRSplineGen.h"
#include "Audio/Processes/CModFilterFIRDef.h"
#include "Core/CClassRecord.h"
#include "Core/CError.h"
#include "Graphics/NrvGraphicsResources.h"
#include "Plugin/AudioCreatorTable.h"
#include "Plugin/ModuleStart.h"
#include "SorrelGeqResources.h"

#include <gtest/gtest.h>

namespace wrappertest {
namespace {
std::string text(nrv::CError* error)
{
    if (!error)
        return {};
    nrv::CTextString t;
    nrv::errorToText(error, t, true);
    return t.toUtf8();
}
} // namespace

// The module's detach at the end of the program, as a module's unload.
class ModuleEnvironment : public ::testing::Environment {
public:
    void TearDown() override { nrv::detachModule(); }
};
[[maybe_unused]] ::testing::Environment* const gModuleEnvironment =
    ::testing::AddGlobalTestEnvironment(new ModuleEnvironment);

void startModule()
{
    static const bool started = [] {
        // As the module's first load-time step: the resources registered
        // below go with the statics, before the allocator's chunks.
        nrv::prepareModuleUnload();
        static const nrv::CCreatorTableEntry rows[] = {
            {"audio:fltgen-firspline", &nrv::CAudioFilterFIRSplineGen::create, &nrv::registerObjectClass},
            {"audio:modFilterFIR", &nrv::CModFilterFIRDef::create, &nrv::registerObjectClass},
        };
        static nrv::CCreatorTable table(rows, 2);
        static nrv::CProductIdentity identity{"Norvane",       "Sorrel GEQ",          "VST2", "Audio Plug-Ins", true,
                                              table.entries(), sorrelgeq::resources()};
        sorrelgeq::registerFactoryBank();
        // The embedded image sets, as the module's start-up enters them:
        // the shared definitions name one.
        nrvgfx::registerGraphicsResources();
        return nrv::attachModule(identity);
    }();
    ASSERT_TRUE(started);
}

Instance::Instance(int channels, bool is64)
{
    startModule();
    wrapper = new TestWrapper();
    error = text(wrapper->init());
    if (!error.empty())
        return;
    wrapper->finishInit();
    wrapper->setSampleRate(48000.0);
    wrapper->setInputFormat(channels, is64, false, 0, false, false);
    wrapper->setOutputFormat(channels, is64, false);
    wrapper->resume();
}

Instance::~Instance()
{
    delete wrapper;
}

} // namespace wrappertest
