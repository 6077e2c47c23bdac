#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <angelscript.h>

#include "Wicker/Core/ICommand.h"
#include "Wicker/Core/IMessageLog.h"
#include "Wicker/Core/TOwnership.h"

namespace AngelScript {
class CScriptAny;
class CScriptBuilder;
} // namespace AngelScript

namespace Wicker::AngelScriptEngine {

class CScriptMemoryAccount;

using AngelScript::asIScriptContext;
using AngelScript::asIScriptEngine;
using AngelScript::asIScriptFunction;
using AngelScript::asIScriptModule;
using AngelScript::asSMessageInfo;

/// A compiled snippet of script text, rerun without recompiling.
class IASScript {
public:
  /// Runs the snippet; true when it finished normally. A non-null log takes
  /// the messages of this run.
  virtual bool Execute(Core::IMessageLog* log) = 0;
  /// Runs the snippet and copies its result to result when the snippet's
  /// result type is typeId: a handle is stored with one added reference, an
  /// object is assigned, a primitive copied. True only for a finished run
  /// with that type; otherwise result is left untouched.
  virtual bool Evaluate(void* result, int typeId, Core::IMessageLog* log) = 0;
  virtual ~IASScript() = default;
};

/// The AngelScript engine of one loaded skin: the add-ons and the general
/// vocabulary ("print", "rand", "exec", "eval", "compile", "compileEval",
/// type "bytecode"), the skin's script module built from its sections, and
/// snippets compiled into IASScript objects and run on the engine's own
/// context (with pushed state when a script of this engine is running).
///
/// Messages go to the log handed to each operation; a null log keeps the
/// current one, so nested runs report into the outer caller's log. Engine
/// messages read "Error: <text> in <section>(<row>:<col>)" (or "Warning: "),
/// script exceptions "Exception: <text> in <section>(<row>:<col>)".
///
/// Scripts come with skins, so no script can hang or crash the host, whose
/// calls wait on the thread scripts run on. Every run of script code — a
/// snippet, the module's global initialisers at Build, a script object's
/// destructor in a collection or at Shutdown, a callback the add-ons make —
/// runs under one deadline per outermost operation: past the time limit
/// (kDefaultRunTimeLimit unless set) it is aborted and logged. The script
/// stack is bounded (kMaxStackBytes); a block of more than
/// kMaxScriptBlockBytes (an array's storage, a string: ScriptString.h) is
/// refused with the script's "Out of memory" exception, and so is a block
/// past the engine's memory budget (the sum of what the engine holds
/// through the library's memory functions, ScriptMemory.h; strings are
/// bounded one by one only); nested runs deeper
/// than kMaxNesting are refused, the garbage collector runs a full cycle
/// after an outermost run once it holds kCollectAtLeast objects (a mark that
/// doubles with what survives), a snippet whose run was stopped at the time
/// limit, the stack bound or the memory budget is not run again (its
/// Execute and Evaluate answer false at once: a timer's or a canvas's
/// endless script would otherwise hold the thread again at every tick),
/// and text the compiler would abort on is refused
/// before it compiles (ScriptTextScreen.h). One thread at a time; no lock.
class CASEngine {
public:
  static constexpr std::uint32_t kMaxStackBytes = 1u << 20;
  static constexpr std::uint32_t kMaxCallDepth = 10000;
  static constexpr int kMaxNesting = 64;
  /// The largest block the library hands out, to any engine of the module:
  /// its memory functions are set once, before the first engine.
  static constexpr std::size_t kMaxScriptBlockBytes = std::size_t(1) << 28;
  /// Objects the collector may hold before an outermost run ends with a full
  /// collection (at least; the mark doubles with what survives).
  static constexpr std::uint32_t kCollectAtLeast = 1024;
  /// A host's call waits for the script running on the editor's thread:
  /// this bound, with the load around it, must stay well under a second.
  static constexpr std::chrono::milliseconds kDefaultRunTimeLimit{250};
  static constexpr std::size_t kDefaultMemoryBudget = std::size_t(256) << 20;

  CASEngine();
  CASEngine(const CASEngine&) = delete;
  CASEngine& operator=(const CASEngine&) = delete;
  virtual ~CASEngine();

  virtual void GarbageCollectStep();
  virtual void GarbageCollect();

  /// Shuts any previous engine down and sets up a new one with the add-ons
  /// and the vocabulary; false when a step fails (what was made stays until
  /// the next Shutdown).
  bool Init(Core::IMessageLog* log);
  /// Back to the constructed state (the random generator, the time limit
  /// and the memory budget keep theirs). Every block of the engine is given
  /// back.
  void Shutdown();
  /// The folders the scripts' "file" and "filesystem" may reach, the first
  /// where relative names are taken (ScriptFiles.h); kept across Init. None
  /// at first: a script opens no file at all.
  void SetFileFolders(std::vector<std::string> folders) { mFileFolders = std::move(folders); }
  const std::vector<std::string>& GetFileFolders() const { return mFileFolders; }

  bool AddScriptFile(const char* path, Core::IMessageLog* log);
  /// Adds a section whose first line counts as line (lineOffset + 1).
  bool AddScriptSection(const char* section, const char* code, Core::IMessageLog* log, int lineOffset);
  /// Builds the module, then runs its global initialisers (one run under
  /// the time limit); false when either fails.
  bool Build(Core::IMessageLog* log);
  /// The code as the body of a function without result (owned by the
  /// caller), or null. Section "_LocalScript_" when section is null or
  /// empty; the code's first line counts as line (lineOffset + 1).
  IASScript* Compile(const char* code, Core::IMessageLog* log, const char* section = nullptr, int lineOffset = 0);
  /// The same with a result of type resultTypeId (0 for none).
  IASScript* CompileWithReturnType(const char* code, int resultTypeId, Core::IMessageLog* log);

  /// Loads "OpenGL" or "Wk::Graphics" into the engine on its first request
  /// (once per engine) and answers true; false for any other or a null name.
  bool RequireInterface(const char* name);
  bool IsInterfaceLoaded(const char* name) const;

  /// The longest a run may take before it is aborted.
  void SetRunTimeLimit(std::chrono::milliseconds limit) { mRunTimeLimit = limit; }
  /// The most the engine may hold through the library's memory functions;
  /// it holds at once, also for the running engine.
  void SetMemoryBudget(std::size_t bytes);
  /// What the engine holds now through the library's memory functions.
  std::size_t GetMemoryInUse() const;

  /// Text evaluation: a text that holds "return" stays as it is; any other
  /// becomes "return any(" + text + ");", one final ';' removed first.
  static std::string MakeEvaluationText(const std::string& text);

  /// Each registration of the vocabulary in its order (declaration or
  /// "type"/"behaviour" entry, and AngelScript's result), from the last Init.
  const std::vector<std::pair<std::string, int>>& GetVocabularyResults() const { return mVocabularyResults; }

  asIScriptEngine* GetEngine() const { return mEngine; }
  asIScriptModule* GetModule() const { return mModule; }
  int GetAnyTypeId() const { return mAnyTypeId; }

private:
  class CASScript;
  class CLogScope;
  class CRunScope;
  class CBytecode;

  bool StartModule();
  bool RegisterAddOns(Core::IMessageLog* log);
  bool RegisterVocabulary();
  asIScriptFunction* CompileLocalFunction(const char* code, int resultTypeId, const char* section, int lineOffset);
  /// Runs function on the engine's context, nested when a script of this
  /// engine is running, and copies the result as Evaluate describes.
  bool Run(asIScriptFunction* function, void* result, int typeId);
  /// The global initialisers of the built module, in one run.
  bool InitialiseGlobals();
  bool CopyResult(asIScriptFunction* function, void* result, int typeId);
  /// After an outermost run: a full collection once the collector holds
  /// mCollectAt objects.
  void CollectWhenGrown();
  /// False, with an error, for text this AngelScript's compiler would abort
  /// on (ScriptTextScreen.h).
  bool IsCompilable(const char* code, const char* section, int lineOffset) const;
  void Log(int severity, const std::string& text) const;

  // The vocabulary, called by scripts on this object.
  void ScriptPrint(const std::string& text);
  double ScriptRand(double min, double max);
  bool ScriptExecText(const std::string& text);
  bool ScriptExecBytecode(const CBytecode& code);
  CBytecode* ScriptCompile(const std::string& text);
  AngelScript::CScriptAny* ScriptEvalText(const std::string& text);
  AngelScript::CScriptAny* ScriptEvalBytecode(const CBytecode& code);
  CBytecode* ScriptCompileEval(const std::string& text);

  static void OnMessage(const asSMessageInfo* message, void* self);
  static void OnException(asIScriptContext* context, void* self);
  static void OnLine(asIScriptContext* context, void* self);
  /// The builder's includes, read as script files are (not waiting on a
  /// pipe); a relative name is beside the file that includes it.
  static int OnInclude(const char* include, const char* from, AngelScript::CScriptBuilder* builder, void* self);
  /// The contexts the library asks for itself (destructors, the add-ons'
  /// callbacks with no script running): with this engine's callbacks.
  static asIScriptContext* OnRequestContext(asIScriptEngine* engine, void* self);
  static void OnReturnContext(asIScriptEngine* engine, asIScriptContext* context, void* self);
  asIScriptContext* MakeContext();

  asIScriptEngine* mEngine = nullptr;
  asIScriptContext* mContext = nullptr;
  // Contexts the library returned, kept for its next request.
  std::vector<asIScriptContext*> mSpareContexts;
  // The account the engine's blocks are charged to (one reference).
  CScriptMemoryAccount* mMemory = nullptr;
  std::size_t mMemoryBudget = kDefaultMemoryBudget;
  asIScriptModule* mModule = nullptr;
  std::unique_ptr<AngelScript::CScriptBuilder> mBuilder;
  Core::IMessageLog* mLog = nullptr;
  bool mOpenGLRegistered = false;
  bool mGraphicsRegistered = false;
  int mAnyTypeId = 0;
  std::mt19937 mRandom;
  std::vector<std::string> mFileFolders;
  std::chrono::milliseconds mRunTimeLimit = kDefaultRunTimeLimit;
  // The deadline of the run under way; nested runs never extend it.
  std::chrono::steady_clock::time_point mDeadline{};
  bool mTimedOut = false;
  // The outermost run under way (or the last) met the time limit, the stack
  // bound or the memory budget.
  bool mStoppedAtBound = false;
  bool mShuttingDown = false;
  int mNesting = 0;
  std::uint32_t mCollectAt = kCollectAtLeast;
  std::vector<std::pair<std::string, int>> mVocabularyResults;
};

/// A command running a compiled script (owned or not) with its log; does
/// nothing without a script.
class CASCommand : public Core::ICommand, public Core::TOwnership<IASScript> {
public:
  CASCommand() = default;
  CASCommand(IASScript* script, bool owned, Core::IMessageLog* log) : TOwnership(script, owned), mLog(log) {}
  void Execute() override {
    if (Get() != nullptr)
      Get()->Execute(mLog);
  }
  void SetLog(Core::IMessageLog* log) { mLog = log; }

private:
  Core::IMessageLog* mLog = nullptr;
};

} // namespace Wicker::AngelScriptEngine
