#pragma once
// SIGTERM and SIGINT as a request to end the program the way "Exit" does
// (state saved). The handler only sets a flag; the GUI thread polls it.
namespace lanternmix {

/// Installs the handlers (once, at program start).
void InstallShutdownRequestHandlers();
/// True once a request arrived.
bool ShutdownRequested();

}  // namespace lanternmix
