#include "CFormulaParse.h"

#include <atomic>
#include <cstring>
#include <mutex>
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

// The runtime objects of one parse. The base input is an empty text the
// chain was created over: the token source and the tree adaptor take their
// string factory from it, so it lives as long as the engine.
struct SFormulaEngine {
  pANTLR3_INPUT_STREAM base = nullptr;
  pFormulaLexer lexer = nullptr;
  pANTLR3_COMMON_TOKEN_STREAM tokens = nullptr;
  pFormulaParser parser = nullptr;
  int uses = 0;
};

namespace {

// Every parse leaves the parser's tokens, the tree nodes and their child
// lists in the engine's pools; a kept engine rewinds them to the first slot
// for the next parse. Only the texts of the parser's own tokens stay until
// the engine is freed, after at most kMaxEngineUses parses.
constexpr int kMaxEngineUses = 1000;
constexpr std::size_t kMaxIdleEngines = 2;

void DestroyEngine(SFormulaEngine* engine) {
  if (engine->parser != nullptr)
    engine->parser->free(engine->parser);
  if (engine->tokens != nullptr)
    engine->tokens->free(engine->tokens);
  if (engine->lexer != nullptr)
    engine->lexer->free(engine->lexer);
  if (engine->base != nullptr)
    engine->base->close(engine->base);
  delete engine;
}

SFormulaEngine* CreateEngine() {
  static ANTLR3_UINT8 empty[] = "";
  static ANTLR3_UINT8 name[] = "formula";
  auto* engine = new SFormulaEngine;
  engine->base = antlr3StringStreamNew(empty, ANTLR3_ENC_8BIT, 0, name);
  if (engine->base != nullptr)
    engine->lexer = FormulaLexerNew(engine->base);
  if (engine->lexer != nullptr) {
    engine->lexer->pLexer->rec->displayRecognitionError = QuietDisplay;
    engine->tokens = antlr3CommonTokenStreamSourceNew(ANTLR3_SIZE_HINT, TOKENSOURCE(engine->lexer));
  }
  if (engine->tokens != nullptr)
    engine->parser = FormulaParserNew(engine->tokens);
  if (engine->parser == nullptr) {
    DestroyEngine(engine);
    return nullptr;
  }
  engine->parser->pParser->rec->displayRecognitionError = QuietDisplay;
  return engine;
}

// The lexer's reset starts its token pool again from the first slot, and
// the pool sets up only slots that were never used (it tests a function
// pointer), so a reused slot would keep the old text's input and text
// state. Cleared slots look new again.
void ClearUsedTokens(pANTLR3_TOKEN_FACTORY factory) {
  if (factory == nullptr || factory->pools == nullptr)
    return;
  for (ANTLR3_INT32 pool = 0; pool <= factory->thisPool; ++pool) {
    const ANTLR3_UINT32 used = pool == factory->thisPool ? factory->nextToken : ANTLR3_FACTORY_POOL_SIZE;
    if (factory->pools[pool] != nullptr)
      std::memset(static_cast<void*>(factory->pools[pool]), 0, used * sizeof(ANTLR3_COMMON_TOKEN));
  }
}

// Points the chain at a new text, as a newly created chain would start.
void PrepareEngine(SFormulaEngine* engine, pANTLR3_INPUT_STREAM input) {
  pANTLR3_LEXER lexer = engine->lexer->pLexer;
  ClearUsedTokens(lexer->rec->state->tokFactory);
  lexer->setCharStream(lexer, input);
  engine->lexer->reset(engine->lexer);
  lexer->rec->state->errorCount = 0;
  engine->tokens->reset(engine->tokens);
  engine->parser->reset(engine->parser);
  engine->parser->pParser->rec->state->errorCount = 0;
  ++engine->uses;
}

void EmptyStack(pANTLR3_STACK stack) {
  if (stack == nullptr)
    return;
  while (stack->size(stack) > 0)
    stack->pop(stack);
}

// The pools can be rewound only while they hold one block: a pool that
// grew a second block would allocate it again instead of reusing it.
bool RewindTokens(pANTLR3_TOKEN_FACTORY factory) {
  if (factory == nullptr)
    return true;
  if (factory->thisPool > 0)
    return false;
  ClearUsedTokens(factory);
  factory->reset(factory);
  return true;
}

// Nodes and lists are set up again in full when a slot is handed out; the
// stacks of returned ones must be emptied, or a slot would be handed out
// twice. A child list that outgrew its own storage owns a buffer that only
// closing the factory frees, so such a pool is not rewound.
bool RewindTrees(pANTLR3_ARBORETUM trees) {
  if (trees == nullptr || trees->thisPool > 0)
    return false;
  pANTLR3_VECTOR_FACTORY lists = trees->vFactory;
  if (lists == nullptr || lists->thisPool > 0)
    return false;
  if (lists->thisPool == 0) {
    const pANTLR3_VECTOR first = lists->pools[0];
    for (ANTLR3_UINT32 i = 0; i < lists->nextVector; ++i)
      if (first[i].elements != first[i].internal)
        return false;
  }
  EmptyStack(trees->nilStack);
  EmptyStack(lists->freeStack);
  trees->nextTree = 0;
  lists->nextVector = 0;
  return true;
}

// What errors leave behind: the chain of exceptions, the counts and flags,
// and, in the parser, the token pool it made for missing tokens (whose
// tokens refer to this parse's input; made again when needed).
void ClearErrors(pANTLR3_RECOGNIZER_SHARED_STATE state, bool ownTokens) {
  if (state->exception != nullptr) {
    state->exception->freeEx(state->exception);
    state->exception = nullptr;
  }
  state->error = ANTLR3_FALSE;
  state->errorRecovery = ANTLR3_FALSE;
  state->failed = ANTLR3_FALSE;
  state->errorCount = 0;
  state->lastErrorIndex = -1;
  if (ownTokens && state->tokFactory != nullptr) {
    state->tokFactory->close(state->tokFactory);
    state->tokFactory = nullptr;
  }
}

// Kept after any parse, valid or not, whose pools can be rewound. A skin
// with a bad formula (or a fuzzer) then pays no more than for a good one.
bool Recycle(SFormulaEngine* engine) {
  if (engine->uses >= kMaxEngineUses)
    return false;
  ClearErrors(engine->lexer->pLexer->rec->state, false);
  ClearErrors(engine->parser->pParser->rec->state, true);
  pANTLR3_BASE_TREE_ADAPTOR adaptor = engine->parser->adaptor;
  auto* common = static_cast<ANTLR3_COMMON_TREE_ADAPTOR*>(adaptor->super);
  return RewindTrees(common->arboretum) && RewindTokens(adaptor->tokenFactory);
}

// Idle engines, shared by every thread. Closed at exit (or unload), after
// which engines are no longer kept.
std::atomic<bool> gEnginePoolClosed{false};

class CEnginePool {
public:
  CEnginePool() = default;
  CEnginePool(const CEnginePool&) = delete;
  CEnginePool& operator=(const CEnginePool&) = delete;
  ~CEnginePool() {
    gEnginePoolClosed = true;
    std::lock_guard<std::mutex> hold(mLock);
    for (SFormulaEngine* engine : mIdle)
      DestroyEngine(engine);
    mIdle.clear();
  }

  SFormulaEngine* Take() {
    std::lock_guard<std::mutex> hold(mLock);
    if (mIdle.empty())
      return nullptr;
    SFormulaEngine* engine = mIdle.back();
    mIdle.pop_back();
    return engine;
  }
  /// Keeps the engine or destroys it.
  void Give(SFormulaEngine* engine) {
    {
      std::lock_guard<std::mutex> hold(mLock);
      if (mIdle.size() < kMaxIdleEngines) {
        mIdle.push_back(engine);
        return;
      }
    }
    DestroyEngine(engine);
  }
  int IdleCount() {
    std::lock_guard<std::mutex> hold(mLock);
    return static_cast<int>(mIdle.size());
  }

private:
  std::mutex mLock;
  std::vector<SFormulaEngine*> mIdle;
};

CEnginePool& EnginePool() {
  static CEnginePool pool;
  return pool;
}

} // namespace

int IdleFormulaEngineCount() { return gEnginePoolClosed ? 0 : EnginePool().IdleCount(); }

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
  mEngine = gEnginePoolClosed ? nullptr : EnginePool().Take();
  if (mEngine == nullptr)
    mEngine = CreateEngine();
  if (mEngine == nullptr) {
    mError = "out of memory";
    return;
  }
  PrepareEngine(mEngine, mInput);
  pFormulaParser parser = mEngine->parser;
  FormulaParser_expression_return result = parser->expression(parser);
  mParserErrors = static_cast<int>(parser->pParser->rec->state->errorCount);
  mLexerErrors = static_cast<int>(mEngine->lexer->pLexer->rec->state->errorCount);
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
  // The tree dies here: the engine's pools are rewound for the next text.
  if (mEngine != nullptr) {
    if (!gEnginePoolClosed && Recycle(mEngine))
      EnginePool().Give(mEngine);
    else
      DestroyEngine(mEngine);
  }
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
