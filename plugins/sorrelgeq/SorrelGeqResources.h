#pragma once
// The equalizer's embedded resources: the compiled shared definition data
// ("SharedData.xml", count-prefixed, for the application's resource table),
// the factory bank ("FactoryROM.cbf") and the stored colour schemes
// ("AppDataGlobal_uicolor-presets").
#include "Core/CApplication.h"

namespace sorrelgeq {

/// Closed by an entry without data.
const nrv::CResourceTableEntry* resources();
/// Registers the factory bank and the stored colour schemes with the
/// process-wide resource table (once).
void registerFactoryBank();

} // namespace sorrelgeq
