#pragma once
// The equalizer's creator table: the framework's shared audio rows, the
// equalizer's own tags and the rows of its editor's window layer, in the
// one table the application object walks at start-up.
#include "Core/CApplication.h"

namespace sorrelgeq {

/// Closed by an entry without creator; built once, lives for the process.
const nrv::CCreatorTableEntry* creators();

} // namespace sorrelgeq
