#include "SorrelGeqResources.h"

#include "Core/CResourceTable.h"
#include "Plugin/ModuleStart.h"
#include "sorrelgeq_resources_embedded.h"

namespace sorrelgeq {

const nrv::CResourceTableEntry* resources()
{
    static const nrv::CResourceTableEntry table[] = {
        {sorrelgeqdata::SharedData, "SharedData.xml"},
        {sorrelgeqdata::UserInterface, "UserInterface.xml"},
        {nullptr, nullptr},
    };
    return table;
}

void registerFactoryBank()
{
    // The table's names live in the module's allocator, whose chunks go once
    // the module's statics are gone: the hook that frees them is registered
    // before the table exists, so the table is destroyed first (a host loads
    // the module that way; test and fuzz programs may register first).
    nrv::prepareModuleUnload();
    static const bool done = [] {
        nrv::CResourceTable& table = nrv::CResourceTable::instance();
        table.registerBytes(nrv::CTextString("FactoryROM.cbf"), sorrelgeqdata::FactoryROM,
                            std::int32_t(sorrelgeqdata::FactoryROM_size));
        // The stored colour schemes, the default of the global app-data item.
        table.registerBytes(nrv::CTextString("AppDataGlobal_uicolor-presets"), sorrelgeqdata::UiColorPresets,
                            std::int32_t(sorrelgeqdata::UiColorPresets_size));
        return true;
    }();
    (void)done;
}

} // namespace sorrelgeq
