#pragma once
// The script library "OpenGL": the OpenGL 1.1 type names, tokens and entry
// points for render scripts of 3-D objects, called while the view's GL
// context is current. A direct binding: every entry point that takes plain
// values is the system library's own, called natively; the four that take
// an array (glLightfv, glLightiv, glMaterialfv, glMaterialiv) go through
// wrappers that hand OpenGL the script array's elements in place, and only
// when the array holds as many values as the parameter name needs (4 for
// the colours and the position, 3 for GL_SPOT_DIRECTION and
// GL_COLOR_INDEXES, else 1); a shorter array raises the script exception
// "Index out of bounds" and OpenGL is not called.
#include <angelscript.h>

#include "Wicker/AngelScriptEngine/ScriptRegistrations.h"

namespace Wicker::AngelScriptEngine {

/// Registers the 14 type names, 572 tokens, 183 direct and 4 wrapped entry
/// points in the engine's default namespace. Nothing when the AngelScript
/// library cannot make native calls (AS_MAX_PORTABILITY). results, when
/// given, receives every registration's answer.
void RegisterScriptOpenGL(AngelScript::asIScriptEngine* engine, ScriptRegistrations* results = nullptr);

/// How many values glLight*v and glMaterial*v read for pname.
int ScriptOpenGLValueCount(unsigned pname);

} // namespace Wicker::AngelScriptEngine
