#pragma once
// The equalizer's embedded resources: the compiled shared definition data
// ("SharedData.xml", count-prefixed, for the application's resource table)
// and the factory bank ("FactoryROM.cbf").
#include "Core/CApplication.h"

namespace sorrelgeq {

/// Closed by an entry without data.
const nrv::CResourceTableEntry* resources();
/// Registers the factory bank with the process-wide resource table (once).
void registerFactoryBank();

} // namespace sorrelgeq
