#pragma once

/// What the load-time initialisers of a module's registration file (the
/// viriro library's: plugins/wrenfold, wrenfold_registrations) set up, in this order: the product and package
/// records, the object registrations (each TStaticFactory<C, I>::registered
/// flag, exported), the dialog sizes. The registry holds them before any entry
/// point of the module runs.
///
/// Exported entry points besides the flags (extern "C", default visibility):
///   int DllRegisterServer();   // reports success (0)
///   int DllUnregisterServer(); // reports success (0)
namespace Wicker::Runtime {

/// Number of registrations made at load (true flags).
int GetStaticRegistrationCount();

} // namespace Wicker::Runtime
