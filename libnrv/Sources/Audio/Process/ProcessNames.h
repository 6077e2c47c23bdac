#pragma once
// Definition-relative names of the process graph: "/abs.name" is absolute;
// each leading "^" climbs one component of the path; the rest is appended
// with "." (or as it stands when it begins with ".").
#include "Core/CTextString.h"

namespace nrv {

/// The full name of a definition-relative name against the process path.
/// Examples with the path "modMain.modInRouter": "routing" gives
/// "modMain.modInRouter.routing", "^io-params.in-routing" gives
/// "modMain.io-params.in-routing", "^^x" gives ".x", "^" gives "modMain".
CTextString resolveRelativeName(const CTextString& path, const CTextString& name);
/// The text after the last "." (the whole text without one).
CTextString shortNameOf(const CTextString& fullName);

} // namespace nrv
