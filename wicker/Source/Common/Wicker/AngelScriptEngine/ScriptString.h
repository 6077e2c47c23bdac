#pragma once
// The script type "string" (std::string as a value type), its string
// constants, and the functions around it: formatInt, formatUInt,
// formatFloat, parseInt, parseUInt, parseFloat, string::split and join.
//
// The declarations and, for every input AngelScript's string add-on handles
// safely, the results are the add-on's, so scripts and native code see the
// same type. Skin scripts are outside input, and on some inputs the add-on
// hands a script whatever it asks for or worse; here instead:
// - no string grows past the engine's bound (resize, +, +=, insert, the
//   format functions' width and precision, join): the script gets "Out of
//   memory" and the string is as it was. The add-on allocated any size at
//   once ("s.resize(3000000000)").
// - formatFloat sizes its buffer to the text; the add-on wrote a value of
//   more than about 50 digits (1e300) past the end of its buffer.
// - split on an empty delimiter gives the whole string as the one element;
//   the add-on never returned.
// - insert and erase at a position past the end, and an index past the end,
//   are the script's "Out of range".
// - parseInt and parseUInt wrap past 64 bits instead of overflowing a signed
//   value; parseFloat reads in the C locale without changing the process's
//   locale (the add-on switched it for every call, under any other thread).
#include <cstddef>

#include <angelscript.h>

namespace Wicker::AngelScriptEngine {

/// The smallest bound an engine's strings may have.
inline constexpr std::size_t kMinStringBound = 4096;

/// Registers "string", its constants' factory and the format and parse
/// functions. maxBytes (at least kMinStringBound) bounds every string a
/// script makes grow; it holds for the engine's life.
void RegisterScriptString(AngelScript::asIScriptEngine* engine, std::size_t maxBytes);

/// Registers string::split and join; after RegisterScriptString and the array
/// type.
void RegisterScriptStringUtils(AngelScript::asIScriptEngine* engine);

/// Registers the type "file" as AngelScript's file add-on does, with one
/// bound: readString of more than RegisterScriptString's maxBytes is the
/// script's "Out of memory" (a length read from a damaged file took that
/// much at once); open reaches only the engine's folders (ScriptFiles.h).
void RegisterScriptFileBounded(AngelScript::asIScriptEngine* engine);

} // namespace Wicker::AngelScriptEngine
