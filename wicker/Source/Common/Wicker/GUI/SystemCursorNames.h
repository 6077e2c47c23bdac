#pragma once
// The names skins give the system cursors: "system::" and a kind name
// ("system::hand"), anywhere in a resolved cursor value (a folder may stand
// in front of it).
#include <string_view>

namespace Wicker::GUI {

inline constexpr std::string_view kSystemCursorPrefix = "system::";

/// True and the text after the first "system::" in value; false (name
/// untouched) when value holds none: it then names a cursor file.
bool FindSystemCursorName(std::string_view value, std::string_view& name);
/// The cursor kind (0-13) of a kind name, compared case-sensitively
/// ("Ibeam", not "ibeam"); -1 for an unknown name.
int SystemCursorKindOf(std::string_view name);

} // namespace Wicker::GUI
