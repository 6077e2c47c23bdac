#include "Wicker/AngelScriptEngine/ScriptTextScreen.h"

#include <cctype>
#include <cstring>
#include <string>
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
    if (kind == AngelScript::asTC_VALUE && c == '"')
      tokens.push_back({EToken::String, row, column, c, IsBlankLineHeredoc(text + at, size)});
    else if (kind == AngelScript::asTC_VALUE && c == '\'')
      tokens.push_back({EToken::Character, row, column, c});
    else if (kind == AngelScript::asTC_KEYWORD && size == 1 && (c == '(' || c == ')'))
      tokens.push_back({c == '(' ? EToken::Open : EToken::Close, row, column, c});
    else if (kind == AngelScript::asTC_KEYWORD && size == 1 && (c == '&' || c == '|' || c == '^'))
      tokens.push_back({EToken::Bitwise, row, column, c});
    else if (kind != AngelScript::asTC_WHITESPACE && kind != AngelScript::asTC_COMMENT)
      tokens.push_back(
          {EToken::Other, row, column, c, false, std::string(text + at, size), kind == AngelScript::asTC_IDENTIFIER});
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

// An opening parenthesis after a name, a closing bracket or a template's ">"
// starts a call or a construction, not a group.
bool IsGrouping(const std::vector<SToken>& tokens, std::size_t open) {
  if (open == 0)
    return true;
  const SToken& before = tokens[open - 1];
  if (before.kind == EToken::Close || IsLiteral(before))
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

// True when name is called as a global function of the module or the engine,
// or as the opCall of a global variable, and every such call returns nothing.
bool CallsReturnNothing(const AngelScript::asIScriptEngine& engine, const AngelScript::asIScriptModule* module,
                        const std::string& name) {
  int found = 0;
  bool allVoid = true;
  const auto take = [&](const AngelScript::asIScriptFunction* function, const char* wanted) {
    if (function == nullptr || function->GetName() == nullptr || std::strcmp(function->GetName(), wanted) != 0)
      return;
    ++found;
    allVoid = allVoid && function->GetReturnTypeId() == AngelScript::asTYPEID_VOID;
  };
  if (module != nullptr)
    for (AngelScript::asUINT i = 0; i < module->GetFunctionCount(); ++i)
      take(module->GetFunctionByIndex(i), name.c_str());
  for (AngelScript::asUINT i = 0; i < engine.GetGlobalFunctionCount(); ++i)
    take(engine.GetGlobalFunctionByIndex(i), name.c_str());
  int typeId = 0;
  if (found == 0 && FindGlobalType(engine, module, name, typeId)) {
    const AngelScript::asITypeInfo* type = engine.GetTypeInfoById(typeId);
    if (type != nullptr)
      for (AngelScript::asUINT i = 0; i < type->GetMethodCount(); ++i)
        take(type->GetMethodByIndex(i), "opCall");
  }
  return found > 0 && allVoid;
}

} // namespace

bool FindStringBitwiseOperand(const AngelScript::asIScriptEngine& engine, const char* text, int& row, int& column) {
  if (text == nullptr)
    return false;
  const std::vector<SToken> tokens = Tokenize(engine, text);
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

bool FindNullOperand(const AngelScript::asIScriptEngine& engine, const char* text, int& row, int& column) {
  if (text == nullptr)
    return false;
  const std::vector<SToken> tokens = Tokenize(engine, text);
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

bool FindBlankLineHeredoc(const AngelScript::asIScriptEngine& engine, const char* text, int& row, int& column) {
  if (text == nullptr)
    return false;
  for (const SToken& token : Tokenize(engine, text)) {
    if (token.blankLineHeredoc) {
      row = token.row;
      column = token.column;
      return true;
    }
  }
  return false;
}

bool FindPrimitiveIdentityOperand(const AngelScript::asIScriptEngine& engine,
                                  const AngelScript::asIScriptModule* module, const char* text, int& row, int& column) {
  if (text == nullptr)
    return false;
  const std::vector<SToken> tokens = Tokenize(engine, text);
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
    if (!IsWord(tokens, i, "is") && !IsWord(tokens, i, "!is"))
      continue;
    // Only a bare name, in grouping parentheses and after a global scope at
    // most: a member, an element or a call after it is another value.
    std::size_t name = i + 1;
    std::size_t groups = 0;
    for (; name < tokens.size() && tokens[name].kind == EToken::Open; ++name)
      ++groups;
    if (IsGlobalScope(tokens, name))
      ++name;
    bool closed = true;
    for (std::size_t k = 1; k <= groups; ++k)
      closed = closed && name + k < tokens.size() && tokens[name + k].kind == EToken::Close;
    if (!closed)
      continue;
    if (!IsName(tokens, name) || IsWord(tokens, name + 1, ".") || IsWord(tokens, name + 1, "::") ||
        IsWord(tokens, name + 1, "[") || (name + 1 < tokens.size() && tokens[name + 1].kind == EToken::Open))
      continue;
    int typeId = 0;
    if (FindGlobalType(engine, module, tokens[name].text, typeId) && IsPrimitive(typeId)) {
      row = tokens[name].row;
      column = tokens[name].column;
      return true;
    }
  }
  return false;
}

bool FindVoidIdentityOperand(const AngelScript::asIScriptEngine& engine, const AngelScript::asIScriptModule* module,
                             const char* text, int& row, int& column) {
  if (text == nullptr)
    return false;
  const std::vector<SToken> tokens = Tokenize(engine, text);
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
    // A plain call: a name that is no member, then its argument list.
    if (!IsName(tokens, i) || tokens[i + 1].kind != EToken::Open ||
        (i > 0 && (IsWord(tokens, i - 1, ".") || (IsWord(tokens, i - 1, "::") && !IsGlobalScope(tokens, i - 1)))))
      continue;
    std::size_t close = i + 1;
    for (int depth = 0; close < tokens.size(); ++close) {
      depth += tokens[close].kind == EToken::Open ? 1 : tokens[close].kind == EToken::Close ? -1 : 0;
      if (depth == 0)
        break;
    }
    if (close >= tokens.size())
      continue;
    std::size_t left = i > 0 && IsWord(tokens, i - 1, "::") ? i - 1 : i;
    std::size_t right = close + 1;
    WidenToGroups(tokens, left, right);
    if ((!IsWord(tokens, right, "is") && !IsWord(tokens, right, "!is")) || IsWord(tokens, right + 1, "null"))
      continue;
    if (CallsReturnNothing(engine, module, tokens[i].text)) {
      row = tokens[i].row;
      column = tokens[i].column;
      return true;
    }
  }
  return false;
}

bool FindExplicitHandleArithmetic(const AngelScript::asIScriptEngine& engine, const char* text, int& row, int& column) {
  if (text == nullptr)
    return false;
  const std::vector<SToken> tokens = Tokenize(engine, text);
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
  // A value ends before a binary operator: a name, a literal, ")" or "]".
  const auto endsValue = [&](std::size_t at) {
    const SToken& token = tokens[at];
    return token.identifier || IsLiteral(token) || token.kind == EToken::Close || IsWord(tokens, at, "]") ||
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

bool FindValueAssignedToRef(const AngelScript::asIScriptEngine& engine, const AngelScript::asIScriptModule* module,
                            const char* text, int& row, int& column) {
  if (text == nullptr)
    return false;
  const std::vector<SToken> tokens = Tokenize(engine, text);
  // The names of refs: declared in the text, or global.
  std::vector<std::string> refs;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (!IsWord(tokens, i, "ref"))
      continue;
    const std::size_t name = IsWord(tokens, i + 1, "@") ? i + 2 : i + 1;
    if (IsName(tokens, name))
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
  for (std::size_t assign = 1; assign + 1 < tokens.size(); ++assign) {
    if (!IsWord(tokens, assign, "="))
      continue;
    // The target: a ref's name, or a call that returns a ref; no member.
    // The parenthesis opening the one at close, or the end.
    const auto opening = [&](std::size_t close) {
      int depth = 0;
      for (std::size_t open = close + 1; open-- > 0;) {
        depth += tokens[open].kind == EToken::Close ? 1 : tokens[open].kind == EToken::Open ? -1 : 0;
        if (depth == 0)
          return open;
      }
      return tokens.size();
    };
    std::size_t i = assign - 1;
    // Grouping parentheses around the target: "(r) = ...".
    while (i > 0 && tokens[i].kind == EToken::Close && opening(i) < tokens.size() && IsGrouping(tokens, opening(i)))
      --i;
    bool ref = false;
    if (IsName(tokens, i)) {
      ref = isRef(tokens[i].text);
    } else if (tokens[i].kind == EToken::Close) {
      const std::size_t open = opening(i);
      if (open < tokens.size() && open > 0 && IsName(tokens, open - 1)) {
        i = open - 1;
        ref = returnsRef(tokens[i].text);
      }
    }
    if (!ref || (i > 0 && IsWord(tokens, i - 1, ".")))
      continue;
    bool refused = false;
    int depth = 0;
    for (std::size_t at = assign + 1; at < tokens.size() && !refused; ++at) {
      const SToken& token = tokens[at];
      if (token.kind == EToken::Open && !IsGrouping(tokens, at))
        break;
      if (token.kind == EToken::Open)
        ++depth;
      else if (token.kind == EToken::Close && --depth < 0)
        break;
      else if (depth == 0 && (IsWord(tokens, at, ";") || IsWord(tokens, at, ",")))
        break;
      int typeId = 0;
      if (token.kind == EToken::String)
        refused = true;
      else if (token.identifier && at + 1 < tokens.size() && tokens[at + 1].kind == EToken::Open)
        refused = engine.GetTypeInfoByName(token.text.c_str()) != nullptr &&
                  isValueType(engine.GetTypeIdByDecl(token.text.c_str()));
      else if (token.identifier && !IsWord(tokens, at - 1, ".") && FindGlobalType(engine, module, token.text, typeId))
        refused = isValueType(typeId);
    }
    if (refused) {
      row = tokens[i].row;
      column = tokens[i].column;
      return true;
    }
  }
  return false;
}

} // namespace Wicker::AngelScriptEngine
