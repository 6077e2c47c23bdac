#pragma once
// The generated fonts and image sets a module embeds (nrv_gfx_resources).

namespace nrvgfx {

/// Where the definitions' graphics names start (they name the files as seen
/// from the definition folder); the generated names follow it.
inline constexpr char kResourceRoot[] = "../../../";

/// Registers every font ("../../../Gfx/Fonts/<name>.fnt") and image set
/// ("../../../Gfx/Imagesets/<name>.is") with the process's resource table,
/// once. Called at module start-up, after the framework's globals exist: the
/// names live in the table's heap strings, which must go before the
/// allocator does.
void registerGraphicsResources();

} // namespace nrvgfx
