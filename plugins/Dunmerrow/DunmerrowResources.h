#pragma once
// The reverb's embedded resources: the compiled shared definition
// ("SharedData.xml", count-prefixed, for the application's resource table),
// the factory bank ("FactoryROM.cbf") and the built-in mode list (the
// default of the local app-data item "mode-presets").
#include "Core/CApplication.h"

namespace dunmerrow {

/// Closed by an entry without data.
const nrv::CResourceTableEntry* resources();
/// Registers the bank and the mode list with the process-wide resource table (once).
void registerDataResources();

} // namespace dunmerrow
