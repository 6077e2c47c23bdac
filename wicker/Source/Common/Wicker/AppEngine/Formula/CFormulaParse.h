#pragma once

#include <string>

// The generated lexer and parser of Formula.g (C, ANTLR 3 runtime).
#include "FormulaLexer.h"
#include "FormulaParser.h"

namespace Wicker::AppEngine::Formula {

/// The token numbers of the formula language (fixed by FormulaVocab.tokens).
enum EFormulaToken : int {
  kParam = 4, kNegate = 5, kString = 6, kOr = 7, kAnd = 8, kEquals = 9, kNotEquals = 10, kLth = 11, kLtEq = 12,
  kGt = 13, kGtEq = 14, kPlus = 15, kMinus = 16, kMult = 17, kDiv = 18, kMod = 19, kPow = 20, kNot = 21,
  kInteger = 22, kFloat = 23, kDateTime = 24, kBoolean = 25, kIdent = 26, kWs = 30, kLParen = 31, kRParen = 32,
  kComma = 33
};

/// The deepest nesting of parentheses and calls a formula may have, and the
/// deepest syntax tree (a chain of n binary operators is n deep): deeper
/// input is invalid, so neither the recursive parser nor the builders'
/// walk can exhaust the stack.
constexpr int kMaxFormulaNesting = 100;
constexpr int kMaxFormulaTreeDepth = 256;

struct SFormulaEngine;

/// One parse of a formula text. The input stream lives exactly as long as
/// this object; the lexer, token stream and parser (an engine) are borrowed
/// from a small process-wide pool and handed back afterwards, because
/// creating them allocates the runtime's large token and tree pools, which
/// costs far more than parsing a short formula. The tree stays valid while
/// this object lives. The runtime's error display is silenced: errors are
/// only counted, and their first kind is kept as text. Valid when neither
/// the parser nor the lexer reported an error (a lexical error makes the
/// formula invalid even when the remaining tokens would parse) and the
/// limits above hold. Parses may run on several threads at once.
class CFormulaParse {
public:
  explicit CFormulaParse(const char* text);
  CFormulaParse(const CFormulaParse&) = delete;
  CFormulaParse& operator=(const CFormulaParse&) = delete;
  ~CFormulaParse();

  bool IsValid() const { return mTree != nullptr; }
  /// The syntax tree (owned by this object), null when invalid.
  pANTLR3_BASE_TREE GetTree() const { return mTree; }
  int GetParserErrorCount() const { return mParserErrors; }
  int GetLexerErrorCount() const { return mLexerErrors; }
  /// Why the formula is invalid ("" when valid).
  const std::string& GetError() const { return mError; }

private:
  pANTLR3_INPUT_STREAM mInput = nullptr;
  SFormulaEngine* mEngine = nullptr;
  pANTLR3_BASE_TREE mTree = nullptr;
  int mParserErrors = 0;
  int mLexerErrors = 0;
  std::string mError;
};

/// The four node operations the builders use; a null node has type 0, no
/// text and no children.
int NodeType(pANTLR3_BASE_TREE node);
/// The node's text (the token's; the name for imaginary tokens), valid while
/// the parse lives, or null.
const char* NodeText(pANTLR3_BASE_TREE node);
int NodeChildCount(pANTLR3_BASE_TREE node);
pANTLR3_BASE_TREE NodeChild(pANTLR3_BASE_TREE node, int index);

/// Engines now idle in the pool (for tests: a parse returns its engine,
/// valid or not, unless a pool of it grew past one block or a node had more
/// children than a list holds in place).
int IdleFormulaEngineCount();

/// The parser's table of token names, indexed by token number (0 to 33).
const char* TokenName(int type);

} // namespace Wicker::AppEngine::Formula
