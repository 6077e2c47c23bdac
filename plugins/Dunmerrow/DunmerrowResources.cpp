/*
 * Hands out the embedded data in two ways: a static table returned to the caller, and byte blocks
 * registered by name with the process-wide resource table.
 */
#include "DunmerrowResources.h"

#include "Core/CResourceTable.h"
#include "dunmerrow_resources_embedded.h"

namespace dunmerrow {

const nrv::CResourceTableEntry* resources()
{
    static const nrv::CResourceTableEntry table[] = {
        {dunmerrowdata::SharedData, "SharedData.xml"},
        {dunmerrowdata::UserInterface, "UserInterface.xml"},
        {nullptr, nullptr},
    };
    return table;
}

void registerDataResources()
{
    // The static's initializer runs the lambda on the first call only, even when threads race.
    static const bool done = [] {
        nrv::CResourceTable& t = nrv::CResourceTable::instance();
        t.registerBytes(nrv::CTextString("FactoryROM.cbf"), dunmerrowdata::FactoryROM,
                        std::int32_t(dunmerrowdata::FactoryROM_size));
        t.registerBytes(nrv::CTextString("AppDataLocal_mode-presets"), dunmerrowdata::ModePresets,
                        std::int32_t(dunmerrowdata::ModePresets_size));
        return true;
    }();
    (void)done;
}

} // namespace dunmerrow
