// The editor's visual-data exchange fed arbitrary "viz-data" and
// "export-slot-names" payloads: the input read as one viz-data message,
// then its second half as a later one (so held-back data meets a new
// clock), then as slot names. A display listens to every slot of one name.
// Any outcome but a clean error or a delivery is a failure; ASan sees bad
// accesses, the timeout a hang, the leak check undeleted pending data.
#include "Core/CDebugLog.h"
#include "Core/CMemoryReader.h"
#include "Core/CNotifyServer.h"
#include "UI/Params/CVizExchange.h"

#include <cstddef>
#include <cstdint>

namespace {

class Silent : public nrv::CLogSink {
public:
    void receive(const char*) override {}
};

class Display : public nrv::CVizListener {
public:
    void onVizInactive(nrv::CVizListenerEntry&) override { ++inactive; }
    void onVizData(const nrv::CTextString&, const nrv::CAudioVizData& data, std::int32_t) override { sum += data.time; }
    int inactive = 0;
    double sum = 0.0;
};

void feed(nrv::CVizExchange& x, const std::uint8_t* data, std::size_t size, bool slots)
{
    nrv::CMemoryReader reader(data, std::int32_t(size));
    nrv::CError* error = slots ? x.processExportSlotNames(reader) : x.processVizData(reader);
    delete error;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Silent silent;
    static const bool quiet = (nrv::setLogSink(&silent), true);
    (void)quiet;
    if (size > (1u << 20))
        return 0;
    auto* x = new nrv::CVizExchange;
    x->initAsRoot(new nrv::CNotifyServer());
    Display display;
    for (std::int32_t slot = -1; slot < 4; ++slot)
        x->addListener(nrv::CTextString("m"), &display, slot, slot, -1);
    feed(*x, data, size, false);
    feed(*x, data + size / 2, size - size / 2, false);
    x->onFrame();
    feed(*x, data, size, true);
    nrv::CObject::destroyTree(x);
    return 0;
}
