// Host chunks (program and bank, with the 16-byte head) into one equalizer
// core instance. A chunk that is refused must leave the state exactly as it
// was; one that is taken must give a chunk the instance takes back.
#include "Plugin/CAudioWrapper.h"
#include "Audio/Filters/CAudioFilterFIRSplineGen.h"
#include "Audio/Processes/CModFilterFIRDef.h"
#include "Core/CClassRecord.h"
#include "Graphics/NrvGraphicsResources.h"
#include "Plugin/AudioCreatorTable.h"
#include "Plugin/ModuleStart.h"
#include "SorrelGeqResources.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

class FuzzWrapper : public nrv::CAudioWrapper {
public:
    void onExtParamChanged(std::int32_t, double) override {}
    bool updateHostDisplay() override { return true; }
    void beginHostEdit(std::int32_t) override {}
    void endHostEdit(std::int32_t) override {}
};

FuzzWrapper* gWrapper = nullptr;

// The instance and the module go at exit, as a host would unload them.
void unload()
{
    delete gWrapper;
    gWrapper = nullptr;
    nrv::detachModule();
}

FuzzWrapper* instance()
{
    static FuzzWrapper* wrapper = [] {
        static const nrv::CCreatorTableEntry rows[] = {
            {"audio:fltgen-firspline", &nrv::CAudioFilterFIRSplineGen::create, &nrv::registerObjectClass},
            {"audio:modFilterFIR", &nrv::CModFilterFIRDef::create, &nrv::registerObjectClass},
        };
        static nrv::CCreatorTable table(rows, 2);
        static nrv::CProductIdentity identity{"Norvane", "Sorrel GEQ", "VST2", "Audio Plug-Ins", true,
                                              table.entries(), sorrelgeq::resources()};
        sorrelgeq::registerFactoryBank();
        // The embedded image sets, as the module's start-up enters them:
        // the shared definitions name one.
        nrvgfx::registerGraphicsResources();
        if (!nrv::attachModule(identity))
            std::abort();
        auto* w = new FuzzWrapper();
        if (nrv::CError* error = w->init()) {
            nrv::discardError(error);
            std::abort();
        }
        w->finishInit();
        gWrapper = w;
        std::atexit(&unload);
        return w;
    }();
    return wrapper;
}

bool same(const nrv::CByteArray& a, const nrv::CByteArray& b)
{
    return a.size() == b.size() && (a.size() == 0 || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    FuzzWrapper* w = instance();
    // The first byte picks program or bank; the rest is the chunk.
    const bool program = (data[0] & 1) != 0;
    nrv::CByteArray before, after;
    if (nrv::discardError(w->acquireChunk(before, program, true)))
        std::abort();
    nrv::CError* error = w->activateChunk(data + 1, std::int32_t(size - 1), program, true);
    if (nrv::discardError(w->acquireChunk(after, program, true)))
        std::abort();
    if (error) {
        nrv::discardError(error);
        if (!same(before, after))
            std::abort();
        return 0;
    }
    // Taken: the state it left is a chunk the instance takes again unchanged.
    if (nrv::discardError(w->activateChunk(after.data(), std::int32_t(after.size()), program, true)))
        std::abort();
    nrv::CByteArray again;
    if (nrv::discardError(w->acquireChunk(again, program, true)) || !same(after, again))
        std::abort();
    return 0;
}
