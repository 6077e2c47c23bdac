#include "SorrelGeqResources.h"

#include "Core/CResourceTable.h"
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
