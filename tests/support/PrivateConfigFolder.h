#pragma once
// A test program's own per-user configuration folder: $XDG_CONFIG_HOME
// pointed at a new temporary folder (a TempFolder under $TMPDIR), removed
// when the program's tests are done. ctest already gives every program a
// private HOME and XDG folders; this keeps a program run by hand from
// writing settings, palettes or window positions into the user's real
// folder (and from reading the user's stored ones).
#include <string>

namespace lmx::test {

/// Makes the folder ("<prefix>-XXXXXX"), points $XDG_CONFIG_HOME at it and
/// registers a test environment that removes it at the end of each run
/// (made again at the start of a repeated one). Environments registered
/// after this call are taken down before it, so a module taken down in one
/// may still write its settings. Call it before the code under test first
/// computes its folders; a second call returns the first folder.
const std::string& usePrivateConfigFolder(const std::string& prefix);

} // namespace lmx::test
