#pragma once
// Names in a process's definition data are relative to the process that
// owns them: the set-up turns them into the collector's full names.
#include "Core/CTextString.h"

namespace nrv {

/// The full name of a definition-relative name against the process path:
/// a leading "/" makes the name absolute (the "/" dropped); each leading
/// "^" removes the last "."-component of the path (a path without "."
/// becomes empty); nothing after the carets gives the path; a rest
/// beginning with "." is appended as it stands, any other after a ".".
/// Examples with the path "modMain.modInRouter": "routing" gives
/// "modMain.modInRouter.routing", "^io-params.in-routing" gives
/// "modMain.io-params.in-routing", "^^x" gives ".x", "^" gives "modMain".
CTextString resolveRelativeName(const CTextString& path, const CTextString& name);

} // namespace nrv
