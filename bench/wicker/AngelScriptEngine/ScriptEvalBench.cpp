// What skin scripts cost: a 20-term arithmetic expression evaluated from its
// text (compiled on every call, as eval of a string does), compiled once and
// rerun, beside the same arithmetic in C++ and in the formula language; and a
// compiled 100-line script function called through a snippet, beside the
// same arithmetic in C++. x is a global of the skin module (0.37).

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include <scriptany.h>

#include "FormulaBuilders.h"
#include "Wicker/AngelScriptEngine/CASEngine.h"

using namespace Wicker;
using namespace Wicker::AngelScriptEngine;

namespace {

// Must equal the x written into the script text in Engine(): BM_ScriptCall100LineFunction compares
// the script's result with HundredLines(kX) and skips itself when they differ.
constexpr double kX = 0.37;

// 20 terms, each of x and a constant.
const char* const kExpression = "x*1.5 + 2.25 - x/3 + x*x - 0.5*x + 7 - x*4 + 1/(x+2) + x*0.25 - 3"
                                " + x*x*x - x/7 + 0.125 + x*9 - 2*x*x + 11 - x/5 + x*0.75 - 6 + x*x/2";

// Repeats kExpression term for term and in the same order; BM_FormulaBuilt20Terms checks the
// formula against it, so the two have to be edited together.
double Expression(double x) {
  return x * 1.5 + 2.25 - x / 3 + x * x - 0.5 * x + 7 - x * 4 + 1 / (x + 2) + x * 0.25 - 3 + x * x * x - x / 7 + 0.125 +
         x * 9 - 2 * x * x + 11 - x / 5 + x * 0.75 - 6 + x * x / 2;
}

// 98 statements between the declaration and the return: 100 lines.
std::string HundredLineFunction() {
  std::string code = "double hundred(double x) {\n  double a = x;\n";
  // The ".0" makes each factor a double literal: i = 5 gives "a = a * 0.999 + x * 5.0 / 1000.0;".
  for (int i = 1; i <= 97; ++i)
    code += "  a = a * 0.999 + x * " + std::to_string(i) + ".0 / 1000.0;\n";
  code += "  return a;\n}\n";
  return code;
}

// The C++ twin of the generated function, with the same order of operations. For x = 0.37 the
// first pass gives 0.36963 + 0.00037 = 0.37, the second 0.36963 + 0.00074 = 0.37037.
double HundredLines(double x) {
  double a = x;
  for (int i = 1; i <= 97; ++i)
    a = a * 0.999 + x * i / 1000.0;
  return a;
}

// Drops the messages, so a script error shows only in the return values that the callers test.
struct SQuietLog : Core::IMessageLog {
  void Log(int, const char*, unsigned) override {}
};

// One engine for the whole run, with x, the function and a result global.
CASEngine& Engine() {
  static SQuietLog log;
  // The lambda runs on the first call only, and later rows get the same built engine. That first
  // call comes before a timed loop, so building the module is in no row's figure.
  static CASEngine* engine = [] {
    auto* made = new CASEngine();
    // The snippets rely on these globals: the expression and the call read x, and the call leaves
    // its value in result.
    const std::string code = "double x = 0.37;\ndouble result = 0;\n" + HundredLineFunction();
    if (!made->Init(&log) || !made->AddScriptSection("bench", code.c_str(), &log, 0) || !made->Build(&log))
      return static_cast<CASEngine*>(nullptr);
    return made;
  }();
  return *engine;
}

// Looks the global up by name on each call, which BM_ScriptCall100LineFunction therefore includes
// in its time. The cast relies on result being declared as a double in the script.
double Result(CASEngine& engine) {
  asIScriptModule* module = engine.GetModule();
  return *static_cast<double*>(module->GetAddressOfGlobalVar(module->GetGlobalVarIndexByName("result")));
}

// Takes over the caller's reference: a non-null any is released whether or not a number could be
// read from it, so the caller must not use it afterwards. Null gives false.
bool Unwrap(AngelScript::CScriptAny* any, double& value) {
  if (any == nullptr)
    return false;
  const bool done = any->Retrieve(value);
  any->Release();
  return done;
}

void BM_ScriptEvalText20Terms(benchmark::State& state) {
  CASEngine& engine = Engine();
  // Wrapping the expression is done once; compiling, evaluating and destroying the script are
  // repeated in the loop.
  const std::string text = CASEngine::MakeEvaluationText(kExpression);
  for (auto _ : state) {
    std::unique_ptr<IASScript> script(engine.CompileWithReturnType(text.c_str(), engine.GetAnyTypeId(), nullptr));
    AngelScript::CScriptAny* any = nullptr;
    double value = 0;
    // The order matters: Unwrap runs only after Evaluate has succeeded and filled any.
    if (script == nullptr || !script->Evaluate(&any, engine.GetAnyTypeId(), nullptr) || !Unwrap(any, value)) {
      state.SkipWithError("eval failed");
      break;
    }
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_ScriptEvalText20Terms);

void BM_ScriptEvalCompiled20Terms(benchmark::State& state) {
  CASEngine& engine = Engine();
  // Compiled before the loop, so only evaluation and unwrapping are timed. A failed compile is
  // caught by the null test in the first iteration.
  std::unique_ptr<IASScript> script(
      engine.CompileWithReturnType(CASEngine::MakeEvaluationText(kExpression).c_str(), engine.GetAnyTypeId(), nullptr));
  for (auto _ : state) {
    AngelScript::CScriptAny* any = nullptr;
    double value = 0;
    if (script == nullptr || !script->Evaluate(&any, engine.GetAnyTypeId(), nullptr) || !Unwrap(any, value)) {
      state.SkipWithError("eval failed");
      break;
    }
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_ScriptEvalCompiled20Terms);

void BM_ScriptCompiledDouble20Terms(benchmark::State& state) {
  // The same snippet returning a plain double: the cost without the any.
  CASEngine& engine = Engine();
  const std::string code = std::string("return ") + kExpression + ";";
  // The type id tells Evaluate what value points to, so it has to be the same here and in the call
  // below. With a plain double there is no reference to release.
  std::unique_ptr<IASScript> script(engine.CompileWithReturnType(code.c_str(), AngelScript::asTYPEID_DOUBLE, nullptr));
  for (auto _ : state) {
    double value = 0;
    if (script == nullptr || !script->Evaluate(&value, AngelScript::asTYPEID_DOUBLE, nullptr)) {
      state.SkipWithError("evaluation failed");
      break;
    }
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_ScriptCompiledDouble20Terms);

void BM_FormulaParse20Terms(benchmark::State& state) {
  for (auto _ : state) {
    // Parsing, one evaluation and the destruction of the function all fall within the iteration.
    std::unique_ptr<Math::IFunction> f(CreateFunctionFromFormula(kExpression));
    if (f == nullptr) {
      state.SkipWithError("the formula did not build");
      break;
    }
    benchmark::DoNotOptimize(f->Evaluate(kX));
  }
}
BENCHMARK(BM_FormulaParse20Terms);

void BM_FormulaBuilt20Terms(benchmark::State& state) {
  std::unique_ptr<Math::IFunction> f(CreateFunctionFromFormula(kExpression));
  // Null is tested before the call, and 1e-12 leaves room for rounding. After a skip at this point
  // the loop runs zero iterations, so f is not used.
  if (f == nullptr || std::abs(f->Evaluate(kX) - Expression(kX)) > 1e-12)
    state.SkipWithError("the formula differs");
  double x = kX;
  for (auto _ : state) {
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(f->Evaluate(x));
  }
}
BENCHMARK(BM_FormulaBuilt20Terms);

void BM_Cpp20Terms(benchmark::State& state) {
  double x = kX;
  for (auto _ : state) {
    // Makes the compiler treat x as changed on each pass; otherwise it could compute
    // Expression(0.37) once, or at compile time, and the loop would measure nothing.
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(Expression(x));
  }
}
BENCHMARK(BM_Cpp20Terms);

void BM_ScriptCall100LineFunction(benchmark::State& state) {
  CASEngine& engine = Engine();
  // The snippet returns nothing; its value travels through the global result, which Result() reads
  // back.
  std::unique_ptr<IASScript> call(engine.Compile("result = hundred(x);", nullptr));
  // One untimed run proves that script and C++ agree before their times are compared.
  if (call == nullptr || !call->Execute(nullptr) || std::abs(Result(engine) - HundredLines(kX)) > 1e-12)
    state.SkipWithError("the script function differs");
  for (auto _ : state) {
    call->Execute(nullptr);
    benchmark::DoNotOptimize(Result(engine));
  }
}
BENCHMARK(BM_ScriptCall100LineFunction);

void BM_Cpp100LineFunction(benchmark::State& state) {
  double x = kX;
  for (auto _ : state) {
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(HundredLines(x));
  }
}
BENCHMARK(BM_Cpp100LineFunction);

} // namespace
