#include "Wicker/AngelScriptEngine/CASEngine.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <mutex>

#include <scriptany.h>
#include <scriptbuilder.h>

#include "Wicker/AngelScriptEngine/ScriptFiles.h"
#include "Wicker/AngelScriptEngine/ScriptMemory.h"
#include "Wicker/AngelScriptEngine/ScriptTextScreen.h"
#include "platform/os/File.h"

namespace Wicker::AngelScriptEngine {

using namespace AngelScript;

namespace {

constexpr const char* kLocalName = "_LocalScript_";

// AngelScript's thread manager is made once per process and released at
// exit, after every engine of the process is gone.
void PrepareMultithreadOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Before any engine exists, as the library requires.
    SetMaxScriptBlock(CASEngine::kMaxScriptBlockBytes);
    asSetGlobalMemoryFunctions(AllocateScriptMemory, FreeScriptMemory);
    asPrepareMultithread();
    std::atexit([] { asUnprepareMultithread(); });
  });
}

/// A script file's text, opened without waiting (a pipe or device is
/// refused); empty with the reason after "path: " in error otherwise.
bool ReadScriptFile(const std::string& path, std::string& text, std::string& error) {
  // Far above any script a skin carries; the builder copies the text again.
  constexpr std::uint64_t kMaxScriptFileBytes = std::uint64_t(1) << 24;
  const int result = platform::os::readRegularFile(path, kMaxScriptFileBytes, text);
  if (result == 0)
    return true;
  error = path + (result == platform::os::File::kNotRegularFile ? ": not a regular file"
                  : result == EFBIG                             ? ": the file is too large"
                                                                : ": the file cannot be read");
  return false;
}

std::string WithPlace(const char* section, int row, int column) {
  if (section == nullptr || *section == '\0')
    return std::string();
  return std::string(" in ") + section + "(" + std::to_string(row) + ":" + std::to_string(column) + ")";
}

} // namespace

/// Installs a non-null log for one operation and restores the previous one
/// on every exit path.
class CASEngine::CLogScope {
public:
  CLogScope(CASEngine& engine, Core::IMessageLog* log) : mEngine(engine), mPrevious(engine.mLog) {
    if (log != nullptr)
      engine.mLog = log;
  }
  ~CLogScope() { mEngine.mLog = mPrevious; }
  CLogScope(const CLogScope&) = delete;
  CLogScope& operator=(const CLogScope&) = delete;

private:
  CASEngine& mEngine;
  Core::IMessageLog* mPrevious;
};

/// One operation that may run script code: the engine's memory account is
/// charged meanwhile, and an outermost one sets the deadline that its nested
/// runs share (they never extend it).
class CASEngine::CRunScope {
public:
  explicit CRunScope(CASEngine& engine)
      : mEngine(engine), mPreviousDeadline(engine.mDeadline), mMemory(engine.mMemory) {
    const auto deadline = std::chrono::steady_clock::now() + engine.mRunTimeLimit;
    if (engine.mNesting == 0 || deadline < engine.mDeadline)
      engine.mDeadline = deadline;
    if (engine.mNesting == 0) {
      engine.mTimedOut = false;
      engine.mStoppedAtBound = false;
      if (engine.mMemory != nullptr)
        engine.mMemory->TakeRefusal();
    }
    ++engine.mNesting;
  }
  ~CRunScope() {
    --mEngine.mNesting;
    mEngine.mDeadline = mPreviousDeadline;
  }
  CRunScope(const CRunScope&) = delete;
  CRunScope& operator=(const CRunScope&) = delete;

private:
  CASEngine& mEngine;
  std::chrono::steady_clock::time_point mPreviousDeadline;
  CScriptMemoryScope mMemory;
};

/// A compiled snippet: one reference on its function.
class CASEngine::CASScript : public IASScript {
public:
  CASScript(asIScriptFunction* function, CASEngine& engine) : mFunction(function), mEngine(engine) {}
  ~CASScript() override {
    if (mFunction != nullptr)
      mFunction->Release();
  }
  CASScript(const CASScript&) = delete;
  CASScript& operator=(const CASScript&) = delete;

  bool Execute(Core::IMessageLog* log) override { return Evaluate(nullptr, 0, log); }
  bool Evaluate(void* result, int typeId, Core::IMessageLog* log) override {
    CLogScope scope(mEngine, log);
    if (mFunction == nullptr || mStopped)
      return false;
    const bool done = mEngine.Run(mFunction, result, typeId);
    mStopped = !done && mEngine.mStoppedAtBound;
    return done;
  }

private:
  asIScriptFunction* mFunction;
  CASEngine& mEngine;
  bool mStopped = false;
};

CASEngine::CASEngine()
    : mRandom(static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::time(nullptr)) % 4294967295u)) {}

CASEngine::~CASEngine() {
  Shutdown();
  if (mMemory != nullptr)
    mMemory->Release();
}

void CASEngine::GarbageCollectStep() {
  if (mEngine == nullptr)
    return;
  // Script objects' destructors run here.
  CRunScope run(*this);
  mEngine->GarbageCollect(asGC_ONE_STEP, 1);
}

void CASEngine::GarbageCollect() {
  if (mEngine == nullptr)
    return;
  CRunScope run(*this);
  mEngine->GarbageCollect(asGC_FULL_CYCLE, 1);
}

void CASEngine::SetMemoryBudget(std::size_t bytes) {
  mMemoryBudget = bytes;
  if (mMemory != nullptr)
    mMemory->SetBudget(bytes);
}

std::size_t CASEngine::GetMemoryInUse() const {
  return mMemory != nullptr ? mMemory->GetInUse() : 0;
}

bool CASEngine::Init(Core::IMessageLog* log) {
  CLogScope scope(*this, log);
  Shutdown();
  // The thread manager is the process's, charged to no engine.
  PrepareMultithreadOnce();
  if (mMemory == nullptr)
    mMemory = CScriptMemoryAccount::Create(mMemoryBudget);
  CScriptMemoryScope memory(mMemory);
  // The version the headers were built with: the library refuses any other
  // minor version.
  mEngine = asCreateScriptEngine(ANGELSCRIPT_VERSION);
  if (mEngine == nullptr)
    return false;
  SetScriptFileFolders(mEngine, &mFileFolders);
  if (mEngine->SetMessageCallback(asFUNCTION(OnMessage), this, asCALL_CDECL) < 0)
    return false;
  mEngine->SetEngineProperty(asEP_AUTO_GARBAGE_COLLECT, 0);
  mEngine->SetEngineProperty(asEP_ALLOW_UNSAFE_REFERENCES, 1);
  mEngine->SetEngineProperty(asEP_BUILD_WITHOUT_LINE_CUES, 1);
  mEngine->SetEngineProperty(asEP_OPTIMIZE_BYTECODE, 1);
  const int characterLiterals = mEngine->SetEngineProperty(asEP_USE_CHARACTER_LITERALS, 1);
  mEngine->SetEngineProperty(asEP_INCLUDE_JIT_INSTRUCTIONS, 1);
  // The library would run them at once inside the build, on a context of
  // its own that no deadline reaches: Build runs them itself.
  mEngine->SetEngineProperty(asEP_INIT_GLOBAL_VARS_AFTER_BUILD, 0);
  // Both unbounded by default: a skin's endless recursion would take all
  // memory. The data stack's bound alone does not stop a recursion that
  // keeps its frames small; the call depth's does.
  mEngine->SetEngineProperty(asEP_MAX_STACK_SIZE, kMaxStackBytes);
  mEngine->SetEngineProperty(asEP_MAX_CALL_STACK_SIZE, kMaxCallDepth);
  if (characterLiterals < 0)
    return false;
  // No JIT compiler exists for this platform's AngelScript: bytecode runs in
  // the engine's interpreter.
  if (!RegisterAddOns(mLog))
    return false;
  mAnyTypeId = mEngine->GetTypeIdByDecl("any@");
  if (!RegisterVocabulary())
    return false;
  mContext = MakeContext();
  if (mContext == nullptr)
    return false;
  // Destructors and the add-ons' callbacks with no script running get
  // contexts of the same kind.
  if (mEngine->SetContextCallbacks(OnRequestContext, OnReturnContext, this) < 0)
    return false;
  mBuilder = std::make_unique<CScriptBuilder>();
  mBuilder->SetIncludeCallback(OnInclude, this);
  return true;
}

asIScriptContext* CASEngine::MakeContext() {
  asIScriptContext* context = mEngine->CreateContext();
  if (context == nullptr)
    return nullptr;
  context->SetExceptionCallback(asFUNCTION(OnException), this, asCALL_CDECL);
  // Loops and calls stop at suspend points even without line cues, so a
  // script that runs too long is found there.
  context->SetLineCallback(asFUNCTION(OnLine), this, asCALL_CDECL);
  return context;
}

asIScriptContext* CASEngine::OnRequestContext(asIScriptEngine*, void* self) {
  auto* engine = static_cast<CASEngine*>(self);
  asIScriptContext* context = nullptr;
  if (!engine->mSpareContexts.empty()) {
    context = engine->mSpareContexts.back();
    engine->mSpareContexts.pop_back();
  } else {
    context = engine->MakeContext();
  }
  if (context == nullptr)
    return nullptr;
  // A request outside every operation of ours (native code releasing the
  // last handle to a script object) is an outermost run of its own.
  if (engine->mNesting == 0) {
    engine->mDeadline = std::chrono::steady_clock::now() + engine->mRunTimeLimit;
    engine->mTimedOut = false;
    engine->mStoppedAtBound = false;
  }
  ++engine->mNesting;
  return context;
}

void CASEngine::OnReturnContext(asIScriptEngine*, asIScriptContext* context, void* self) {
  auto* engine = static_cast<CASEngine*>(self);
  --engine->mNesting;
  if (context == nullptr)
    return;
  context->Unprepare();
  if (engine->mShuttingDown)
    context->Release();
  else
    engine->mSpareContexts.push_back(context);
}

void CASEngine::Shutdown() {
  CRunScope run(*this);
  // Contexts hold the engine: none may stay once it is released.
  mShuttingDown = true;
  for (asIScriptContext* context : mSpareContexts)
    context->Release();
  mSpareContexts.clear();
  if (mContext != nullptr) {
    mContext->Release();
    mContext = nullptr;
  }
  if (mEngine != nullptr) {
    // The modules' globals and then the collector's objects go first, while
    // the library still asks this engine for its contexts: their script
    // destructors run under the deadline of this operation. The shut-down
    // itself would run any left on a context of its own.
    for (AngelScript::asUINT i = mEngine->GetModuleCount(); i > 0; --i)
      mEngine->GetModuleByIndex(i - 1)->Discard();
    mEngine->GarbageCollect(asGC_FULL_CYCLE, 1);
    mEngine->ShutDownAndRelease();
    mEngine = nullptr;
  }
  mShuttingDown = false;
  mBuilder.reset();
  mModule = nullptr;
  mOpenGLRegistered = false;
  mGraphicsRegistered = false;
  mAnyTypeId = 0;
  mCollectAt = kCollectAtLeast;
  asThreadCleanup();
}

bool CASEngine::StartModule() {
  if (mModule != nullptr)
    return true;
  if (mEngine == nullptr || mBuilder == nullptr)
    return false;
  if (mBuilder->StartNewModule(mEngine, "") < 0)
    return false;
  mModule = mBuilder->GetModule();
  return mModule != nullptr;
}

bool CASEngine::AddScriptFile(const char* path, Core::IMessageLog* log) {
  CLogScope scope(*this, log);
  CScriptMemoryScope memory(mMemory);
  if (path == nullptr || !StartModule())
    return false;
  // Read here, without waiting on a pipe, and given to the builder as text
  // under the file's name (its includes are found beside it).
  std::string text, error;
  if (!ReadScriptFile(path, text, error)) {
    Log(Core::IMessageLog::kError, "Error: " + error);
    return false;
  }
  if (!IsCompilable(text.c_str(), path, 0))
    return false;
  return mBuilder->AddSectionFromMemory(path, text.c_str(), static_cast<unsigned>(text.size()), 0) >= 0;
}

int CASEngine::OnInclude(const char* include, const char* from, CScriptBuilder* builder, void* self) {
  std::string path = include != nullptr ? include : "";
  if (!path.empty() && path.front() != '/' && from != nullptr) {
    const std::string parent = from;
    const std::size_t slash = parent.find_last_of('/');
    if (slash != std::string::npos)
      path = parent.substr(0, slash + 1) + path;
  }
  std::string text, error;
  if (!ReadScriptFile(path, text, error)) {
    static_cast<CASEngine*>(self)->Log(Core::IMessageLog::kError, "Error: " + error);
    return -1;
  }
  if (!static_cast<CASEngine*>(self)->IsCompilable(text.c_str(), path.c_str(), 0))
    return -1;
  return builder->AddSectionFromMemory(path.c_str(), text.c_str(), static_cast<unsigned>(text.size()), 0) >= 0 ? 0 : -1;
}

bool CASEngine::AddScriptSection(const char* section, const char* code, Core::IMessageLog* log, int lineOffset) {
  CLogScope scope(*this, log);
  CScriptMemoryScope memory(mMemory);
  if (code == nullptr || !StartModule() || !IsCompilable(code, section, lineOffset))
    return false;
  return mBuilder->AddSectionFromMemory(section != nullptr ? section : "", code,
                                        static_cast<unsigned>(std::strlen(code)), lineOffset) >= 0;
}

bool CASEngine::Build(Core::IMessageLog* log) {
  CLogScope scope(*this, log);
  CScriptMemoryScope memory(mMemory);
  if (!StartModule())
    return false;
  return mBuilder->BuildModule() >= 0 && InitialiseGlobals();
}

bool CASEngine::InitialiseGlobals() {
  CRunScope run(*this);
  // On a context of the library's request (ours, with the callbacks), so
  // that a build started by a running script does not disturb its context.
  asIScriptContext* context = mEngine->RequestContext();
  if (context == nullptr)
    return false;
  const int result = mModule->ResetGlobalVars(context);
  mEngine->ReturnContext(context);
  return result >= 0;
}

IASScript* CASEngine::Compile(const char* code, Core::IMessageLog* log, const char* section, int lineOffset) {
  CLogScope scope(*this, log);
  CScriptMemoryScope memory(mMemory);
  asIScriptFunction* function = CompileLocalFunction(code, 0, section, lineOffset);
  return function != nullptr ? new CASScript(function, *this) : nullptr;
}

IASScript* CASEngine::CompileWithReturnType(const char* code, int resultTypeId, Core::IMessageLog* log) {
  CLogScope scope(*this, log);
  CScriptMemoryScope memory(mMemory);
  asIScriptFunction* function = CompileLocalFunction(code, resultTypeId, nullptr, 0);
  return function != nullptr ? new CASScript(function, *this) : nullptr;
}

asIScriptFunction* CASEngine::CompileLocalFunction(const char* code, int resultTypeId, const char* section,
                                                   int lineOffset) {
  if (code == nullptr || mEngine == nullptr || mContext == nullptr || !StartModule())
    return nullptr;
  const char* name = section != nullptr && *section != '\0' ? section : kLocalName;
  if (!IsCompilable(code, name, lineOffset))
    return nullptr;
  std::string text =
      resultTypeId == 0 ? std::string("void") : std::string(mEngine->GetTypeDeclaration(resultTypeId, true));
  text += " _LocalScript_() {\n";
  text += code;
  text += "\n;}";
  asITypeInfo* type = nullptr;
  if ((resultTypeId & asTYPEID_MASK_OBJECT) != 0) {
    type = mEngine->GetTypeInfoById(resultTypeId);
    if (type != nullptr)
      type->AddRef();
  }
  asIScriptModule* target = mModule;
  if (target == nullptr)
    target = mEngine->GetModule(kLocalName, asGM_ALWAYS_CREATE);
  if (type != nullptr)
    type->Release();
  if (target == nullptr)
    return nullptr;
  asIScriptFunction* function = nullptr;
  // One line less, so that the code's first line keeps its number below the
  // added head line.
  if (target->CompileFunction(name, text.c_str(), lineOffset - 1, 0, &function) < 0) {
    if (function != nullptr)
      function->Release();
    return nullptr;
  }
  return function;
}

bool CASEngine::Run(asIScriptFunction* function, void* result, int typeId) {
  if (mContext == nullptr || function == nullptr)
    return false;
  if (mNesting >= kMaxNesting) {
    Log(Core::IMessageLog::kError, "Error: scripts nested deeper than " + std::to_string(kMaxNesting) + " runs");
    return false;
  }
  const bool nested = asGetActiveContext() == mContext;
  if (nested && mContext->PushState() < 0)
    return false;
  bool done = false;
  {
    CRunScope run(*this);
    if (mContext->Prepare(function) >= 0) {
      done = mContext->Execute() == asEXECUTION_FINISHED;
      if (done && result != nullptr)
        done = CopyResult(function, result, typeId);
      else if (done)
        done = typeId == 0 || function->GetReturnTypeId() == typeId;
      // The returned object belongs to the context until it is unprepared (a
      // pushed state is cleaned by its pop).
      if (!nested)
        mContext->Unprepare();
    }
  }
  if (nested)
    mContext->PopState();
  else if (mNesting == 0)
    CollectWhenGrown();
  return done;
}

void CASEngine::CollectWhenGrown() {
  // Every "any" an eval returns, every dictionary and array of handles is
  // held by the collector until it runs, and automatic collection is off: a
  // skin evaluating text on every redraw would grow until it unloads. A full
  // cycle once the held objects have doubled since the last one keeps the
  // cost per object constant.
  AngelScript::asUINT held = 0;
  mEngine->GetGCStatistics(&held);
  if (held < mCollectAt)
    return;
  CRunScope run(*this);
  mEngine->GarbageCollect(asGC_FULL_CYCLE, 1);
  mEngine->GetGCStatistics(&held);
  mCollectAt = std::max<AngelScript::asUINT>(kCollectAtLeast, 2 * held);
}

bool CASEngine::CopyResult(asIScriptFunction* function, void* result, int typeId) {
  if (function->GetReturnTypeId() != typeId)
    return false;
  if (typeId == 0)
    return true;
  if ((typeId & asTYPEID_OBJHANDLE) != 0) {
    void* object = mContext->GetReturnObject();
    *static_cast<void**>(result) = object;
    if (object != nullptr)
      mEngine->AddRefScriptObject(object, mEngine->GetTypeInfoById(typeId));
  } else if ((typeId & asTYPEID_MASK_OBJECT) != 0) {
    void* object = mContext->GetReturnObject();
    if (object == nullptr || mEngine->AssignScriptObject(result, object, mEngine->GetTypeInfoById(typeId)) < 0)
      return false;
  } else {
    const int size = mEngine->GetSizeOfPrimitiveType(typeId);
    if (size <= 0)
      return false;
    std::memcpy(result, mContext->GetAddressOfReturnValue(), static_cast<std::size_t>(size));
  }
  return true;
}

bool CASEngine::IsCompilable(const char* code, const char* section, int lineOffset) const {
  if (mEngine == nullptr)
    return true;
  int row = 0;
  int column = 0;
  const char* what = FindUncompilableForm(*mEngine, mModule, code, row, column);
  if (what == nullptr)
    return true;
  Log(Core::IMessageLog::kError,
      std::string(what) + WithPlace(section != nullptr ? section : "", lineOffset + row, column));
  return false;
}

void CASEngine::Log(int severity, const std::string& text) const {
  if (mLog != nullptr)
    mLog->Log(severity, text.c_str(), 0);
}

void CASEngine::OnMessage(const asSMessageInfo* message, void* self) {
  auto* engine = static_cast<CASEngine*>(self);
  if (engine == nullptr || engine->mLog == nullptr)
    return;
  if (message == nullptr) {
    engine->Log(Core::IMessageLog::kInformation, "Unknown Error");
    return;
  }
  std::string text;
  int severity = Core::IMessageLog::kInformation;
  if (message->type == asMSGTYPE_WARNING) {
    text = "Warning: ";
    severity = Core::IMessageLog::kWarning;
  } else if (message->type == asMSGTYPE_ERROR) {
    text = "Error: ";
    severity = Core::IMessageLog::kError;
  }
  text += message->message != nullptr ? message->message : "";
  text += WithPlace(message->section, message->row, message->col);
  engine->Log(severity, text);
}

void CASEngine::OnException(asIScriptContext* context, void* self) {
  auto* engine = static_cast<CASEngine*>(self);
  if (engine == nullptr || context == nullptr)
    return;
  const char* what = context->GetExceptionString();
  // A block refused for the budget reaches some scripts as a null handle
  // (an array element the library could not make): the cause is told.
  if (engine->mMemory != nullptr && engine->mMemory->TakeRefusal())
    what = "Out of memory";
  if (what != nullptr && (std::strcmp(what, "Out of memory") == 0 || std::strcmp(what, "Stack overflow") == 0))
    engine->mStoppedAtBound = true;
  if (engine->mLog == nullptr)
    return;
  std::string text = std::string("Exception: ") + (what != nullptr ? what : "");
  int column = 0;
  const char* section = nullptr;
  const int line = context->GetExceptionLineNumber(&column, &section);
  text += WithPlace(section, line, column);
  engine->Log(Core::IMessageLog::kError, text);
}

void CASEngine::OnLine(asIScriptContext* context, void* self) {
  auto* engine = static_cast<CASEngine*>(self);
  if (engine == nullptr || context == nullptr || std::chrono::steady_clock::now() < engine->mDeadline)
    return;
  // Logged once per outermost run: the outer runs of a nested one share its
  // deadline and are stopped too.
  engine->mStoppedAtBound = true;
  if (!engine->mTimedOut) {
    engine->mTimedOut = true;
    int column = 0;
    const char* section = nullptr;
    const int line = context->GetLineNumber(0, &column, &section);
    engine->Log(Core::IMessageLog::kError, "Error: script stopped after running for " +
                                               std::to_string(engine->mRunTimeLimit.count()) + " ms" +
                                               WithPlace(section, line, column));
  }
  context->Abort();
}

std::string CASEngine::MakeEvaluationText(const std::string& text) {
  if (text.find("return") != std::string::npos)
    return text;
  std::string body = text;
  if (!body.empty() && body.back() == ';')
    body.pop_back();
  return "return any(" + body + ");";
}

} // namespace Wicker::AngelScriptEngine
