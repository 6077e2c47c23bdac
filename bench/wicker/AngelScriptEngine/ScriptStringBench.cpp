// The skin scripts' string type beside AngelScript's own string add-on, on
// what skins do with strings: a parameter's label (concatenation and
// formatFloat), a text built by appending, and a list split and joined.
// Both run compiled functions on bare engines with the same array type.

#include <benchmark/benchmark.h>

#include <string>

#include <scriptarray.h>
#include <scriptstdstring.h>

#include "Wicker/AngelScriptEngine/ScriptString.h"

using namespace AngelScript;

namespace {

const char* const kCode = "string label(double x) { return \"Gain \" + formatFloat(x, \"\", 0, 2) + \" dB\"; }\n"
                          "string appended() { string s; for (int i = 0; i < 32; i++) s += \"ab\"; return s; }\n"
                          "string listed() { return join(\"low,mid,high,air,sub\".split(\",\"), \" | \"); }\n";

/// An engine with one of the two string types and a context on one of the
/// functions.
class CStringBench {
public:
  CStringBench(bool ours, const char* function) : mEngine(asCreateScriptEngine()) {
    if (ours) {
      Wicker::AngelScriptEngine::RegisterScriptString(mEngine, std::size_t(1) << 28);
      RegisterScriptArray(mEngine, true);
      Wicker::AngelScriptEngine::RegisterScriptStringUtils(mEngine);
    } else {
      RegisterStdString(mEngine);
      RegisterScriptArray(mEngine, true);
      RegisterStdStringUtils(mEngine);
    }
    asIScriptModule* module = mEngine->GetModule("bench", asGM_ALWAYS_CREATE);
    module->AddScriptSection("bench", kCode);
    mBuilt = module->Build() >= 0;
    mFunction = mBuilt ? module->GetFunctionByName(function) : nullptr;
    mContext = mEngine->CreateContext();
  }
  ~CStringBench() {
    mContext->Release();
    mEngine->ShutDownAndRelease();
  }
  CStringBench(const CStringBench&) = delete;
  CStringBench& operator=(const CStringBench&) = delete;

  /// One call; the returned text's length, 0 when the call failed.
  std::size_t Call(double x) {
    if (mFunction == nullptr || mContext->Prepare(mFunction) < 0)
      return 0;
    if (mFunction->GetParamCount() == 1)
      mContext->SetArgDouble(0, x);
    if (mContext->Execute() != asEXECUTION_FINISHED)
      return 0;
    return static_cast<const std::string*>(mContext->GetReturnObject())->size();
  }

private:
  asIScriptEngine* mEngine;
  asIScriptContext* mContext = nullptr;
  asIScriptFunction* mFunction = nullptr;
  bool mBuilt = false;
};

void Run(benchmark::State& state, bool ours, const char* function) {
  CStringBench bench(ours, function);
  double x = 0.37;
  if (bench.Call(x) == 0) {
    state.SkipWithError("the script did not run");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(bench.Call(x));
    x += 0.01;
  }
}

void BM_ScriptStringLabel(benchmark::State& state) {
  Run(state, true, "label");
}
void BM_AddOnStringLabel(benchmark::State& state) {
  Run(state, false, "label");
}
void BM_ScriptStringAppend32(benchmark::State& state) {
  Run(state, true, "appended");
}
void BM_AddOnStringAppend32(benchmark::State& state) {
  Run(state, false, "appended");
}
void BM_ScriptStringSplitJoin(benchmark::State& state) {
  Run(state, true, "listed");
}
void BM_AddOnStringSplitJoin(benchmark::State& state) {
  Run(state, false, "listed");
}

} // namespace

BENCHMARK(BM_ScriptStringLabel);
BENCHMARK(BM_AddOnStringLabel);
BENCHMARK(BM_ScriptStringAppend32);
BENCHMARK(BM_AddOnStringAppend32);
BENCHMARK(BM_ScriptStringSplitJoin);
BENCHMARK(BM_AddOnStringSplitJoin);
