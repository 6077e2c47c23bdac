// The add-ons and the general vocabulary of a skin's engine, and the
// optional interfaces loaded on request.

#include <cstdio>
#include <cstring>

#include <datetime.h>
#include <scriptany.h>
#include <scriptarray.h>
#include <scriptdictionary.h>
#include <scripthandle.h>
#include <scriptmath.h>

#include "Wicker/AngelScriptEngine/CASEngine.h"
#include "Wicker/AngelScriptEngine/ScriptFiles.h"
#include "Wicker/AngelScriptEngine/ScriptGraphics.h"
#include "Wicker/AngelScriptEngine/ScriptOpenGL.h"
#include "Wicker/AngelScriptEngine/ScriptString.h"

namespace Wicker::AngelScriptEngine {

using namespace AngelScript;

/// The script type "bytecode": a compiled snippet shared by script handles,
/// deleted with the last reference.
class CASEngine::CBytecode {
public:
  explicit CBytecode(IASScript* script) : mScript(script) {}
  void AddRef() { ++mReferences; }
  void Release() {
    if (--mReferences == 0)
      delete this;
  }
  IASScript* Get() const { return mScript.get(); }

private:
  ~CBytecode() = default;
  int mReferences = 1;
  std::unique_ptr<IASScript> mScript;
};

bool CASEngine::RegisterAddOns(Core::IMessageLog*) {
  // The string, file and file-system types are ours, with the add-ons'
  // declarations and bounds of our own (ScriptString.h), files only in the
  // engine's folders (ScriptFiles.h).
  RegisterScriptString(mEngine, kMaxScriptBlockBytes);
  RegisterScriptArray(mEngine, true);
  RegisterScriptStringUtils(mEngine);
  RegisterScriptMath(mEngine);
  RegisterScriptFileBounded(mEngine);
  // The file system's functions take and give date-times: the type must
  // exist before them (the add-on asserts so).
  RegisterScriptDateTime(mEngine);
  RegisterScriptFileSystemConfined(mEngine);
  RegisterScriptHandle(mEngine);
  RegisterScriptAny(mEngine);
  RegisterScriptDictionary(mEngine);
  return true;
}

bool CASEngine::RegisterVocabulary() {
  asIScriptEngine* e = mEngine;
  mVocabularyResults.clear();
  const auto global = [&](const char* declaration, const asSFuncPtr& function) {
    const int result = e->RegisterGlobalFunction(declaration, function, asCALL_THISCALL_ASGLOBAL, this);
    mVocabularyResults.emplace_back(declaration, result);
    return result;
  };
  global("void print(const string &in)", asMETHOD(CASEngine, ScriptPrint));
  global("double rand(double min=0,double max=1)", asMETHOD(CASEngine, ScriptRand));
  mVocabularyResults.emplace_back("type bytecode", e->RegisterObjectType("bytecode", 0, asOBJ_REF));
  mVocabularyResults.emplace_back("bytecode addref void f()",
                                  e->RegisterObjectBehaviour("bytecode", asBEHAVE_ADDREF, "void f()",
                                                             asMETHOD(CBytecode, AddRef), asCALL_THISCALL));
  mVocabularyResults.emplace_back("bytecode release void f()",
                                  e->RegisterObjectBehaviour("bytecode", asBEHAVE_RELEASE, "void f()",
                                                             asMETHOD(CBytecode, Release), asCALL_THISCALL));
  global("bool exec(const string &in)", asMETHOD(CASEngine, ScriptExecText));
  global("bool exec(const bytecode &in)", asMETHOD(CASEngine, ScriptExecBytecode));
  global("bytecode@ compile(const string &in)", asMETHOD(CASEngine, ScriptCompile));
  global("any@ eval(const string &in)", asMETHOD(CASEngine, ScriptEvalText));
  global("any@ eval(const bytecode &in)", asMETHOD(CASEngine, ScriptEvalBytecode));
  // Only the last result decides, as a failed declaration before it shows as
  // a compile error of the scripts that use it.
  return global("bytecode@ compileEval(const string &in)", asMETHOD(CASEngine, ScriptCompileEval)) >= 0;
}

bool CASEngine::RequireInterface(const char* name) {
  if (name == nullptr)
    return false;
  // Each flag is set before its library would register, so that a library
  // whose registration fails half-way is not registered twice.
  if (std::strcmp(name, "OpenGL") == 0) {
    if (!mOpenGLRegistered && mEngine != nullptr) {
      mOpenGLRegistered = true;
      RegisterScriptOpenGL(mEngine);
    }
    return true;
  }
  if (std::strcmp(name, "Wk::Graphics") == 0) {
    if (!mGraphicsRegistered && mEngine != nullptr) {
      mGraphicsRegistered = true;
      RegisterScriptGraphics(mEngine);
    }
    return true;
  }
  return false;
}

bool CASEngine::IsInterfaceLoaded(const char* name) const {
  if (name == nullptr)
    return false;
  if (std::strcmp(name, "OpenGL") == 0)
    return mOpenGLRegistered;
  if (std::strcmp(name, "Wk::Graphics") == 0)
    return mGraphicsRegistered;
  return false;
}

void CASEngine::ScriptPrint(const std::string& text) {
  if (mLog != nullptr)
    mLog->Log(Core::IMessageLog::kInformation, text.c_str(), 0);
  else if (!text.empty())
    std::printf("%s", text.c_str());
}

double CASEngine::ScriptRand(double min, double max) {
  // Both ends reachable: the 32-bit output over 2^32 - 1.
  const double u = static_cast<double>(mRandom()) * 2.3283064370807974e-10;
  return min + u * (max - min);
}

bool CASEngine::ScriptExecText(const std::string& text) {
  asIScriptFunction* function = CompileLocalFunction(text.c_str(), 0, nullptr, 0);
  if (function == nullptr)
    return false;
  const bool done = Run(function, nullptr, 0);
  function->Release();
  return done;
}

bool CASEngine::ScriptExecBytecode(const CBytecode& code) {
  return code.Get() != nullptr && code.Get()->Execute(nullptr);
}

CASEngine::CBytecode* CASEngine::ScriptCompile(const std::string& text) {
  IASScript* script = Compile(text.c_str(), nullptr, nullptr, 0);
  return script != nullptr ? new CBytecode(script) : nullptr;
}

CScriptAny* CASEngine::ScriptEvalText(const std::string& text) {
  asIScriptFunction* function = CompileLocalFunction(MakeEvaluationText(text).c_str(), mAnyTypeId, nullptr, 0);
  if (function == nullptr)
    return nullptr;
  CScriptAny* result = nullptr;
  if (!Run(function, &result, mAnyTypeId))
    result = nullptr;
  function->Release();
  return result;
}

CScriptAny* CASEngine::ScriptEvalBytecode(const CBytecode& code) {
  CScriptAny* result = nullptr;
  if (code.Get() == nullptr || !code.Get()->Evaluate(&result, mAnyTypeId, nullptr))
    return nullptr;
  return result;
}

CASEngine::CBytecode* CASEngine::ScriptCompileEval(const std::string& text) {
  IASScript* script = CompileWithReturnType(MakeEvaluationText(text).c_str(), mAnyTypeId, nullptr);
  return script != nullptr ? new CBytecode(script) : nullptr;
}

} // namespace Wicker::AngelScriptEngine
