#pragma once

// Attributes that take one word out of a fixed list. Words compare exactly
// and case-sensitively; a missing attribute matches nothing.

#include "Wicker/Containers/IConstNamedAttributes.h"

namespace Wicker::AppEngine {

/// "dash" 1, "dot" 2, "dash_dot" 3, "dash_dot_dot" 4, else 0 (solid).
int ReadPenStyle(const Containers::IConstNamedAttributes& attributes, const char* name);
/// "graph_style": "bargraph" 1, "filled" 2, else 0 (line).
int ReadGraphStyle(const Containers::IConstNamedAttributes& attributes, const char* name = "graph_style");
/// prefix + "draw_style": "points" 0, "wireframe" 1, else 2 (filled surface).
int ReadDrawStyle(const Containers::IConstNamedAttributes& attributes, const char* prefix);
/// The parser-state flags a sub-skin inherits: 1 always, 2, 4 and 8 unless
/// "import_variables", "import_templates" or "import_defines" is exactly
/// "false".
int ReadSubSkinImports(const Containers::IConstNamedAttributes& attributes);
/// The same as the mask of a parser's import context: 1 always, 2, 4 and 8
/// (the variables, templates, definitions left out) unless the attribute
/// asks for them.
int ReadImportFlags(const Containers::IConstNamedAttributes& attributes);

} // namespace Wicker::AppEngine
