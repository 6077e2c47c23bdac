#include "CFormulaParse.h"

#include <cstring>
#include <utility>
#include <vector>

// The generated parsers table (not declared in its header).
extern "C" pANTLR3_UINT8 FormulaParserTokenNames[];

namespace Wicker::AppEngine::Formula {

namespace {

// The runtime prints every error to stderr; a plug-in must not. The count
// is kept by the runtime's own reportError before it calls this.
void QuietDisplay(pANTLR3_BASE_RECOGNIZER, pANTLR3_UINT8*) {}

// The deepest parenthesis nesting, before anything is parsed.
int Nesting(const char* text) {
  int depth = 0;
  int deepest = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c == '(') {
      if (++depth > deepest)
        deepest = depth;
    } else if (*c == ')' && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

// The depth of the tree, without recursion.
int TreeDepth(pANTLR3_BASE_TREE root) {
  int deepest = 0;
  std::vector<std::pair<pANTLR3_BASE_TREE, int>> pending{{root, 1}};
  while (!pending.empty()) {
    auto [node, depth] = pending.back();
    pending.pop_back();
    if (depth > deepest)
      deepest = depth;
    if (deepest > kMaxFormulaTreeDepth)
      break;
    const int n = NodeChildCount(node);
    for (int i = 0; i < n; ++i)
      pending.emplace_back(NodeChild(node, i), depth + 1);
  }
  return deepest;
}

} // namespace

CFormulaParse::CFormulaParse(const char* text) {
  if (text == nullptr) {
    mError = "no formula";
    return;
  }
  if (Nesting(text) > kMaxFormulaNesting) {
    mError = "nested too deeply";
    return;
  }
  const auto length = static_cast<ANTLR3_UINT32>(std::strlen(text));
  auto* bytes = reinterpret_cast<pANTLR3_UINT8>(const_cast<char*>(text));
  mInput = antlr3StringStreamNew(bytes, ANTLR3_ENC_8BIT, length, bytes);
  if (mInput == nullptr) {
    mError = "out of memory";
    return;
  }
  mLexer = FormulaLexerNew(mInput);
  if (mLexer == nullptr) {
    mError = "out of memory";
    return;
  }
  mLexer->pLexer->rec->displayRecognitionError = QuietDisplay;
  mTokens = antlr3CommonTokenStreamSourceNew(ANTLR3_SIZE_HINT, TOKENSOURCE(mLexer));
  if (mTokens == nullptr) {
    mError = "out of memory";
    return;
  }
  mParser = FormulaParserNew(mTokens);
  if (mParser == nullptr) {
    mError = "out of memory";
    return;
  }
  mParser->pParser->rec->displayRecognitionError = QuietDisplay;
  FormulaParser_expression_return result = mParser->expression(mParser);
  mParserErrors = static_cast<int>(mParser->pParser->rec->state->errorCount);
  mLexerErrors = static_cast<int>(mLexer->pLexer->rec->state->errorCount);
  if (mParserErrors != 0) {
    mError = "syntax error";
    return;
  }
  if (mLexerErrors != 0) {
    mError = "lexical error";
    return;
  }
  if (result.tree == nullptr) {
    mError = "syntax error";
    return;
  }
  if (TreeDepth(result.tree) > kMaxFormulaTreeDepth) {
    mError = "nested too deeply";
    return;
  }
  mTree = result.tree;
}

CFormulaParse::~CFormulaParse() {
  if (mParser != nullptr)
    mParser->free(mParser);
  if (mTokens != nullptr)
    mTokens->free(mTokens);
  if (mLexer != nullptr)
    mLexer->free(mLexer);
  if (mInput != nullptr)
    mInput->close(mInput);
}

int NodeType(pANTLR3_BASE_TREE node) { return node != nullptr ? static_cast<int>(node->getType(node)) : 0; }

const char* NodeText(pANTLR3_BASE_TREE node) {
  if (node == nullptr)
    return nullptr;
  pANTLR3_STRING text = node->getText(node);
  return text != nullptr && text->chars != nullptr ? reinterpret_cast<const char*>(text->chars) : nullptr;
}

int NodeChildCount(pANTLR3_BASE_TREE node) {
  return node != nullptr ? static_cast<int>(node->getChildCount(node)) : 0;
}

pANTLR3_BASE_TREE NodeChild(pANTLR3_BASE_TREE node, int index) {
  if (node == nullptr || index < 0 || index >= NodeChildCount(node))
    return nullptr;
  return static_cast<pANTLR3_BASE_TREE>(node->getChild(node, static_cast<ANTLR3_UINT32>(index)));
}

const char* TokenName(int type) {
  if (type < 0 || type > kComma)
    return nullptr;
  return reinterpret_cast<const char*>(FormulaParserTokenNames[type]);
}

} // namespace Wicker::AppEngine::Formula
