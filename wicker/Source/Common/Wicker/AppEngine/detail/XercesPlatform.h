#pragma once

namespace Wicker::AppEngine::detail {

/// Starts the XML library once per module (locale "en_US"), thread-safe; it
/// is shut down when the module unloads. An exception of the start-up is
/// swallowed: readers made afterwards then fail with "Internal error".
void EnsureXercesInitialized();

} // namespace Wicker::AppEngine::detail
