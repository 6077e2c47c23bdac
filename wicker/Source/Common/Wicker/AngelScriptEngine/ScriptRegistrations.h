#pragma once
// What a library's registration tells about each of its declarations.
#include <string>
#include <utility>
#include <vector>

namespace Wicker::AngelScriptEngine {

/// Each registration in its order: the declaration (or "<type> <behaviour>"
/// entry) and AngelScript's result (>= 0 when accepted).
using ScriptRegistrations = std::vector<std::pair<std::string, int>>;

} // namespace Wicker::AngelScriptEngine
