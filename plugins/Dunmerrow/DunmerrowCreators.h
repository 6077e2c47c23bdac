#pragma once
// The creator table of the Dunmerrow reverb's own object tags: its
// processes, its filter designers and its two converters, in ascending byte
// order of the tag and closed by an entry without creator, as the
// application's start-up takes creator tables. The plug-in's bootstrap
// registers it beside the framework's table.
#include "Core/CApplication.h"

#include <cstdint>

namespace nrv {

const CCreatorTableEntry* dunmerrowCreatorTable();
/// The same rows without the closing entry, for the module's merged table.
const CCreatorTableEntry* dunmerrowCreatorRows(std::uint32_t& count);

/// The framework's shared rows the reverb's table leaves out (the
/// equalizer's surface, ruler, group label, min-max and the like, and the
/// drag response curve); pass them to the merged table's builder.
const char* const* dunmerrowOmittedSharedTags(std::uint32_t& count);

/// Registers every entry once per process (tests and tools that build the
/// reverb's definition tree without the plug-in's start-up); later calls do
/// nothing. The first registration error, or null.
CError* registerDunmerrowCreators();

} // namespace nrv
