#pragma once

#include <angelscript.h>

namespace Wicker::AngelScriptEngine {

/// Script texts Debian's AngelScript 2.35 compiler cannot take. The library
/// keeps its assertions, and its compiler asserts
/// (aborting the process) when it folds a bitwise operator ("&", "|", "^")
/// whose operand is a string literal and whose other operand is a constant:
/// "a" & 1, ("a") | (1+2), 1 ^ """a""". Strings have no bitwise operators, so
/// every such use fails to compile anyway; scripts holding one are refused
/// before the compiler sees them.
///
/// True when text, split into tokens by the engine's own tokenizer, holds a
/// string literal (with the literals beside it, which join it, character
/// literals among them) inside any grouping parentheses next to a single
/// "&", "|" or "^"; row and column (from 1, in bytes) then give the first
/// literal. Character literals alone, comments and text inside literals do
/// not count.
bool FindStringBitwiseOperand(const AngelScript::asIScriptEngine& engine, const char* text, int& row, int& column);

/// The same compiler asserts on a heredoc string ("""...""") whose content
/// is nothing but blanks (spaces, tabs, carriage returns) and one line break
/// at its end: """\n""", """ \r\n""". True when text holds one; row and
/// column give its start.
bool FindBlankLineHeredoc(const AngelScript::asIScriptEngine& engine, const char* text, int& row, int& column);

/// The same compiler dereferences a null type or asserts (crashing the
/// process) on many operators applied to the operand null: "null.f",
/// "null[0]", "null++", "-null", "(null) = 1", "@t - null". null has no
/// members, value or arithmetic, so every such use fails to compile anyway.
/// True when text holds a null, bare or in grouping parentheses, that is not
/// only a value: with anything but an assignment, "(", ",", "return", "is",
/// "!is", "==", "!=", "?", ":", "{", ";", "@" or a logical operator before
/// it, or anything but ";", ")", ",", "is", "!is", "==", "!=", "?", ":",
/// "}" or a logical operator after it; row and column then give the null.
bool FindNullOperand(const AngelScript::asIScriptEngine& engine, const char* text, int& row, int& column);

} // namespace Wicker::AngelScriptEngine
