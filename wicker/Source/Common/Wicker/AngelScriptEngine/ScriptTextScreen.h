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

/// The same compiler asserts on "is" or "!is" whose right operand is a
/// global variable, a member or an element of a primitive type ("1 is
/// counter", "1 is o.n", "1 is a[0]" with an array<int>), on one whose left
/// operand is a call that returns nothing ("f() is h", "o.m() is h"), on an
/// explicit handle that is an operand of an arithmetic or bitwise operator
/// ("p / @t - 7", "1 + @t") and on a value of a value type assigned to a
/// ref, a member among them ("r = \"x\"", "o.r = text"). None of them
/// compiles anyway: "is" compares handles only, a handle has no arithmetic
/// and a ref holds only handles. The checks see names the way the compiler
/// would at the outermost scope: the variables the text declares (its
/// scopes not told apart; a name declared with two types is not known),
/// then the module's global variables and functions (module may be null),
/// then the engine's; the members of their types by the types' properties
/// and methods.
///
/// True when text holds "is" or "!is" followed, in grouping parentheses at
/// most, by an operand of a primitive type that is no call: a name (after
/// "::" at most) with the members and indexes after it, or an element of a
/// string literal, a group or a construction ("1 is \"x\"[0]", "1 is
/// (text)[0]", "1 is array<int>(1)[0]"; a group's type is known when it
/// holds one operand or a string literal outside any brackets); row and
/// column give its first token. So does a reference to one that "++",
/// "--", an assignment or a condition makes ("1 is --counter", "1 is
/// (counter = 2)", "1 is (c ? counter : o.n)", in grouping parentheses at
/// most); row and column then give the variable's first token.
bool FindPrimitiveIdentityOperand(const AngelScript::asIScriptEngine& engine,
                                  const AngelScript::asIScriptModule* module, const char* text, int& row, int& column);

/// True when text holds a call whose every overload returns nothing (a
/// global function, a variable's opCall, a method of an operand's type or
/// a function handle constructed from a funcdef, "Cb(o.m)()"),
/// ending an operand that is followed (in grouping parentheses at most) by
/// "is" or "!is" and anything but null; row and column give the call's
/// name. The operand may start with a group whose value is called,
/// "(Cb(o.m))()"; row and column then give the group's "(". So does a
/// group holding a condition whose both branches are such calls, "(c ?
/// f() : g()) is h".
bool FindVoidIdentityOperand(const AngelScript::asIScriptEngine& engine, const AngelScript::asIScriptModule* module,
                             const char* text, int& row, int& column);

/// True when text holds "@" in an expression (not after a type's name, ">"
/// or "]") whose operand (names, members, calls and indexes), in grouping
/// parentheses at most, is followed by an arithmetic, shift or bitwise
/// operator or its compound assignment ("-="), or follows one after a
/// value; row and column give
/// the "@".
bool FindExplicitHandleArithmetic(const AngelScript::asIScriptEngine& engine, const char* text, int& row, int& column);

/// True when text assigns to (or initializes) a ref, named in a declaration
/// "ref name" or "ref@ name" of the text, a global ref variable, a ref
/// property ending an operand ("o.r", "a[0].r") or the call of a global
/// function whose every overload returns a ref, a right
/// side that holds a string literal (bare or in grouping parentheses), the
/// construction of a value type ("string(...)") or a global variable of a
/// value type, outside any call's arguments; or when text constructs a ref
/// it declares from such a value ("ref r(\"x\")", "ref@ a = null,
/// b(text)"); row and column give the ref.
bool FindValueAssignedToRef(const AngelScript::asIScriptEngine& engine, const AngelScript::asIScriptModule* module,
                            const char* text, int& row, int& column);

/// The library lets a variable be named in its own initialization and then
/// copies or assigns an object that was never constructed ("dictionary d =
/// d", "string s = s = t"), crashing the process when the script runs. True
/// when text declares a variable ("T name = ...", "T@ name = ...", "T
/// name(...)" followed by ";" or ",") whose initializer names it (not as a
/// member, not inside an anonymous function); row and column give the use.
bool FindSelfInitialization(const AngelScript::asIScriptEngine& engine, const char* text, int& row, int& column);

/// The deepest nesting of brackets the screen lets through.
constexpr int kMaxScriptNesting = 256;
/// The library takes a type name of this many characters or more for a
/// damaged one and aborts the process on it (its own check, compiled in), so
/// a name (identifier, not inside literals or comments) this long is
/// refused before the library sees it.
constexpr int kMaxScriptNameLength = 100;

/// The library's parser descends once per bracket level and exhausts the
/// stack on deep nesting (20 000 "(" crash the process), and the operand
/// checks above would read such a text for minutes. True when text's
/// brackets ("(", "[", "{"; not inside literals or comments) nest deeper
/// than kMaxScriptNesting; row and column give the first bracket beyond.
bool FindDeepNesting(const AngelScript::asIScriptEngine& engine, const char* text, int& row, int& column);

/// Throughout, "grouping parentheses" are those that open where no call or
/// construction does: not after a name, a literal, "]", a template's ">" or
/// ")" — unless that ")" closes the condition of "if", "while", "for" or
/// "switch" ("if (c) (r) = \"x\"").
///
/// Every check above, the nesting first and then in the order declared,
/// over one pass of the
/// tokenizer: the error text of the first form found ("Error: ..."), with
/// its row and column, or null when text holds none.
const char* FindUncompilableForm(const AngelScript::asIScriptEngine& engine, const AngelScript::asIScriptModule* module,
                                 const char* text, int& row, int& column);

} // namespace Wicker::AngelScriptEngine
