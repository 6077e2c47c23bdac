#include "Wicker/AngelScriptEngine/ScriptTextScreen.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace Wicker::AngelScriptEngine {

namespace {

enum class EToken { String, Character, Open, Close, Bitwise, Other };

struct SToken {
  EToken kind;
  int row;
  int column;
  char first; // the token's first character
  bool blankLineHeredoc = false;
  std::string text; // the whole token, for the other kinds
  bool identifier = false;
};

// """ + blanks + one line break + """.
bool IsBlankLineHeredoc(const char* token, std::size_t size) {
  if (size < 7 || std::strncmp(token, "\"\"\"", 3) != 0 || std::strncmp(token + size - 3, "\"\"\"", 3) != 0)
    return false;
  const std::size_t last = size - 4;
  if (token[last] != '\n')
    return false;
  for (std::size_t i = 3; i < last; ++i)
    if (token[i] != ' ' && token[i] != '\t' && token[i] != '\r')
      return false;
  return true;
}

using TTokens = std::vector<SToken>;

std::vector<SToken> Tokenize(const AngelScript::asIScriptEngine& engine, const char* text) {
  std::vector<SToken> tokens;
  const std::size_t length = std::strlen(text);
  int row = 1;
  int column = 1;
  std::size_t at = 0;
  while (at < length) {
    AngelScript::asUINT size = 0;
    const AngelScript::asETokenClass kind = engine.ParseToken(text + at, length - at, &size);
    if (size == 0)
      size = 1;
    const char c = text[at];
    const auto add = [&](EToken type, bool heredoc, std::string whole, bool identifier) {
      tokens.push_back({type, row, column, c, heredoc, std::move(whole), identifier});
    };
    if (kind == AngelScript::asTC_VALUE && c == '"')
      add(EToken::String, IsBlankLineHeredoc(text + at, size), std::string(), false);
    else if (kind == AngelScript::asTC_VALUE && c == '\'')
      add(EToken::Character, false, std::string(), false);
    else if (kind == AngelScript::asTC_KEYWORD && size == 1 && (c == '(' || c == ')'))
      add(c == '(' ? EToken::Open : EToken::Close, false, std::string(), false);
    else if (kind == AngelScript::asTC_KEYWORD && size == 1 && (c == '&' || c == '|' || c == '^'))
      add(EToken::Bitwise, false, std::string(1, c), false);
    else if (kind != AngelScript::asTC_WHITESPACE && kind != AngelScript::asTC_COMMENT)
      add(EToken::Other, false, std::string(text + at, size), kind == AngelScript::asTC_IDENTIFIER);
    for (std::size_t i = at; i < at + size && i < length; ++i) {
      if (text[i] == '\n') {
        ++row;
        column = 1;
      } else {
        ++column;
      }
    }
    at += size;
  }
  return tokens;
}

bool IsLiteral(const SToken& token) {
  return token.kind == EToken::String || token.kind == EToken::Character;
}

bool IsWord(const std::vector<SToken>& tokens, std::size_t i, const char* what);

// The parenthesis opening the one closing at close, or tokens.size().
std::size_t OpeningBefore(const std::vector<SToken>& tokens, std::size_t close) {
  int depth = 0;
  for (std::size_t at = close + 1; at-- > 0;) {
    depth += tokens[at].kind == EToken::Close ? 1 : tokens[at].kind == EToken::Open ? -1 : 0;
    if (depth == 0)
      return at;
  }
  return tokens.size();
}

// An opening parenthesis after a name, a closing bracket or a template's ">"
// starts a call or a construction, not a group; so does one after a closing
// parenthesis, unless that closes the condition of "if", "while", "for" or
// "switch", after which a statement (a group among them) starts.
bool IsGrouping(const std::vector<SToken>& tokens, std::size_t open) {
  if (open == 0)
    return true;
  const SToken& before = tokens[open - 1];
  if (before.kind == EToken::Close) {
    const std::size_t opening = OpeningBefore(tokens, open - 1);
    return opening > 0 && opening < tokens.size() &&
           (IsWord(tokens, opening - 1, "if") || IsWord(tokens, opening - 1, "while") ||
            IsWord(tokens, opening - 1, "for") || IsWord(tokens, opening - 1, "switch"));
  }
  if (IsLiteral(before))
    return false;
  const char c = before.first;
  const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  return !(before.kind == EToken::Other && (word || c == ']' || c == '>'));
}

bool IsWord(const std::vector<SToken>& tokens, std::size_t i, const char* what) {
  return i < tokens.size() && tokens[i].kind == EToken::Other && tokens[i].text == what;
}

bool IsName(const std::vector<SToken>& tokens, std::size_t i) {
  return i < tokens.size() && tokens[i].identifier;
}

// A scope "::" that opens a name of the global namespace, not one after a
// namespace's or a type's name.
bool IsGlobalScope(const std::vector<SToken>& tokens, std::size_t i) {
  return IsWord(tokens, i, "::") && !(i > 0 && (IsName(tokens, i - 1) || IsWord(tokens, i - 1, ">")));
}

// Widens the operand tokens [left, right) to the grouping parentheses
// around them.
void WidenToGroups(const std::vector<SToken>& tokens, std::size_t& left, std::size_t& right) {
  while (left > 0 && tokens[left - 1].kind == EToken::Open && IsGrouping(tokens, left - 1) && right < tokens.size() &&
         tokens[right].kind == EToken::Close) {
    --left;
    ++right;
  }
}

// The type id of the global variable of the module, or else the engine's
// global property, called name; false when neither has one.
bool FindGlobalType(const AngelScript::asIScriptEngine& engine, const AngelScript::asIScriptModule* module,
                    const std::string& name, int& typeId) {
  if (module != nullptr) {
    const int index = module->GetGlobalVarIndexByName(name.c_str());
    if (index >= 0 && module->GetGlobalVar(static_cast<AngelScript::asUINT>(index), nullptr, nullptr, &typeId) >= 0)
      return true;
  }
  const int index = engine.GetGlobalPropertyIndexByName(name.c_str());
  return index >= 0 &&
         engine.GetGlobalPropertyByIndex(static_cast<AngelScript::asUINT>(index), nullptr, nullptr, &typeId) >= 0;
}

bool IsPrimitive(int typeId) {
  return (typeId & (AngelScript::asTYPEID_MASK_OBJECT | AngelScript::asTYPEID_OBJHANDLE)) == 0 &&
         typeId != AngelScript::asTYPEID_VOID;
}

// --- Operands: names and the members, indexes and calls after them --------

// The primitive types' keywords, which start a declaration like a type's name.
bool IsPrimitiveTypeWord(const SToken& token) {
  static constexpr const char* kWords[] = {"void", "bool",  "int",    "int8",   "int16",  "int32", "int64",
                                           "uint", "uint8", "uint16", "uint32", "uint64", "float", "double"};
  for (const char* word : kWords)
    if (token.kind == EToken::Other && token.text == word)
      return true;
  return false;
}

// The bracket closing the one at open ("(" or "["), or the end.
std::size_t Closing(const TTokens& tokens, std::size_t open) {
  int depth = 0;
  for (std::size_t at = open; at < tokens.size(); ++at) {
    depth += tokens[at].kind == EToken::Open || IsWord(tokens, at, "[")    ? 1
             : tokens[at].kind == EToken::Close || IsWord(tokens, at, "]") ? -1
                                                                           : 0;
    if (depth == 0)
      return at;
  }
  return tokens.size();
}

/// What names mean to the compiler at the text's outermost scope: the
/// variables the text declares (its locals, parameters and members, their
/// scopes not told apart), then the module's and the engine's globals.
class CNames {
public:
  CNames(const AngelScript::asIScriptEngine& engine, const AngelScript::asIScriptModule* module, const TTokens& tokens)
      : mEngine(engine), mModule(module) {
    for (std::size_t i = 0; i < tokens.size(); ++i)
      ReadDeclaration(tokens, i);
  }

  const AngelScript::asIScriptEngine& Engine() const { return mEngine; }

  /// The type of the variable called name; false when unknown. A name the
  /// text declares with several types has the one the current choice
  /// picks (see Choose); before any choice, none.
  bool VariableType(const std::string& name, int& typeId) const {
    const auto found = mDeclared.find(name);
    if (found == mDeclared.end())
      return FindGlobalType(mEngine, mModule, name, typeId);
    std::vector<SDeclared>& declared = found->second;
    if (declared.size() > 1 && mChoice == kNoChoice)
      return false;
    SDeclared& one = declared[std::min(mChoice == kNoChoice ? 0 : mChoice, declared.size() - 1)];
    // Parsed once per declaration: a long text names its variables many times.
    if (!one.resolved) {
      one.resolved = true;
      one.typeId = mModule != nullptr ? mModule->GetTypeIdByDecl(one.declaration.c_str())
                                      : mEngine.GetTypeIdByDecl(one.declaration.c_str());
    }
    typeId = one.typeId;
    return typeId >= 0;
  }

  /// How many readings of the text's names there are: the most types one
  /// name is declared with (at least one). The screen's scopes are not told
  /// apart, so the compiler may take any of them (in one scope it keeps the
  /// first and refuses the others, but still compiles what uses the name):
  /// a check is sound only when it passes under every reading.
  std::size_t Choices() const {
    std::size_t most = 1;
    for (const auto& [name, declared] : mDeclared)
      most = std::max(most, declared.size());
    return most;
  }
  /// Reads every name declared with several types as its declaration number
  /// choice (the last one for names with fewer).
  void Choose(std::size_t choice) const { mChoice = choice; }

  /// The return type shared by every global function called name, or else
  /// by every opCall of the variable called name; false when there is none
  /// or they differ.
  bool CallType(const std::string& name, int& typeId) const {
    SReturns returns;
    if (mModule != nullptr)
      for (AngelScript::asUINT i = 0; i < mModule->GetFunctionCount(); ++i)
        returns.Take(mModule->GetFunctionByIndex(i), name.c_str());
    for (AngelScript::asUINT i = 0; i < mEngine.GetGlobalFunctionCount(); ++i)
      returns.Take(mEngine.GetGlobalFunctionByIndex(i), name.c_str());
    int variable = 0;
    if (returns.count == 0 && VariableType(name, variable))
      return MethodType(variable, "opCall", typeId);
    return returns.Result(typeId);
  }

  /// The return type shared by every method called name of the type.
  bool MethodType(int ofType, const char* name, int& typeId) const {
    const AngelScript::asITypeInfo* type = mEngine.GetTypeInfoById(ofType);
    SReturns returns;
    if (type != nullptr)
      for (AngelScript::asUINT i = 0; i < type->GetMethodCount(); ++i)
        returns.Take(type->GetMethodByIndex(i), name);
    return returns.Result(typeId);
  }

  /// The type a declaration names ("string", "array<int>"), in the module
  /// or else the engine; false when it names none.
  bool DeclaredType(const std::string& declaration, int& typeId) const {
    typeId = mModule != nullptr ? mModule->GetTypeIdByDecl(declaration.c_str())
                                : mEngine.GetTypeIdByDecl(declaration.c_str());
    return typeId >= 0;
  }

  /// The return type of a call of a function handle of the funcdef type
  /// ofType; false when ofType is no funcdef.
  bool FuncdefReturnType(int ofType, int& typeId) const {
    const AngelScript::asITypeInfo* type = mEngine.GetTypeInfoById(ofType);
    const AngelScript::asIScriptFunction* signature = type != nullptr ? type->GetFuncdefSignature() : nullptr;
    if (signature == nullptr)
      return false;
    typeId = signature->GetReturnTypeId();
    return true;
  }

  /// The type string literals have.
  bool StringType(int& typeId) const {
    typeId = mEngine.GetStringFactoryReturnTypeId();
    return typeId >= 0;
  }

  /// The type of the type's property called name.
  bool PropertyType(int ofType, const std::string& name, int& typeId) const {
    const AngelScript::asITypeInfo* type = mEngine.GetTypeInfoById(ofType);
    if (type == nullptr)
      return false;
    for (AngelScript::asUINT i = 0; i < type->GetPropertyCount(); ++i) {
      const char* property = nullptr;
      int found = 0;
      if (type->GetProperty(i, &property, &found) >= 0 && property != nullptr && name == property) {
        typeId = found;
        return true;
      }
    }
    return false;
  }

private:
  struct SReturns {
    int count = 0;
    int typeId = 0;
    bool same = true;
    void Take(const AngelScript::asIScriptFunction* function, const char* wanted) {
      if (function == nullptr || function->GetName() == nullptr || std::strcmp(function->GetName(), wanted) != 0)
        return;
      const int returned = function->GetReturnTypeId();
      same = same && (count == 0 || returned == typeId);
      typeId = returned;
      ++count;
    }
    bool Result(int& out) const {
      if (count == 0 || !same)
        return false;
      out = typeId;
      return true;
    }
  };

  // "T name", "T@ name", "T<U> name", "T[] name", "T &in name" followed by
  // ";", "=", "," or ")": name declared as T.
  void ReadDeclaration(const TTokens& tokens, std::size_t start) {
    if (!IsName(tokens, start) && !IsPrimitiveTypeWord(tokens[start]))
      return;
    if (start > 0 && (IsWord(tokens, start - 1, ".") || IsWord(tokens, start - 1, "::")))
      return;
    std::string declaration = tokens[start].text;
    std::size_t at = start + 1;
    while (IsWord(tokens, at, "::") && IsName(tokens, at + 1)) {
      declaration += "::" + tokens[at + 1].text;
      at += 2;
    }
    if (IsWord(tokens, at, "<")) {
      int depth = 0;
      for (; at < tokens.size(); ++at) {
        depth += IsWord(tokens, at, "<") ? 1 : IsWord(tokens, at, ">") ? -1 : IsWord(tokens, at, ">>") ? -2 : 0;
        const SToken& token = tokens[at];
        // A comparison, not a template: it ends before the statement does.
        if ((token.kind != EToken::Other && token.kind != EToken::Bitwise) || token.text == ";" || token.text == "{" ||
            token.text == "}")
          return;
        declaration += token.text;
        if (depth <= 0)
          break;
      }
      if (depth != 0)
        return;
      ++at;
    }
    for (;;) {
      if (IsWord(tokens, at, "@")) {
        declaration += "@";
        ++at;
      } else if (IsWord(tokens, at, "[") && IsWord(tokens, at + 1, "]")) {
        declaration += "[]";
        at += 2;
      } else if (at < tokens.size() && tokens[at].kind == EToken::Bitwise && tokens[at].first == '&') {
        ++at;
        if (IsWord(tokens, at, "in") || IsWord(tokens, at, "out") || IsWord(tokens, at, "inout"))
          ++at;
      } else {
        break;
      }
    }
    if (!IsName(tokens, at) ||
        !(IsWord(tokens, at + 1, ";") || IsWord(tokens, at + 1, "=") || IsWord(tokens, at + 1, ",") ||
          (at + 1 < tokens.size() && tokens[at + 1].kind == EToken::Close)))
      return;
    std::vector<SDeclared>& declared = mDeclared[tokens[at].text];
    for (const SDeclared& d : declared)
      if (d.declaration == declaration)
        return;
    declared.push_back(SDeclared{declaration});
  }

  struct SDeclared {
    std::string declaration;
    bool resolved = false;
    int typeId = -1;
  };
  static constexpr std::size_t kNoChoice = ~std::size_t(0);

  const AngelScript::asIScriptEngine& mEngine;
  const AngelScript::asIScriptModule* mModule;
  mutable std::unordered_map<std::string, std::vector<SDeclared>> mDeclared;
  mutable std::size_t mChoice = kNoChoice;
};

enum class EStep { Name, Property, Index, Call };

/// An operand: a name (after "::" at most) with the members, indexes and
/// calls after it, tokens [first, end); its type when every step is known.
struct SOperand {
  std::size_t first = 0;
  std::size_t end = 0;
  std::size_t lastName = 0; // the last name, or the "[" of the last index
  bool known = false;
  int typeId = 0;
  EStep last = EStep::Name;
};

// The members, indexes and calls after an operand's first step, from at;
// the operand's type follows each step while it is known. Returns the end.
std::size_t ReadSteps(const CNames& names, const TTokens& tokens, std::size_t at, SOperand& operand) {
  while (at < tokens.size()) {
    if (IsWord(tokens, at, ".") && IsName(tokens, at + 1)) {
      const std::string& member = tokens[at + 1].text;
      operand.lastName = at + 1;
      at += 2;
      if (at < tokens.size() && tokens[at].kind == EToken::Open) {
        operand.known = operand.known && names.MethodType(operand.typeId, member.c_str(), operand.typeId);
        operand.last = EStep::Call;
        at = Closing(tokens, at) + 1;
      } else {
        operand.known = operand.known && names.PropertyType(operand.typeId, member, operand.typeId);
        operand.last = EStep::Property;
      }
    } else if (IsWord(tokens, at, "[")) {
      operand.known = operand.known && names.MethodType(operand.typeId, "opIndex", operand.typeId);
      operand.last = EStep::Index;
      operand.lastName = at;
      at = Closing(tokens, at) + 1;
    } else if (tokens[at].kind == EToken::Open) {
      operand.known = operand.known && (names.FuncdefReturnType(operand.typeId, operand.typeId) ||
                                        names.MethodType(operand.typeId, "opCall", operand.typeId));
      operand.last = EStep::Call;
      at = Closing(tokens, at) + 1;
    } else {
      break;
    }
  }
  return std::min(at, tokens.size());
}

// A template's arguments "<...>" from the "<" at open: the closing ">"'s
// index, or tokens.size() when they are no template arguments.
std::size_t TemplateArgumentsEnd(const TTokens& tokens, std::size_t open) {
  int depth = 0;
  for (std::size_t at = open; at < tokens.size(); ++at) {
    const SToken& token = tokens[at];
    if (token.kind != EToken::Other)
      return tokens.size();
    depth += token.text == "<" ? 1 : token.text == ">" ? -1 : token.text == ">>" ? -2 : 0;
    if (depth == 0)
      return at;
    if (depth < 0 || !(token.identifier || IsPrimitiveTypeWord(token) || token.text == "<" || token.text == ">" ||
                       token.text == ">>" || token.text == "," || token.text == "@" || token.text == "::"))
      return tokens.size();
  }
  return tokens.size();
}

// The operand starting at a name (or "::" before one) at start: no member
// of something before it. False when there is none. A name that is no
// function or variable but a type, called ("string(...)", "array<int>(1)"),
// is a construction of that type.
bool ReadOperand(const CNames& names, const TTokens& tokens, std::size_t start, SOperand& operand, bool typed = true) {
  std::size_t name = start;
  if (IsWord(tokens, name, "::")) {
    if (!IsGlobalScope(tokens, name))
      return false;
    ++name;
  } else if (start > 0 && (IsWord(tokens, start - 1, ".") || IsWord(tokens, start - 1, "::"))) {
    return false;
  }
  if (!IsName(tokens, name))
    return false;
  // A name in a namespace, "ns::f": known only as a type's construction.
  std::string word = tokens[name].text;
  std::size_t last = name;
  while (IsWord(tokens, last + 1, "::") && IsName(tokens, last + 2)) {
    last += 2;
    word += "::" + tokens[last].text;
  }
  if (IsWord(tokens, last + 1, "::"))
    return false;
  const bool scoped = last != name;
  operand = SOperand();
  operand.first = name;
  operand.lastName = last;
  std::size_t at = last + 1;
  const std::size_t arguments = IsWord(tokens, at, "<") ? TemplateArgumentsEnd(tokens, at) : tokens.size();
  if (arguments + 1 < tokens.size() && tokens[arguments + 1].kind == EToken::Open) {
    std::string declaration = word;
    for (std::size_t k = at; k <= arguments; ++k)
      declaration += tokens[k].text;
    operand.known = typed && names.DeclaredType(declaration, operand.typeId);
    operand.last = EStep::Call;
    at = Closing(tokens, arguments + 1) + 1;
  } else if (at < tokens.size() && tokens[at].kind == EToken::Open) {
    operand.known =
        typed && ((!scoped && names.CallType(word, operand.typeId)) || names.DeclaredType(word, operand.typeId));
    operand.last = EStep::Call;
    at = Closing(tokens, at) + 1;
  } else {
    operand.known = typed && !scoped && names.VariableType(word, operand.typeId);
  }
  operand.end = ReadSteps(names, tokens, at, operand);
  return true;
}

// Whether tokens [first, end) hold a string literal outside any brackets.
bool HoldsStringLiteral(const TTokens& tokens, std::size_t first, std::size_t end) {
  for (std::size_t at = first; at < end; ++at) {
    if (tokens[at].kind == EToken::String)
      return true;
    if (tokens[at].kind == EToken::Open || IsWord(tokens, at, "["))
      at = Closing(tokens, at);
  }
  return false;
}

// The operand starting with a value instead of a name: a string literal
// (the literals beside it join it) or a group "(...)", with the members,
// indexes and calls after it. A group has a type when it holds one operand,
// or a string literal outside any brackets (its value is a string then, or
// it compiles to nothing anyway).
bool ReadValueOperand(const CNames& names, const TTokens& tokens, std::size_t start, SOperand& operand) {
  if (start >= tokens.size())
    return false;
  operand = SOperand();
  operand.first = start;
  operand.lastName = start;
  std::size_t at = start;
  if (tokens[start].kind == EToken::String) {
    while (at < tokens.size() && IsLiteral(tokens[at]))
      ++at;
    operand.known = names.StringType(operand.typeId);
  } else if (tokens[start].kind == EToken::Open) {
    const std::size_t close = Closing(tokens, start);
    if (close >= tokens.size())
      return false;
    SOperand inner;
    if ((ReadOperand(names, tokens, start + 1, inner) || ReadValueOperand(names, tokens, start + 1, inner)) &&
        inner.end == close) {
      operand.known = inner.known;
      operand.typeId = inner.typeId;
    } else {
      operand.known = HoldsStringLiteral(tokens, start + 1, close) && names.StringType(operand.typeId);
    }
    at = close + 1;
  } else {
    return false;
  }
  operand.end = ReadSteps(names, tokens, at, operand);
  return true;
}

bool IsAssignment(const TTokens& tokens, std::size_t at) {
  static constexpr const char* kOperators[] = {
      "=", "+=", "-=", "*=", "/=", "%=", "**=", "&=", "|=", "^=", "<<=", ">>=", ">>>="};
  for (const char* assignment : kOperators)
    if (IsWord(tokens, at, assignment))
      return true;
  return false;
}

// Read at most this deep into nested groups, conditions and prefix
// operators: a text of thousands of "(" must not exhaust the stack.
constexpr int kNestingDepth = 256;

/// What a group "(...)" holds outside its own brackets: the first "?" and
/// its ":" (a condition), or else the first assignment; close where none.
struct SGroupParts {
  std::size_t close = 0;
  std::size_t question = 0;
  std::size_t colon = 0;
  std::size_t assignment = 0;
  bool list = false; // a "," outside its brackets: no single value
};

// The parts of the group opening at open, closed at close.
SGroupParts ReadGroupParts(const TTokens& tokens, std::size_t open, std::size_t close) {
  SGroupParts parts{close, close, close, close};
  int nesting = 0;
  int conditions = 0;
  for (std::size_t at = open + 1; at < close; ++at) {
    const SToken& token = tokens[at];
    nesting += token.kind == EToken::Open || IsWord(tokens, at, "[") || IsWord(tokens, at, "{")    ? 1
               : token.kind == EToken::Close || IsWord(tokens, at, "]") || IsWord(tokens, at, "}") ? -1
                                                                                                   : 0;
    if (nesting != 0)
      continue;
    // The first of "?" and an assignment tells a condition from an
    // assignment.
    if (IsWord(tokens, at, "?")) {
      if (parts.question == close && parts.assignment == close)
        parts.question = at;
      ++conditions;
    } else if (IsWord(tokens, at, ":") && parts.question != close && parts.colon == close && --conditions == 0) {
      parts.colon = at;
    } else if (IsAssignment(tokens, at) && parts.question == close && parts.assignment == close) {
      parts.assignment = at;
    } else if (IsWord(tokens, at, ",")) {
      parts.list = true;
    }
  }
  return parts;
}

// A group at first with no members, indexes or calls after it: its closing
// parenthesis, or tokens.size(). A "(" after "is" groups too, though "is" is
// a word.
std::size_t BareGroupClose(const TTokens& tokens, std::size_t first) {
  if (first >= tokens.size() || tokens[first].kind != EToken::Open)
    return tokens.size();
  const std::size_t close = Closing(tokens, first);
  if (close >= tokens.size() || !(IsGrouping(tokens, first) || (first > 0 && IsWord(tokens, first - 1, "is"))) ||
      IsWord(tokens, close + 1, ".") || IsWord(tokens, close + 1, "[") ||
      (close + 1 < tokens.size() && tokens[close + 1].kind == EToken::Open))
    return tokens.size();
  return close;
}

// Whether the tokens from first start a value of a primitive type that the
// compiler keeps as a reference to a variable: a variable, member or
// element (no call's value) after any "++" or "--", or a group holding one,
// an assignment to one or a condition whose both branches are one ("(c ? x :
// y)"). end is where the value ends; name is the variable's first token.
bool ReadPrimitiveReference(const CNames& names, const TTokens& tokens, std::size_t first, std::size_t& end,
                            std::size_t& name, int depth = 0) {
  if (first >= tokens.size() || depth > kNestingDepth)
    return false;
  if (IsWord(tokens, first, "++") || IsWord(tokens, first, "--"))
    return ReadPrimitiveReference(names, tokens, first + 1, end, name, depth + 1);
  const std::size_t close = BareGroupClose(tokens, first);
  if (close < tokens.size()) {
    const SGroupParts parts = ReadGroupParts(tokens, first, close);
    std::size_t inner = 0;
    std::size_t other = 0;
    end = close + 1;
    if (parts.list)
      return false;
    if (parts.question != close)
      return parts.colon != close &&
             ReadPrimitiveReference(names, tokens, parts.question + 1, inner, name, depth + 1) &&
             inner == parts.colon && ReadPrimitiveReference(names, tokens, parts.colon + 1, inner, other, depth + 1) &&
             inner == close;
    return ReadPrimitiveReference(names, tokens, first + 1, inner, name, depth + 1) && inner == parts.assignment;
  }
  SOperand operand;
  if (!(ReadOperand(names, tokens, first, operand) || ReadValueOperand(names, tokens, first, operand)) ||
      !operand.known || operand.last == EStep::Call || !IsPrimitive(operand.typeId))
    return false;
  end = operand.end;
  name = operand.first;
  return true;
}

// Whether tokens [first, end) are a call that returns nothing, in grouping
// parentheses at most, or a group holding a condition whose both branches
// are one ("(c ? f() : g())").
bool IsVoidValue(const CNames& names, const TTokens& tokens, std::size_t first, std::size_t end, int depth = 0) {
  if (first >= end || depth > kNestingDepth)
    return false;
  const std::size_t close = BareGroupClose(tokens, first);
  if (close + 1 == end) {
    const SGroupParts parts = ReadGroupParts(tokens, first, close);
    if (parts.list || parts.assignment != close)
      return false;
    if (parts.question != close)
      return parts.colon != close && IsVoidValue(names, tokens, parts.question + 1, parts.colon, depth + 1) &&
             IsVoidValue(names, tokens, parts.colon + 1, close, depth + 1);
    return IsVoidValue(names, tokens, first + 1, close, depth + 1);
  }
  SOperand operand;
  return (ReadOperand(names, tokens, first, operand) || ReadValueOperand(names, tokens, first, operand)) &&
         operand.end == end && operand.last == EStep::Call && operand.known &&
         operand.typeId == AngelScript::asTYPEID_VOID;
}

bool FindPrimitiveIdentityOperandIn(const CNames& names, const TTokens& tokens, int& row, int& column) {
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
    if (!IsWord(tokens, i, "is") && !IsWord(tokens, i, "!is"))
      continue;
    // The right operand, in grouping parentheses at most: a variable, a
    // member or an element of a primitive type (a call's value is none of
    // them, and the compiler refuses it). A group may also be the start of
    // the operand, "(text)[0]", so from the innermost start outwards.
    std::size_t start = i + 1;
    while (start < tokens.size() && tokens[start].kind == EToken::Open)
      ++start;
    for (std::size_t first = start + 1; first-- > i + 1;) {
      SOperand operand;
      if (!ReadOperand(names, tokens, first, operand) && !ReadValueOperand(names, tokens, first, operand))
        continue;
      if (!operand.known || operand.last == EStep::Call || !IsPrimitive(operand.typeId))
        continue;
      bool closed = true;
      for (std::size_t k = 0; k < first - (i + 1); ++k)
        closed = closed && operand.end + k < tokens.size() && tokens[operand.end + k].kind == EToken::Close;
      if (closed) {
        row = tokens[operand.first].row;
        column = tokens[operand.first].column;
        return true;
      }
    }
    // A reference to one made by "++", "--", an assignment or a condition,
    // "1 is --counter", "1 is (counter = 2)".
    std::size_t end = 0;
    std::size_t name = 0;
    if (ReadPrimitiveReference(names, tokens, i + 1, end, name)) {
      row = tokens[name].row;
      column = tokens[name].column;
      return true;
    }
  }
  return false;
}

// The shape of an operand that starts with a group, "(cb)()": the group
// and the steps after it, with no type looked up. False when tokens[open]
// opens no group or the group is not closed.
bool ReadGroupShape(const CNames& names, const TTokens& tokens, std::size_t open, SOperand& operand) {
  if (tokens[open].kind != EToken::Open || !IsGrouping(tokens, open))
    return false;
  const std::size_t close = Closing(tokens, open);
  if (close >= tokens.size())
    return false;
  operand = SOperand();
  operand.first = open;
  operand.lastName = open;
  operand.end = ReadSteps(names, tokens, close + 1, operand);
  return true;
}

bool FindVoidIdentityOperandIn(const CNames& names, const TTokens& tokens, int& row, int& column) {
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
    // Its shape first: the types are looked up only for a call before "is".
    // The call may end a name's operand or a group's, "(Cb(o.m))()".
    // A group with nothing after it may hold a condition whose both
    // branches are such calls, "(c ? f() : g())".
    SOperand operand;
    const bool named = ReadOperand(names, tokens, i, operand, false);
    const bool grouped = !named && ReadGroupShape(names, tokens, i, operand);
    const bool condition = grouped && operand.last == EStep::Name;
    if ((!named && !grouped) || (operand.last != EStep::Call && !condition))
      continue;
    std::size_t left = i;
    std::size_t right = operand.end;
    WidenToGroups(tokens, left, right);
    if ((!IsWord(tokens, right, "is") && !IsWord(tokens, right, "!is")) || IsWord(tokens, right + 1, "null"))
      continue;
    // The group itself holds the condition; a group around one call is the
    // call's, found at its name.
    if (condition ? ReadGroupParts(tokens, i, operand.end - 1).question == operand.end - 1 ||
                        !IsVoidValue(names, tokens, i, operand.end)
                  : !(named ? ReadOperand(names, tokens, i, operand) : ReadValueOperand(names, tokens, i, operand)) ||
                        !operand.known || operand.typeId != AngelScript::asTYPEID_VOID)
      continue;
    row = tokens[operand.lastName].row;
    column = tokens[operand.lastName].column;
    return true;
  }
  return false;
}

// The first name (or "::" before it) of the operand whose member is at
// name: back over members, indexes and calls.
std::size_t MemberOperandStart(const TTokens& tokens, std::size_t name) {
  std::size_t start = name;
  while (start >= 2 && IsWord(tokens, start - 1, ".")) {
    std::size_t before = start - 2;
    // Back over the indexes and argument lists before the ".".
    while (tokens[before].kind == EToken::Close || IsWord(tokens, before, "]")) {
      int depth = 0;
      std::size_t open = before + 1;
      while (open-- > 0) {
        depth += tokens[open].kind == EToken::Close || IsWord(tokens, open, "]")  ? 1
                 : tokens[open].kind == EToken::Open || IsWord(tokens, open, "[") ? -1
                                                                                  : 0;
        if (depth == 0)
          break;
      }
      if (depth != 0 || open == 0)
        return name;
      before = open - 1;
    }
    if (!IsName(tokens, before))
      return name;
    start = before;
  }
  return start > 0 && IsGlobalScope(tokens, start - 1) ? start - 1 : start;
}

bool FindStringBitwiseOperandIn(const TTokens& tokens, int& row, int& column) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != EToken::String)
      continue;
    // The operand: the literal with the literals beside it (which join it
    // into one string), inside the grouping parentheses around them.
    std::size_t left = i;
    while (left > 0 && IsLiteral(tokens[left - 1]))
      --left;
    std::size_t right = i + 1;
    while (right < tokens.size() && IsLiteral(tokens[right]))
      ++right;
    const SToken& first = tokens[left];
    while (left > 0 && tokens[left - 1].kind == EToken::Open && IsGrouping(tokens, left - 1) && right < tokens.size() &&
           tokens[right].kind == EToken::Close) {
      --left;
      ++right;
    }
    if ((left > 0 && tokens[left - 1].kind == EToken::Bitwise) ||
        (right < tokens.size() && tokens[right].kind == EToken::Bitwise)) {
      row = first.row;
      column = first.column;
      return true;
    }
  }
  return false;
}

bool FindNullOperandIn(const TTokens& tokens, int& row, int& column) {
  const auto is = [&](std::size_t i, const char* what) {
    return i < tokens.size() && tokens[i].kind == EToken::Other && tokens[i].text == what;
  };
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (!is(i, "null"))
      continue;
    // The operand: null inside the grouping parentheses around it.
    std::size_t left = i;
    std::size_t right = i + 1;
    while (left > 0 && tokens[left - 1].kind == EToken::Open && IsGrouping(tokens, left - 1) && right < tokens.size() &&
           tokens[right].kind == EToken::Close) {
      --left;
      ++right;
    }
    // Where null is only a value: handed to an assignment, an argument, a
    // comparison (which a logical operator may join), a condition's branch
    // or a return.
    static constexpr const char* kBefore[] = {"||", "&&",  "^^", "or", "and", "xor", "=", "@=", ",", "return",
                                              "is", "!is", "==", "!=", "?",   ":",   "{", ";",  "@"};
    static constexpr const char* kAfter[] = {"||", "&&",  "^^", "or", "and", "xor", ";", ",",
                                             "is", "!is", "==", "!=", "?",   ":",   "}"};
    const auto any = [&](std::size_t at, const auto& words) {
      for (const char* word : words)
        if (is(at, word))
          return true;
      return false;
    };
    const bool refused = (left > 0 && tokens[left - 1].kind != EToken::Open && !any(left - 1, kBefore)) ||
                         (right < tokens.size() && tokens[right].kind != EToken::Close && !any(right, kAfter));
    if (refused) {
      row = tokens[i].row;
      column = tokens[i].column;
      return true;
    }
  }
  return false;
}

bool FindBlankLineHeredocIn(const TTokens& tokens, int& row, int& column) {
  for (const SToken& token : tokens) {
    if (token.blankLineHeredoc) {
      row = token.row;
      column = token.column;
      return true;
    }
  }
  return false;
}

bool FindExplicitHandleArithmeticIn(const TTokens& tokens, int& row, int& column) {
  // With their compound assignments: "x -= @t" aborts the compiler too.
  static constexpr const char* kOperators[] = {"+",  "-",  "*",  "/",   "%",   "**",  "<<",   ">>", ">>>", "+=", "-=",
                                               "*=", "/=", "%=", "**=", "<<=", ">>=", ">>>=", "&=", "|=",  "^="};
  const auto isOperator = [&](std::size_t at) {
    if (at < tokens.size() && (tokens[at].kind == EToken::Bitwise))
      return true;
    for (const char* word : kOperators)
      if (IsWord(tokens, at, word))
        return true;
    return false;
  };
  // A value ends before a binary operator: a name, a literal, ")", "]" or
  // a postfix "++" or "--".
  const auto endsValue = [&](std::size_t at) {
    const SToken& token = tokens[at];
    return token.identifier || IsLiteral(token) || token.kind == EToken::Close || IsWord(tokens, at, "]") ||
           IsWord(tokens, at, "++") || IsWord(tokens, at, "--") ||
           (token.kind == EToken::Other && token.first >= '0' && token.first <= '9');
  };
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (!IsWord(tokens, i, "@"))
      continue;
    // In a declaration "@" follows a type: a name, ">" or "]".
    if (i > 0 && (tokens[i - 1].identifier || IsWord(tokens, i - 1, ">") || IsWord(tokens, i - 1, "]")))
      continue;
    // The handle's operand: names, members and scopes, with the argument
    // lists and indexes after them.
    std::size_t end = i + 1;
    while (end < tokens.size()) {
      if (IsName(tokens, end) || IsWord(tokens, end, ".") || IsWord(tokens, end, "::")) {
        ++end;
      } else if (tokens[end].kind == EToken::Open || IsWord(tokens, end, "[")) {
        int depth = 0;
        for (; end < tokens.size(); ++end) {
          const bool open = tokens[end].kind == EToken::Open || IsWord(tokens, end, "[");
          const bool close = tokens[end].kind == EToken::Close || IsWord(tokens, end, "]");
          depth += open ? 1 : close ? -1 : 0;
          if (depth == 0)
            break;
        }
        ++end;
      } else {
        break;
      }
    }
    // Postfix increments bind to the operand before "@" takes it.
    while (IsWord(tokens, end, "++") || IsWord(tokens, end, "--"))
      ++end;
    std::size_t left = i;
    WidenToGroups(tokens, left, end);
    const bool refused = (left >= 2 && isOperator(left - 1) && endsValue(left - 2)) || isOperator(end);
    if (refused) {
      row = tokens[i].row;
      column = tokens[i].column;
      return true;
    }
  }
  return false;
}

bool FindValueAssignedToRefIn(const CNames& names, const AngelScript::asIScriptModule* module, const TTokens& tokens,
                              int& row, int& column) {
  const AngelScript::asIScriptEngine& engine = names.Engine();
  // The names a declaration "ref[@] a = ..., b(...), c" starting at the
  // token at declares, each name's token: every name of the list, not only
  // the first ("ref@ a, b = text" initializes b). A handle of a handle
  // ("ref@@", "ref@ const@") declares a ref too: the compiler stops on an
  // assertion when a value is assigned to one.
  const auto declaredNames = [&](std::size_t at) {
    std::vector<std::size_t> declared;
    std::size_t name = at + 1;
    while (IsWord(tokens, name, "@") || (name > at + 1 && IsWord(tokens, name, "const")))
      ++name;
    while (IsName(tokens, name)) {
      declared.push_back(name);
      std::size_t next = name + 1;
      if (next < tokens.size() && tokens[next].kind == EToken::Open) {
        next = Closing(tokens, next) + 1;
      } else if (IsWord(tokens, next, "=")) {
        int depth = 0;
        for (++next; next < tokens.size(); ++next) {
          depth += tokens[next].kind == EToken::Open || IsWord(tokens, next, "[") || IsWord(tokens, next, "{")    ? 1
                   : tokens[next].kind == EToken::Close || IsWord(tokens, next, "]") || IsWord(tokens, next, "}") ? -1
                                                                                                                  : 0;
          if (depth < 0 || (depth == 0 && (IsWord(tokens, next, ",") || IsWord(tokens, next, ";"))))
            break;
        }
      }
      if (!IsWord(tokens, next, ","))
        break;
      name = next + 1;
    }
    return declared;
  };
  // The names of refs: declared in the text, or global.
  std::vector<std::string> refs;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (!IsWord(tokens, i, "ref"))
      continue;
    for (const std::size_t name : declaredNames(i))
      refs.push_back(tokens[name].text);
  }
  const AngelScript::asITypeInfo* refType = engine.GetTypeInfoByName("ref");
  const auto isRef = [&](const std::string& name) {
    for (const std::string& ref : refs)
      if (ref == name)
        return true;
    int typeId = 0;
    return refType != nullptr && FindGlobalType(engine, module, name, typeId) &&
           engine.GetTypeInfoById(typeId) == refType && (typeId & AngelScript::asTYPEID_OBJHANDLE) == 0;
  };
  // A value of a value type: a string literal (in grouping parentheses at
  // most), a constructor call or a global variable of such a type.
  const auto isValueType = [&](int typeId) {
    const AngelScript::asITypeInfo* type = engine.GetTypeInfoById(typeId);
    return type != nullptr && type != refType && (typeId & AngelScript::asTYPEID_OBJHANDLE) == 0 &&
           (type->GetFlags() & AngelScript::asOBJ_VALUE) != 0;
  };
  // A call of a global function whose every overload returns a ref gives
  // one too: getObjectById("x") = "y".
  const auto returnsRef = [&](const std::string& name) {
    int found = 0;
    bool all = true;
    const auto take = [&](const AngelScript::asIScriptFunction* function) {
      if (function == nullptr || function->GetName() == nullptr || name != function->GetName())
        return;
      ++found;
      all = all && refType != nullptr && engine.GetTypeInfoById(function->GetReturnTypeId()) == refType;
    };
    if (module != nullptr)
      for (AngelScript::asUINT f = 0; f < module->GetFunctionCount(); ++f)
        take(module->GetFunctionByIndex(f));
    for (AngelScript::asUINT f = 0; f < engine.GetGlobalFunctionCount(); ++f)
      take(engine.GetGlobalFunctionByIndex(f));
    return found > 0 && all;
  };
  // Whether the value from at to the end of its expression (a ";" or ","
  // outside brackets, or a bracket closing one it did not open) holds a
  // value of a value type. In arguments, a name after a type's name or
  // "@" is a parameter being declared, not a value.
  const auto holdsValue = [&](std::size_t at, bool arguments) {
    int depth = 0;
    for (; at < tokens.size(); ++at) {
      const SToken& token = tokens[at];
      if (token.kind == EToken::Open && !IsGrouping(tokens, at))
        return false;
      if (token.kind == EToken::Open)
        ++depth;
      else if (token.kind == EToken::Close && --depth < 0)
        return false;
      else if (depth == 0 && (IsWord(tokens, at, ";") || IsWord(tokens, at, ",")))
        return false;
      int typeId = 0;
      const bool declared =
          arguments && at > 0 &&
          (IsName(tokens, at - 1) || IsPrimitiveTypeWord(tokens[at - 1]) || IsWord(tokens, at - 1, "@") ||
           IsWord(tokens, at - 1, ">") || tokens[at - 1].kind == EToken::Bitwise);
      if (token.kind == EToken::String)
        return true;
      if (token.identifier && at + 1 < tokens.size() && tokens[at + 1].kind == EToken::Open) {
        if (engine.GetTypeInfoByName(token.text.c_str()) != nullptr &&
            isValueType(engine.GetTypeIdByDecl(token.text.c_str())))
          return true;
      } else if (token.identifier && !declared && !IsWord(tokens, at - 1, ".") &&
                 FindGlobalType(engine, module, token.text, typeId) && isValueType(typeId)) {
        return true;
      }
    }
    return false;
  };
  // A ref constructed from a value: "ref r(\"x\")", "ref@ a = null, b(text)".
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (!IsWord(tokens, i, "ref") || (i > 0 && (IsWord(tokens, i - 1, ".") || IsWord(tokens, i - 1, "::"))))
      continue;
    for (const std::size_t name : declaredNames(i)) {
      const std::size_t next = name + 1;
      if (next >= tokens.size() || tokens[next].kind != EToken::Open)
        continue;
      const std::size_t close = Closing(tokens, next);
      // A snippet's last statement may go without its ";".
      const bool construction =
          close + 1 == tokens.size() || IsWord(tokens, close + 1, ";") || IsWord(tokens, close + 1, ",");
      if (construction && holdsValue(next + 1, true)) {
        row = tokens[name].row;
        column = tokens[name].column;
        return true;
      }
    }
  }
  for (std::size_t assign = 1; assign + 1 < tokens.size(); ++assign) {
    if (!IsWord(tokens, assign, "="))
      continue;
    // The target: a ref's name, or a call that returns a ref; no member.
    std::size_t i = assign - 1;
    // Grouping parentheses around the target: "(r) = ...".
    while (i > 0 && tokens[i].kind == EToken::Close && OpeningBefore(tokens, i) < tokens.size() &&
           IsGrouping(tokens, OpeningBefore(tokens, i)))
      --i;
    bool ref = false;
    if (IsName(tokens, i) && i > 0 && IsWord(tokens, i - 1, ".")) {
      // A member: a ref property at the end of the operand it closes.
      SOperand operand;
      const std::size_t start = MemberOperandStart(tokens, i);
      ref = ReadOperand(names, tokens, start, operand) && operand.end == i + 1 && operand.known &&
            operand.last == EStep::Property && refType != nullptr &&
            engine.GetTypeInfoById(operand.typeId) == refType &&
            (operand.typeId & AngelScript::asTYPEID_OBJHANDLE) == 0;
      i = operand.first;
    } else if (IsName(tokens, i)) {
      ref = isRef(tokens[i].text);
    } else if (tokens[i].kind == EToken::Close) {
      const std::size_t open = OpeningBefore(tokens, i);
      if (open < tokens.size() && open > 0 && IsName(tokens, open - 1)) {
        i = open - 1;
        ref = returnsRef(tokens[i].text) && !IsWord(tokens, i - 1, ".");
      }
    }
    if (ref && holdsValue(assign + 1, false)) {
      row = tokens[i].row;
      column = tokens[i].column;
      return true;
    }
  }
  return false;
}

// The tokens that end a declaration's type just before the declared name:
// a type's name, a primitive type, "auto", a template's ">", "[]" or a
// handle's "@" after one of them.
bool EndsType(const TTokens& tokens, std::size_t at) {
  if (IsName(tokens, at) || IsPrimitiveTypeWord(tokens[at]) || IsWord(tokens, at, "auto") || IsWord(tokens, at, ">") ||
      IsWord(tokens, at, ">>"))
    return true;
  if (IsWord(tokens, at, "]"))
    return at > 0 && IsWord(tokens, at - 1, "[");
  if (IsWord(tokens, at, "@"))
    return at > 0 && EndsType(tokens, at - 1);
  return false;
}

// Whether the "," at comma separates a statement's declarations: no bracket
// it sits in opens between it and the statement's start.
bool SeparatesDeclarations(const TTokens& tokens, std::size_t comma) {
  int depth = 0;
  for (std::size_t at = comma; at-- > 0;) {
    if (tokens[at].kind == EToken::Close || IsWord(tokens, at, "]") || IsWord(tokens, at, "}"))
      ++depth;
    else if (tokens[at].kind == EToken::Open || IsWord(tokens, at, "[") || IsWord(tokens, at, "{"))
      if (--depth < 0)
        return IsWord(tokens, at, "{");
    if (depth == 0 && IsWord(tokens, at, ";"))
      return true;
  }
  return true;
}

bool FindSelfInitializationIn(const TTokens& tokens, int& row, int& column) {
  for (std::size_t name = 1; name + 1 < tokens.size(); ++name) {
    const bool listed = IsWord(tokens, name - 1, ",") && SeparatesDeclarations(tokens, name - 1);
    if (!IsName(tokens, name) || !(listed || EndsType(tokens, name - 1)) || IsWord(tokens, name - 1, "::") ||
        (name > 1 && IsWord(tokens, name - 2, ".")))
      continue;
    std::size_t at = name + 1;
    bool arguments = false;
    std::size_t end = tokens.size();
    if (IsWord(tokens, at, "=")) {
      ++at;
    } else if (tokens[at].kind == EToken::Open) {
      // "T name(...)" constructs a variable when a ";" or "," follows; else
      // it declares a function, whose parameters are no uses.
      end = Closing(tokens, at);
      if (end + 1 != tokens.size() && !IsWord(tokens, end + 1, ";") && !IsWord(tokens, end + 1, ","))
        continue;
      arguments = true;
      ++at;
    } else {
      continue;
    }
    int depth = 0;
    for (; at < end; ++at) {
      const SToken& token = tokens[at];
      const bool opens = token.kind == EToken::Open || IsWord(tokens, at, "[") || IsWord(tokens, at, "{");
      const bool closes = token.kind == EToken::Close || IsWord(tokens, at, "]") || IsWord(tokens, at, "}");
      depth += opens ? 1 : closes ? -1 : 0;
      if (depth < 0 || (depth == 0 && (IsWord(tokens, at, ",") || IsWord(tokens, at, ";"))))
        break;
      // An anonymous function's body runs later, when the variable exists.
      if (IsWord(tokens, at, "function"))
        break;
      if (token.identifier && token.text == tokens[name].text && !IsWord(tokens, at - 1, ".") &&
          !IsWord(tokens, at - 1, "::") && !IsWord(tokens, at + 1, "::") && !(arguments && EndsType(tokens, at - 1))) {
        row = tokens[at].row;
        column = tokens[at].column;
        return true;
      }
    }
  }
  return false;
}

bool FindLongNameIn(const TTokens& tokens, int& row, int& column) {
  for (const SToken& token : tokens) {
    if (token.identifier && token.text.size() >= std::size_t(kMaxScriptNameLength)) {
      row = token.row;
      column = token.column;
      return true;
    }
  }
  return false;
}

bool FindDeepNestingIn(const TTokens& tokens, int& row, int& column) {
  int depth = 0;
  for (std::size_t at = 0; at < tokens.size(); ++at) {
    if (tokens[at].kind == EToken::Open || IsWord(tokens, at, "[") || IsWord(tokens, at, "{")) {
      if (++depth > kMaxScriptNesting) {
        row = tokens[at].row;
        column = tokens[at].column;
        return true;
      }
    } else if (tokens[at].kind == EToken::Close || IsWord(tokens, at, "]") || IsWord(tokens, at, "}")) {
      depth = std::max(depth - 1, 0);
    }
  }
  return false;
}

// Whether find finds something under any reading of the names (a name
// declared with several types read as each of them in turn).
template <typename TFind> bool UnderEveryReading(const CNames& names, TFind&& find) {
  const std::size_t choices = names.Choices();
  for (std::size_t choice = 0; choice < choices; ++choice) {
    names.Choose(choice);
    if (find(names))
      return true;
  }
  return false;
}

} // namespace

bool FindDeepNesting(const AngelScript::asIScriptEngine& engine, const char* text, int& row, int& column) {
  return text != nullptr && FindDeepNestingIn(Tokenize(engine, text), row, column);
}

bool FindSelfInitialization(const AngelScript::asIScriptEngine& engine, const char* text, int& row, int& column) {
  return text != nullptr && FindSelfInitializationIn(Tokenize(engine, text), row, column);
}

bool FindStringBitwiseOperand(const AngelScript::asIScriptEngine& engine, const char* text, int& row, int& column) {
  return text != nullptr && FindStringBitwiseOperandIn(Tokenize(engine, text), row, column);
}

bool FindBlankLineHeredoc(const AngelScript::asIScriptEngine& engine, const char* text, int& row, int& column) {
  return text != nullptr && FindBlankLineHeredocIn(Tokenize(engine, text), row, column);
}

bool FindNullOperand(const AngelScript::asIScriptEngine& engine, const char* text, int& row, int& column) {
  return text != nullptr && FindNullOperandIn(Tokenize(engine, text), row, column);
}

bool FindPrimitiveIdentityOperand(const AngelScript::asIScriptEngine& engine,
                                  const AngelScript::asIScriptModule* module, const char* text, int& row, int& column) {
  if (text == nullptr)
    return false;
  const TTokens tokens = Tokenize(engine, text);
  return UnderEveryReading(CNames(engine, module, tokens), [&](const CNames& names) {
    return FindPrimitiveIdentityOperandIn(names, tokens, row, column);
  });
}

bool FindVoidIdentityOperand(const AngelScript::asIScriptEngine& engine, const AngelScript::asIScriptModule* module,
                             const char* text, int& row, int& column) {
  if (text == nullptr)
    return false;
  const TTokens tokens = Tokenize(engine, text);
  return UnderEveryReading(CNames(engine, module, tokens),
                           [&](const CNames& names) { return FindVoidIdentityOperandIn(names, tokens, row, column); });
}

bool FindExplicitHandleArithmetic(const AngelScript::asIScriptEngine& engine, const char* text, int& row, int& column) {
  return text != nullptr && FindExplicitHandleArithmeticIn(Tokenize(engine, text), row, column);
}

bool FindValueAssignedToRef(const AngelScript::asIScriptEngine& engine, const AngelScript::asIScriptModule* module,
                            const char* text, int& row, int& column) {
  if (text == nullptr)
    return false;
  const TTokens tokens = Tokenize(engine, text);
  return UnderEveryReading(CNames(engine, module, tokens), [&](const CNames& names) {
    return FindValueAssignedToRefIn(names, module, tokens, row, column);
  });
}

const char* FindUncompilableForm(const AngelScript::asIScriptEngine& engine, const AngelScript::asIScriptModule* module,
                                 const char* text, int& row, int& column) {
  if (text == nullptr)
    return nullptr;
  // One pass of the tokenizer for every check; the names are read only
  // when the checks that need them run.
  const TTokens tokens = Tokenize(engine, text);
  // First: the checks below read nested groups again at each level.
  if (FindDeepNestingIn(tokens, row, column))
    return "Error: Brackets nest deeper than 256 levels";
  if (FindLongNameIn(tokens, row, column))
    return "Error: A name is 100 characters or longer";
  if (FindStringBitwiseOperandIn(tokens, row, column))
    return "Error: A string literal is an operand of a bitwise operator";
  if (FindBlankLineHeredocIn(tokens, row, column))
    return "Error: A heredoc string holds only blanks and a line break";
  if (FindNullOperandIn(tokens, row, column))
    return "Error: null is the operand of an operator it has not";
  const CNames names(engine, module, tokens);
  if (UnderEveryReading(names, [&](const CNames& n) { return FindPrimitiveIdentityOperandIn(n, tokens, row, column); }))
    return "Error: is compares handles, and a variable, member or element of a primitive type is its operand";
  if (UnderEveryReading(names, [&](const CNames& n) { return FindVoidIdentityOperandIn(n, tokens, row, column); }))
    return "Error: A call that returns nothing is an operand of is";
  if (FindExplicitHandleArithmeticIn(tokens, row, column))
    return "Error: An explicit handle is the operand of an arithmetic or bitwise operator";
  if (UnderEveryReading(names,
                        [&](const CNames& n) { return FindValueAssignedToRefIn(n, module, tokens, row, column); }))
    return "Error: A ref holds only handles, and a value of a value type is assigned to it";
  if (FindSelfInitializationIn(tokens, row, column))
    return "Error: A variable is named in its own initialization";
  return nullptr;
}

} // namespace Wicker::AngelScriptEngine
