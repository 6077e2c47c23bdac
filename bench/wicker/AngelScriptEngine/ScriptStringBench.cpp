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

void BM_ScriptString(benchmark::State& state, bool ours, const char* function) {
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

} // namespace

// Ours beside the add-on on each script.
BENCHMARK_CAPTURE(BM_ScriptString, ours_label, true, "label");
BENCHMARK_CAPTURE(BM_ScriptString, addon_label, false, "label");
BENCHMARK_CAPTURE(BM_ScriptString, ours_append32, true, "appended");
BENCHMARK_CAPTURE(BM_ScriptString, addon_append32, false, "appended");
BENCHMARK_CAPTURE(BM_ScriptString, ours_split_join, true, "listed");
BENCHMARK_CAPTURE(BM_ScriptString, addon_split_join, false, "listed");
