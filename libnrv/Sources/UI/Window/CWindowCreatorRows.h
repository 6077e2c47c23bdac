#pragma once
// The creator rows of the editor's window layer: renderer, shared data,
// update timers, their groups and the interval timer. A module with a user
// interface adds them to its own rows.
#include "Core/CApplication.h"

#include <cstdint>

namespace nrv {

/// Rows in tag byte order; count receives their number.
const CCreatorTableEntry* windowCreatorRows(std::uint32_t& count);

} // namespace nrv
