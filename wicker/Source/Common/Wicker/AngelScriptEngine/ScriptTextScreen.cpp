#include "Wicker/AngelScriptEngine/ScriptTextScreen.h"

#include <cstring>
#include <vector>

namespace Wicker::AngelScriptEngine {

namespace {

enum class EToken { String, Open, Close, Bitwise, Other };

struct SToken {
  EToken kind;
  int row;
  int column;
  char first; // the token's first character
};

// A rough lexer: only what tells string literals, parentheses and single
// bitwise operators apart from everything else.
std::vector<SToken> Tokenize(const char* text) {
  std::vector<SToken> tokens;
  int row = 1;
  int column = 1;
  const char* p = text;
  const auto advance = [&](std::size_t count) {
    for (std::size_t i = 0; i < count && *p != '\0'; ++i, ++p) {
      if (*p == '\n') {
        ++row;
        column = 1;
      } else {
        ++column;
      }
    }
  };
  while (*p != '\0') {
    const char c = *p;
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      advance(1);
    } else if (c == '/' && p[1] == '/') {
      while (*p != '\0' && *p != '\n')
        advance(1);
    } else if (c == '/' && p[1] == '*') {
      advance(2);
      while (*p != '\0' && !(p[0] == '*' && p[1] == '/'))
        advance(1);
      advance(2);
    } else if (c == '"' && p[1] == '"' && p[2] == '"') {
      tokens.push_back({EToken::String, row, column, c});
      advance(3);
      while (*p != '\0' && std::strncmp(p, "\"\"\"", 3) != 0)
        advance(1);
      advance(3);
    } else if (c == '"' || c == '\'') {
      // Character literals are numbers here; only double quotes make strings.
      tokens.push_back({c == '"' ? EToken::String : EToken::Other, row, column, c});
      advance(1);
      while (*p != '\0' && *p != c) {
        if (*p == '\\' && p[1] != '\0')
          advance(1);
        advance(1);
      }
      advance(1);
    } else if (c == '(' || c == ')') {
      tokens.push_back({c == '(' ? EToken::Open : EToken::Close, row, column, c});
      advance(1);
    } else if (c == '&' || c == '|' || c == '^') {
      // "&&", "||", "^^" and the compound assignments are other operators.
      const bool doubled = p[1] == c;
      const bool assigning = p[doubled ? 2 : 1] == '=';
      tokens.push_back({!doubled && !assigning ? EToken::Bitwise : EToken::Other, row, column, c});
      advance(doubled ? 2 : 1);
    } else {
      tokens.push_back({EToken::Other, row, column, c});
      advance(1);
    }
  }
  return tokens;
}

// An opening parenthesis after a name, a closing bracket or a template's ">"
// starts a call or a construction, not a group.
bool IsGrouping(const std::vector<SToken>& tokens, std::size_t open) {
  if (open == 0)
    return true;
  const SToken& before = tokens[open - 1];
  if (before.kind == EToken::Close || before.kind == EToken::String)
    return false;
  const char c = before.first;
  const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  return !(before.kind == EToken::Other && (word || c == ']' || c == '>'));
}

} // namespace

bool FindStringBitwiseOperand(const char* text, int& row, int& column) {
  if (text == nullptr)
    return false;
  const std::vector<SToken> tokens = Tokenize(text);
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != EToken::String)
      continue;
    // The operand: the literal with the strings beside it, inside the
    // grouping parentheses around them.
    std::size_t left = i;
    while (left > 0 && tokens[left - 1].kind == EToken::String)
      --left;
    std::size_t right = i + 1;
    while (right < tokens.size() && tokens[right].kind == EToken::String)
      ++right;
    while (left > 0 && tokens[left - 1].kind == EToken::Open && IsGrouping(tokens, left - 1) && right < tokens.size() &&
           tokens[right].kind == EToken::Close) {
      --left;
      ++right;
    }
    if ((left > 0 && tokens[left - 1].kind == EToken::Bitwise) ||
        (right < tokens.size() && tokens[right].kind == EToken::Bitwise)) {
      row = tokens[i].row;
      column = tokens[i].column;
      return true;
    }
  }
  return false;
}

} // namespace Wicker::AngelScriptEngine
