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
      tokens.push_back({EToken::Other, row, column, c, false, std::string(text + at, size)});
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

} // namespace Wicker::AngelScriptEngine
