/*
 * Exercises the script engine from start-up to shutdown: the types and functions it registers,
 * compiling and running snippets, evaluating text, nested runs, error places and log routing. Most
 * tests take a ready engine and log from the shared fixture, add a script section, call Build, run
 * a snippet through Exec and then read the module's global variables back by declaration. That
 * order matters, because snippets see only what has been built. The other tests create their own
 * engine to cover threads, a null log, interface names and calls made before Init or after
 * Shutdown.
 */
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <scriptany.h>

#include "ScriptTestSupport.h"
#include "TempFolder.h"

namespace Wicker::AngelScriptEngine {
namespace {

using Testing::Lines;
using Testing::ScriptEngineTest;

// A global of the skin module, after Build.
template <class T> T& Global(CASEngine& engine, const char* declaration) {
  // The lookup takes the whole declaration, so "int counter" finds the variable where "counter"
  // alone would not. T must have the same layout as the script type, since the address is cast
  // unchecked: std::int64_t for int64, bool for bool. The reference points into the module's own
  // storage, so it shows whatever the last run left there.
  asIScriptModule* module = engine.GetModule();
  const int index = module->GetGlobalVarIndexByDecl(declaration);
  EXPECT_GE(index, 0) << declaration;
  return *static_cast<T*>(module->GetAddressOfGlobalVar(static_cast<AngelScript::asUINT>(index)));
}

// Evaluates text through the script function eval; the integer the any holds.
bool EvalInteger(CASEngine& engine, CoreUtilities::CMemMessageLog& log, const std::string& text, std::int64_t& value) {
  // The text is pasted into a script string literal without escaping, so callers pass text free of
  // quotes and backslashes. For example 1+1; becomes return eval("1+1;");.
  std::string code = "return eval(\"" + text + "\");";
  std::unique_ptr<IASScript> script(engine.CompileWithReturnType(code.c_str(), engine.GetAnyTypeId(), &log));
  if (script == nullptr)
    return false;
  AngelScript::CScriptAny* any = nullptr;
  // A failed run and a null any both end here with value untouched, which the test with "returned"
  // relies on when it expects its 7 back.
  if (!script->Evaluate(&any, engine.GetAnyTypeId(), &log) || any == nullptr)
    return false;
  AngelScript::asINT64 held = 0;
  const bool retrieved = any->Retrieve(held);
  // Evaluate handed over a reference, and it is given back only after Retrieve has copied the
  // number out. If Retrieve refuses, value still becomes 0 and the result is false, unlike at the
  // earlier returns.
  any->Release();
  value = held;
  return retrieved;
}

TEST_F(ScriptEngineTest, InitRegistersTheAddOnsAndEveryDeclarationOfTheVocabulary) {
  // Counted before the test runs a script of its own, so a message found here comes from setting
  // up the engine.
  EXPECT_EQ(log.GetMessagesCount(Core::IMessageLog::kError), 0) << Lines(log);
  EXPECT_EQ(log.GetMessagesCount(Core::IMessageLog::kWarning), 0) << Lines(log);
  const auto& results = engine.GetVocabularyResults();
  // The count is exact: adding or removing a vocabulary declaration means changing it. Each entry
  // pairs a declaration with the code AngelScript returned for it, where a negative number is an
  // error.
  ASSERT_EQ(results.size(), 11u);
  for (const auto& [declaration, result] : results)
    EXPECT_GE(result, 0) << declaration;
  asIScriptEngine* e = engine.GetEngine();
  for (const char* type :
       {"string", "array<int>", "dictionary", "any", "ref", "file", "filesystem", "datetime", "bytecode"})
    EXPECT_GT(e->GetTypeIdByDecl(type), 0) << type;
  // The search matches the full signature, so the overloads of exec and eval for text and for
  // bytecode are each checked separately.
  for (const char* function :
       {"void print(const string&in)", "double rand(double, double)", "bool exec(const string&in)",
        "bool exec(const bytecode&in)", "bytecode@ compile(const string&in)", "any@ eval(const string&in)",
        "any@ eval(const bytecode&in)", "bytecode@ compileEval(const string&in)"})
    EXPECT_NE(e->GetGlobalFunctionByDecl(function), nullptr) << function;
  // The math, string-utility, handle and date-time add-ons in use.
  EXPECT_TRUE(Exec("double s = sqrt(16.0);\narray<string>@ parts = \"a,b\".split(\",\");\n"
                   "string j = join(parts, \"+\");\nref@ r = parts;\ndatetime now;\n"
                   "if (s != 4 || j != \"a+b\" || now.year < 2000) print(\"wrong\");"))
      << Lines(log);
  // Exec returning true only shows that the script ran to its end. A wrong result would call
  // print, which writes to this log, so an empty log is what proves the values.
  EXPECT_EQ(log.GetAllMessagesCount(), 0) << Lines(log);
  EXPECT_EQ(engine.GetAnyTypeId(), e->GetTypeIdByDecl("any@"));
}

TEST_F(ScriptEngineTest, EvalOfOnePlusOneGivesTwoInAnAny) {
  // The first two texts are both rewritten to return any(1+1); while the third already holds a
  // return and goes through unchanged. The value starts at 0 in each round, so a leftover 2 can't
  // pass for a result.
  for (const char* text : {"1+1", "1+1;", "return any(1+1);"}) {
    std::int64_t value = 0;
    EXPECT_TRUE(EvalInteger(engine, log, text, value)) << text << "\n" << Lines(log);
    EXPECT_EQ(value, 2) << text;
  }
}

TEST(CASEngineEvaluationText, RewritingRules) {
  struct Case {
    const char* text;
    const char* rewritten;
  };
  // Text containing the letters "return" anywhere is left alone, even inside a word as in
  // "returned+1". Other text loses at most one final semicolon and is wrapped, so "x*2;;" keeps
  // its first one. The rewriting doesn't check syntax: "a;b" gives a line that can't compile, and
  // the error is left to the compiler.
  const Case cases[] = {
      {"x*2", "return any(x*2);"},          {"x*2;", "return any(x*2);"}, {"x*2;;", "return any(x*2;);"},
      {"a;b", "return any(a;b);"},          {"", "return any();"},        {";", "return any();"},
      {"return any(3);", "return any(3);"}, {"returned+1", "returned+1"}, {"x; return y", "x; return y"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CASEngine::MakeEvaluationText(c.text), c.rewritten) << c.text;
}

TEST_F(ScriptEngineTest, EvalOfTextWithReturnInsideAWordIsNotWrappedAndFails) {
  std::int64_t value = 7;
  // "returned" counts as text with a return, so it is compiled as it stands, without a semicolon
  // and naming nothing known. The failure must show in the log and leave value at 7.
  EXPECT_FALSE(EvalInteger(engine, log, "returned", value));
  EXPECT_EQ(value, 7);
  EXPECT_GT(log.GetMessagesCount(Core::IMessageLog::kError), 0) << Lines(log);
}

TEST_F(ScriptEngineTest, ExecOfASyntaxErrorLogsTheErrorWithTheSnippetsRow) {
  // The flag starts as true, so reading false later proves that exec ran and reported the failure.
  EXPECT_TRUE(engine.AddScriptSection("main", "bool result = true;", &log, 0));
  ASSERT_TRUE(engine.Build(&log)) << Lines(log);
  log.Clear();
  // The outer run succeeds although the inner snippet doesn't compile: exec reports that through
  // its return value. The doubled backslash leaves \n for the script to turn into a line break, so
  // the faulty semicolon is on row 2 of the snippet, in column 9, and the row is not counted in
  // the outer script.
  EXPECT_TRUE(Exec("result = exec(\"int a = 1;\\nint b = ;\");"));
  EXPECT_FALSE(Global<bool>(engine, "bool result"));
  ASSERT_GE(log.GetAllMessagesCount(), 1) << Lines(log);
  EXPECT_EQ(log.GetSeverity(0), Core::IMessageLog::kError);
  EXPECT_STREQ(log.GetText(0), "Error: Expected expression value in _LocalScript_(2:9)") << Lines(log);
}

TEST_F(ScriptEngineTest, ASnippetCompiledWithALineOffsetReportsItsFirstLineAfterIt) {
  // The offset is added to the row, so the first line is reported as 40 + 1 = 41. The column is
  // unaffected: the semicolon is the ninth character.
  std::unique_ptr<IASScript> script(engine.Compile("int x = ;", &log, "snippet", 40));
  EXPECT_EQ(script, nullptr);
  ASSERT_GE(log.GetAllMessagesCount(), 1);
  EXPECT_STREQ(log.GetText(0), "Error: Expected expression value in snippet(41:9)") << Lines(log);
}

TEST_F(ScriptEngineTest, ExceptionsAreLoggedWithTheirPlaceAndTheRunFails) {
  EXPECT_FALSE(Exec("int z = 0;\nint q = 1 / z;"));
  ASSERT_EQ(log.GetAllMessagesCount(), 1) << Lines(log);
  EXPECT_EQ(log.GetSeverity(0), Core::IMessageLog::kError);
  // Searching backwards from position 0 can match only at the start, so this is a starts-with
  // test. It fixes the text and row 2 but leaves the column open.
  EXPECT_EQ(std::string(log.GetText(0)).rfind("Exception: Divide by zero in _LocalScript_(2:", 0), 0u) << Lines(log);
}

TEST_F(ScriptEngineTest, NestedExecRunsAndTheOuterScriptContinues) {
  EXPECT_TRUE(engine.AddScriptSection("main", "int counter = 0;\nbool inner = false;\nbool broken = true;", &log, 0));
  ASSERT_TRUE(engine.Build(&log)) << Lines(log);
  // The counter goes 1, then 10 in the nested run, stays 10 when the second snippet fails to
  // compile, and ends at 15. Both flags start with the opposite of their expected value, so each
  // must really be assigned.
  EXPECT_TRUE(Exec("counter = 1;\ninner = exec(\"counter = counter * 10;\");\n"
                   "broken = exec(\"counter = ;\");\ncounter += 5;"))
      << Lines(log);
  EXPECT_EQ(Global<int>(engine, "int counter"), 15);
  EXPECT_TRUE(Global<bool>(engine, "bool inner"));
  EXPECT_FALSE(Global<bool>(engine, "bool broken"));
}

TEST_F(ScriptEngineTest, BytecodeIsCompiledOnceAndRunAgain) {
  EXPECT_TRUE(engine.AddScriptSection("main", "int counter = 0;\nint64 product = 0;", &log, 0));
  ASSERT_TRUE(engine.Build(&log)) << Lines(log);
  // The compiled step works on the live global, so three runs give 3, and the compiled expression
  // then yields 3 * 7 = 21. A snippet that doesn't compile gives a null handle; were it not null,
  // the counter would become -100.
  EXPECT_TRUE(Exec("bytecode@ step = compile(\"counter += 1;\");\nexec(step); exec(step); exec(step);\n"
                   "bytecode@ e = compileEval(\"counter * 7\");\nany@ a = eval(e);\na.retrieve(product);\n"
                   "bytecode@ bad = compile(\"counter = ;\");\nif (bad !is null) counter = -100;"))
      << Lines(log);
  EXPECT_EQ(Global<int>(engine, "int counter"), 3);
  EXPECT_EQ(Global<std::int64_t>(engine, "int64 product"), 21);
}

TEST_F(ScriptEngineTest, EvaluateWithAnotherTypeFailsAndLeavesTheResult) {
  std::unique_ptr<IASScript> script(engine.CompileWithReturnType("return 42;", AngelScript::asTYPEID_INT32, &log));
  ASSERT_NE(script, nullptr) << Lines(log);
  int asInt = 0;
  EXPECT_TRUE(script->Evaluate(&asInt, AngelScript::asTYPEID_INT32, &log));
  EXPECT_EQ(asInt, 42);
  double asDouble = -1.0;
  // The script was compiled to return an int32, and asking for a double is refused rather than
  // converted. The -1.0 must survive, so a caller can keep a default in its variable.
  EXPECT_FALSE(script->Evaluate(&asDouble, AngelScript::asTYPEID_DOUBLE, &log));
  EXPECT_EQ(asDouble, -1.0);
}

TEST_F(ScriptEngineTest, EvaluateAssignsObjectsAndStoresHandles) {
  const int stringTypeId = engine.GetEngine()->GetTypeIdByDecl("string");
  std::unique_ptr<IASScript> text(
      engine.CompileWithReturnType("string s = \"ab\";\nreturn s + \"c\";", stringTypeId, &log));
  ASSERT_NE(text, nullptr) << Lines(log);
  std::string result = "old";
  // For an object type the caller passes a constructed string and Evaluate assigns to it,
  // replacing "old". For a handle type, as with the any below, it passes a pointer that receives
  // the handle.
  EXPECT_TRUE(text->Evaluate(&result, stringTypeId, &log));
  EXPECT_EQ(result, "abc");
  std::unique_ptr<IASScript> failing(
      engine.CompileWithReturnType("int z = 0;\nreturn any(1 / z);", engine.GetAnyTypeId(), &log));
  ASSERT_NE(failing, nullptr);
  AngelScript::CScriptAny* any = nullptr;
  // This script compiles and fails only while running. The pointer stays null, so there is no
  // reference to release.
  EXPECT_FALSE(failing->Evaluate(&any, engine.GetAnyTypeId(), &log));
  EXPECT_EQ(any, nullptr);
}

TEST_F(ScriptEngineTest, ScriptFilesJoinTheModule) {
  lmx::test::TempFolder folder;
  const std::string good = folder.file("good.as");
  const std::string bad = folder.file("bad.as");
  std::ofstream(good) << "int fromFile = 5;\n";
  std::ofstream(bad) << "int a;\nint x = 2 | \"a\";\n";
  EXPECT_TRUE(engine.AddScriptFile(good.c_str(), &log)) << Lines(log);
  // The file is turned down when it is added, before Build. The place names the string literal
  // itself: row 2, column 13 of the file.
  EXPECT_FALSE(engine.AddScriptFile(bad.c_str(), &log));
  ASSERT_EQ(log.GetAllMessagesCount(), 1) << Lines(log);
  EXPECT_EQ(std::string(log.GetText(0)),
            "Error: A string literal is an operand of a bitwise operator in " + bad + "(2:13)");
  EXPECT_FALSE(engine.AddScriptFile(folder.file("missing.as").c_str(), &log));
  // Build succeeds after two refused files, so neither left text in the module that would stop it.
  ASSERT_TRUE(engine.Build(&log)) << Lines(log);
  EXPECT_EQ(Global<int>(engine, "int fromFile"), 5);
}

TEST(CASEngineThreads, EnginesOnSeveralThreadsSetUpAndRunApart) {
  // The multithreading preparation happens once, whichever thread is first.
  std::vector<std::thread> threads;
  std::atomic<int> finished{0};
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&finished] {
      // Each thread creates, initialises, uses and shuts down its own engine; the counter is the
      // one object they share, hence the atomic.
      CASEngine engine;
      if (!engine.Init(nullptr))
        return;
      bool all = true;
      for (int i = 0; i < 20; ++i) {
        std::unique_ptr<IASScript> script(engine.Compile("int a = 0;\nfor (int i = 0; i < 100; i++) a += i;", nullptr));
        // Once a script fails, all stays false and the remaining ones are compiled but not run.
        // Each script is destroyed at the end of its turn, before Shutdown.
        all = all && script != nullptr && script->Execute(nullptr);
      }
      engine.Shutdown();
      if (all)
        ++finished;
    });
  // All threads must be joined before the count is read, and before the vector goes, since
  // destroying a joinable std::thread ends the program.
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(finished.load(), 4);
}

TEST_F(ScriptEngineTest, SnippetsSeeTheBuiltModule) {
  EXPECT_TRUE(engine.AddScriptSection("main", "int twice(int x) { return 2 * x; }\nint seen = 0;", &log, 0));
  ASSERT_TRUE(engine.Build(&log)) << Lines(log);
  EXPECT_TRUE(Exec("seen = twice(21);"));
  EXPECT_EQ(Global<int>(engine, "int seen"), 42);
}

TEST_F(ScriptEngineTest, RandStaysInItsRange) {
  // The lows start far above and the highs far below any expected draw, so the first draw replaces
  // them all.
  EXPECT_TRUE(engine.AddScriptSection("main", "double lo = 1e9, hi = -1e9, lo01 = 1e9, hi01 = -1e9;", &log, 0));
  ASSERT_TRUE(engine.Build(&log)) << Lines(log);
  EXPECT_TRUE(Exec("for (int i = 0; i < 10000; i++) {\n"
                   "  double r = rand(-2, 3); if (r < lo) lo = r; if (r > hi) hi = r;\n"
                   "  double u = rand(); if (u < lo01) lo01 = u; if (u > hi01) hi01 = u;\n}"))
      << Lines(log);
  const double lo = Global<double>(engine, "double lo");
  const double hi = Global<double>(engine, "double hi");
  EXPECT_GE(lo, -2.0);
  EXPECT_LE(hi, 3.0);
  // 10^4 draws come within 0.01 of both ends.
  EXPECT_LT(lo, -1.99);
  // The range is 5 wide, so 0.01 is 0.2 percent of it: evenly spread draws would land that close
  // to each end about 20 times in 10000.
  EXPECT_GT(hi, 2.99);
  EXPECT_GE(Global<double>(engine, "double lo01"), 0.0);
  EXPECT_LE(Global<double>(engine, "double hi01"), 1.0);
}

TEST(CASEngineInterfaces, OnlyTheTwoLibrariesAreAccepted) {
  CASEngine engine;
  ASSERT_TRUE(engine.Init(nullptr));
  struct Case {
    const char* name;
    bool accepted;
  };
  // Names must match exactly: another case, a trailing blank, a missing prefix, an empty name and
  // a null pointer are all refused.
  const Case cases[] = {{"OpenGL", true},    {"Wk::Graphics", true},  {"opengl", false},  {"OPENGL", false},
                        {"Graphics", false}, {"Wk::graphics", false}, {"OpenGL ", false}, {"", false},
                        {"Wk", false},       {nullptr, false}};
  for (const Case& c : cases)
    EXPECT_EQ(engine.RequireInterface(c.name), c.accepted) << (c.name != nullptr ? c.name : "null");
  EXPECT_TRUE(engine.RequireInterface("OpenGL"));
  EXPECT_TRUE(engine.IsInterfaceLoaded("OpenGL"));
  EXPECT_TRUE(engine.IsInterfaceLoaded("Wk::Graphics"));
  EXPECT_FALSE(engine.IsInterfaceLoaded("opengl"));
  engine.Shutdown();
  // Shutdown forgets the loaded interfaces, so a new Init would have to require them again.
  EXPECT_FALSE(engine.IsInterfaceLoaded("OpenGL"));
}

TEST_F(ScriptEngineTest, PrintGoesToTheLogOrElseToStandardOutput) {
  EXPECT_TRUE(Exec("print(\"hello\");"));
  ASSERT_EQ(log.GetAllMessagesCount(), 1);
  EXPECT_EQ(log.GetSeverity(0), Core::IMessageLog::kInformation);
  EXPECT_STREQ(log.GetText(0), "hello");

  // This engine has no log from Init or from the runs, so print has to fall back to standard
  // output.
  CASEngine quiet;
  ASSERT_TRUE(quiet.Init(nullptr));
  std::unique_ptr<IASScript> empty(quiet.Compile("print(\"\");", nullptr));
  std::unique_ptr<IASScript> text(quiet.Compile("print(\"a%sb\");", nullptr));
  ASSERT_NE(empty, nullptr);
  ASSERT_NE(text, nullptr);
  testing::internal::CaptureStdout();
  EXPECT_TRUE(empty->Execute(nullptr));
  EXPECT_TRUE(text->Execute(nullptr));
  std::fflush(stdout);
  // The text is written as it is: %s is not treated as a format, no line break is added, and the
  // empty print contributes nothing.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "a%sb");
}

TEST_F(ScriptEngineTest, AnOperationsLogIsRestoredAfterIt) {
  CoreUtilities::CMemMessageLog other;
  std::unique_ptr<IASScript> script(engine.Compile("print(\"x\");", &other));
  ASSERT_NE(script, nullptr);
  EXPECT_TRUE(script->Execute(&other));
  EXPECT_EQ(other.GetAllMessagesCount(), 1);
  // Without a log of its own the run reports to the log of the last Init.
  EXPECT_TRUE(script->Execute(nullptr));
  EXPECT_EQ(other.GetAllMessagesCount(), 1);
}

TEST(CASEngineLifecycle, WithoutAnEngineEveryOperationFailsQuietly) {
  CoreUtilities::CMemMessageLog log;
  CASEngine engine;
  // Calls before Init must fail by their return value alone; the count of 0 near the end of the
  // test shows that none of them logged anything.
  EXPECT_FALSE(engine.AddScriptSection("main", "int a;", &log, 0));
  EXPECT_FALSE(engine.Build(&log));
  EXPECT_EQ(engine.Compile("int a;", &log), nullptr);
  ASSERT_TRUE(engine.Init(&log));
  ASSERT_TRUE(engine.Init(&log)) << "a second Init replaces the engine";
  std::unique_ptr<IASScript> script(engine.Compile("int a = 1;", &log));
  EXPECT_NE(script, nullptr);
  // The script is released before the engine that compiled it is shut down.
  script.reset();
  engine.Shutdown();
  EXPECT_EQ(engine.GetEngine(), nullptr);
  EXPECT_EQ(engine.Compile("int a;", &log), nullptr);
  EXPECT_FALSE(engine.Build(&log));
  EXPECT_EQ(log.GetAllMessagesCount(), 0) << Lines(log);
  engine.GarbageCollect();
  engine.GarbageCollectStep();
}

TEST_F(ScriptEngineTest, ACommandRunsItsScriptWithItsLog) {
  EXPECT_TRUE(engine.AddScriptSection("main", "int runs = 0;", &log, 0));
  ASSERT_TRUE(engine.Build(&log));
  CoreUtilities::CMemMessageLog commandLog;
  // The pointer from Compile goes straight to the command, with no smart pointer here. Both runs
  // print to commandLog, not to the log used for compiling.
  CASCommand command(engine.Compile("runs++; print(\"ran\");", &log), true, &commandLog);
  command.Execute();
  command.Execute();
  EXPECT_EQ(Global<int>(engine, "int runs"), 2);
  EXPECT_EQ(commandLog.GetAllMessagesCount(), 2);
  // With its script set to null, Execute does nothing and the counter stays at 2.
  command.Set(nullptr, false);
  command.Execute();
  EXPECT_EQ(Global<int>(engine, "int runs"), 2);
}

} // namespace
} // namespace Wicker::AngelScriptEngine
