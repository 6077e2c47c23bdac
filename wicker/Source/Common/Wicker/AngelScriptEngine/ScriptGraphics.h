#pragma once
// The script library "Wk::Graphics": the drawing vocabulary of skin render
// scripts over the toolkit's draw surfaces (Graphics/IDrawSurface.h), with
// bitmaps scripts create, load, save and draw into. The script types and
// their lifetimes are those of ScriptGraphicsObjects.h; a render script
// finds the surface of the drawing pass now running (Graphics/CDrawPass.h)
// with "Context@ GetCurrentContext()", null outside a pass.
#include <angelscript.h>

#include "Wicker/AngelScriptEngine/ScriptRegistrations.h"

namespace Wicker::AngelScriptEngine {

/// Registers the library in the namespace "Wk::Graphics" and puts the
/// engine's default namespace back as it found it. Nothing when the
/// AngelScript library cannot make native calls (AS_MAX_PORTABILITY).
/// results, when given, receives every registration's answer.
void RegisterScriptGraphics(AngelScript::asIScriptEngine* engine, ScriptRegistrations* results = nullptr);

} // namespace Wicker::AngelScriptEngine
