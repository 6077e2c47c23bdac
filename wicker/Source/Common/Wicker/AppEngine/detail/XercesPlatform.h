#pragma once

namespace xercesc_3_2 {
class MemoryManager;
class XMLTransService;
} // namespace xercesc_3_2

namespace Wicker::AppEngine::detail {

/// Starts the XML library once per module (locale "en_US"), thread-safe; it
/// is shut down when the module unloads. An exception of the start-up is
/// swallowed: readers made afterwards then fail with "Internal error".
void EnsureXercesInitialized();

// The library's variables, read where it is loaded (a module binds the
// library on its first call and cannot refer to them directly; so every
// call that defaults to the library's memory manager is given it). Null
// before EnsureXercesInitialized, or when the start failed.
/// The library's memory manager (XMLPlatformUtils::fgMemoryManager).
xercesc_3_2::MemoryManager* XercesMemoryManager();
/// The library's transcoding service (XMLPlatformUtils::fgTransService).
xercesc_3_2::XMLTransService* XercesTransService();

} // namespace Wicker::AppEngine::detail
