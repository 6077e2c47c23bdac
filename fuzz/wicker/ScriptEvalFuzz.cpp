// Script text comes with skins. The first byte picks how the rest runs on
// one engine: as an eval, as an exec, as a compiled snippet run twice, or
// through the script-side eval and exec of a skin module's function; with
// bit 2 set, as words of a skin model's vocabulary on the application
// script engine over that model (ScriptModelFuzzMode.cpp); with bit 7 set
// (and bit 2 clear), as a skin module's script section built on an engine
// of its own, whose global initialisers run at the build and whose objects
// go at its shut-down. Runs are cut at 50 ms, so endless loops cost little,
// and the engines' memory budgets are 32 MiB, so scripts that grow arrays
// meet them soon.
//
// Texts naming the file add-ons are skipped: random text that opens, writes
// or deletes files would do so on the fuzzing machine itself.

#include <cstdint>
#include <memory>
#include <string>

#include <scriptany.h>

#include "ScriptModelFuzzMode.h"
#include "Wicker/AngelScriptEngine/CASEngine.h"

using namespace Wicker;
using namespace Wicker::AngelScriptEngine;

namespace {

struct CQuietLog : Core::IMessageLog {
  int count = 0;
  void Log(int, const char*, unsigned) override { ++count; }
};

CQuietLog gLog;
constexpr std::size_t kBudget = std::size_t(32) << 20;

CASEngine& Engine() {
  static CASEngine* engine = [] {
    auto* made = new CASEngine();
    made->SetRunTimeLimit(std::chrono::milliseconds(50));
    made->SetMemoryBudget(kBudget);
    if (!made->Init(&gLog))
      __builtin_trap();
    made->AddScriptSection("main",
                           "int counter = 0;\nstring text;\ndictionary store;\n"
                           "bool runText(const string &in t) { return exec(t); }\n"
                           "any@ evalText(const string &in t) { return eval(t); }\n",
                           &gLog, 0);
    if (!made->Build(&gLog))
      __builtin_trap();
    return made;
  }();
  return *engine;
}

/// text as a module of its own: built (the global initialisers run), one
/// function of it called if it has one, then the engine shut down.
void BuildModule(const std::string& text) {
  CASEngine engine;
  engine.SetRunTimeLimit(std::chrono::milliseconds(50));
  engine.SetMemoryBudget(kBudget);
  if (!engine.Init(&gLog))
    __builtin_trap();
  if (engine.AddScriptSection("module", text.c_str(), &gLog, 0) && engine.Build(&gLog)) {
    std::unique_ptr<IASScript> script(engine.Compile("main();", &gLog));
    if (script != nullptr)
      script->Execute(&gLog);
  }
  // Blocks kept past the shut-down are the leak checker's to report.
  engine.Shutdown();
}

std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\')
      quoted += '\\';
    if (c == '\n')
      quoted += "\\n";
    else
      quoted += c;
  }
  return quoted + "\"";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1)
    return 0;
  if ((data[0] & 4) != 0) {
    RunScriptModelMode(data + 1, size - 1);
    return 0;
  }
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (text.find('\0') != std::string::npos || text.find("file") != std::string::npos)
    return 0;
  if ((data[0] & 0x80) != 0) {
    BuildModule(text);
    return 0;
  }
  CASEngine& engine = Engine();
  switch (data[0] & 3) {
  case 0: {
    std::unique_ptr<IASScript> script(
        engine.CompileWithReturnType(CASEngine::MakeEvaluationText(text).c_str(), engine.GetAnyTypeId(), &gLog));
    AngelScript::CScriptAny* any = nullptr;
    if (script != nullptr && script->Evaluate(&any, engine.GetAnyTypeId(), &gLog) && any != nullptr)
      any->Release();
    break;
  }
  case 1: {
    std::unique_ptr<IASScript> script(engine.Compile(text.c_str(), &gLog, "fuzz", data[0] >> 2));
    if (script != nullptr) {
      script->Execute(&gLog);
      script->Execute(nullptr);
    }
    break;
  }
  case 2: {
    const std::string code = "runText(" + Quoted(text) + ");";
    std::unique_ptr<IASScript> script(engine.Compile(code.c_str(), &gLog));
    if (script != nullptr)
      script->Execute(&gLog);
    break;
  }
  default: {
    const std::string code = "any@ a = evalText(" + Quoted(text) + ");";
    std::unique_ptr<IASScript> script(engine.Compile(code.c_str(), &gLog));
    if (script != nullptr)
      script->Execute(&gLog);
    break;
  }
  }
  // Scripts may leave cycles; the skin binding never collects, the fuzzer
  // must.
  engine.GarbageCollect();
  return 0;
}
