// The reverb module: its identity, its own object tags beside the shared
// audio rows, and the VST2 entry.
#include "Audio/VST/VstModuleEntry.h"
#include "DunmerrowCreators.h"
#include "DunmerrowResources.h"
#include "NrvGraphicsResources.h"
#include "Other/AudioCreatorTable.h"

namespace {

const nrv::CCreatorTableEntry* creators()
{
    std::uint32_t count = 0;
    const nrv::CCreatorTableEntry* rows = nrv::dunmerrowCreatorRows(count);
    static nrv::CCreatorTable table(rows, count);
    return table.entries();
}

struct Identity : nrv::CProductIdentity {
    Identity() : nrv::CProductIdentity{"Norvane", "Dunmerrow", "VST2", "Audio Plug-Ins", true, nullptr, nullptr}
    {
        creators = ::creators();
        resources = dunmerrow::resources();
        dunmerrow::registerDataResources();
        nrvgfx::registerGraphicsResources();
    }
};

const nrv::CProductIdentity& identity()
{
    static const Identity value;
    return value;
}

} // namespace

NRV_VST2_MODULE(identity())
