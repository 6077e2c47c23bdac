#pragma once

namespace Wicker::AngelScriptEngine {

/// Debian's AngelScript 2.35 keeps its assertions, and its compiler asserts
/// (aborting the process) when it folds a bitwise operator ("&", "|", "^")
/// whose operand is a string literal and whose other operand is a constant:
/// "a" & 1, ("a") | (1+2), 1 ^ """a""". Strings have no bitwise operators, so
/// every such use fails to compile anyway; scripts holding one are refused
/// before the compiler sees them.
///
/// True when text holds a string literal (plain, heredoc, or several in a row,
/// inside any parentheses) next to a single "&", "|" or "^"; row and column
/// (from 1) then give the literal. Comments, character literals and
/// operators inside literals do not count.
bool FindStringBitwiseOperand(const char* text, int& row, int& column);

} // namespace Wicker::AngelScriptEngine
