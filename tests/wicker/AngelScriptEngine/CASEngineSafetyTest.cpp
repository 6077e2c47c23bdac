// Scripts come with skins: none may hang, crash or reach a shell.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "ScriptTestSupport.h"
#include "TempFolder.h"
#include "Wicker/AngelScriptEngine/ScriptMemory.h"

namespace Wicker::AngelScriptEngine {
namespace {

using Testing::Lines;
using Testing::ScriptEngineTest;

bool LogHas(const CoreUtilities::CMemMessageLog& log, const std::string& start) {
  for (int i = 0; i < log.GetAllMessagesCount(); ++i)
    if (std::string(log.GetText(i)).rfind(start, 0) == 0)
      return true;
  return false;
}

TEST_F(ScriptEngineTest, AnEndlessLoopIsStoppedAtTheTimeLimitAndLogged) {
  engine.SetRunTimeLimit(std::chrono::milliseconds(100));
  EXPECT_FALSE(Exec("int n = 0;\nwhile (true) { n++; }"));
  EXPECT_TRUE(LogHas(log, "Error: script stopped after running for 100 ms in _LocalScript_(2:")) << Lines(log);
  // The engine runs the next script as before.
  log.Clear();
  EXPECT_TRUE(Exec("int m = 1;"));
  EXPECT_EQ(log.GetAllMessagesCount(), 0) << Lines(log);
}

TEST_F(ScriptEngineTest, TheDefaultTimeLimitStopsAnEndlessLoopInANestedRun) {
  EXPECT_TRUE(engine.AddScriptSection("main", "bool innerDone = true;\nint after = 0;", &log, 0));
  ASSERT_TRUE(engine.Build(&log));
  // The nested run is stopped and its exec answers false; the outer script
  // then spins on and meets the same deadline: nested runs never extend it.
  EXPECT_FALSE(Exec("innerDone = exec(\"for (;;) {}\");\nafter = 1;\nfor (;;) {}"));
  EXPECT_FALSE(engine.GetModule() == nullptr);
  EXPECT_TRUE(LogHas(log, "Error: script stopped after running for " +
                              std::to_string(CASEngine::kDefaultRunTimeLimit.count()) + " ms"))
      << Lines(log);
  asIScriptModule* module = engine.GetModule();
  EXPECT_FALSE(*static_cast<bool*>(module->GetAddressOfGlobalVar(module->GetGlobalVarIndexByName("innerDone"))));
  EXPECT_EQ(*static_cast<int*>(module->GetAddressOfGlobalVar(module->GetGlobalVarIndexByName("after"))), 1);
}

TEST_F(ScriptEngineTest, ASnippetStoppedAtABoundIsNotRunAgainAndOthersRunAsBefore) {
  struct Case {
    const char* text;
    const char* logged;
  };
  const Case cases[] = {
      {"int n = 0; while (true) { n++; }", "Error: script stopped after running for 100 ms"},
      {"down(0);", "Exception: Stack overflow"},
      {"array<double> block(1048576); while (true) kept.insertLast(block);", "Exception: Out of memory"},
  };
  ASSERT_TRUE(engine.AddScriptSection(
      "main", "array<array<double>> kept;\nint down(int n) { return down(n + 1) + 1; }\nint runs = 0;", &log, 0));
  ASSERT_TRUE(engine.Build(&log)) << Lines(log);
  engine.SetMemoryBudget(std::size_t(64) << 20);
  asIScriptModule* module = engine.GetModule();
  int& runs = *static_cast<int*>(module->GetAddressOfGlobalVar(module->GetGlobalVarIndexByName("runs")));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    engine.SetRunTimeLimit(std::string(c.logged).rfind("Error", 0) == 0 ? std::chrono::milliseconds(100)
                                                                        : std::chrono::minutes(1));
    log.Clear();
    runs = 0;
    // A timer's script, run at every tick.
    CASCommand tick(engine.Compile((std::string("runs++;\n") + c.text).c_str(), &log), true, &log);
    ASSERT_NE(tick.Get(), nullptr) << Lines(log);
    EXPECT_FALSE(tick.Get()->Execute(&log));
    EXPECT_TRUE(LogHas(log, c.logged)) << Lines(log);
    log.Clear();
    for (int i = 0; i < 3; ++i)
      tick.Execute();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(log.GetAllMessagesCount(), 0) << Lines(log);
    EXPECT_TRUE(Exec("kept.resize(0); runs++;")) << Lines(log);
    EXPECT_EQ(runs, 2);
  }
  engine.SetRunTimeLimit(CASEngine::kDefaultRunTimeLimit);
}

TEST_F(ScriptEngineTest, EndlessRecursionEndsAtTheStackLimit) {
  EXPECT_TRUE(engine.AddScriptSection("main", "int down(int n) { return down(n + 1) + 1; }", &log, 0));
  ASSERT_TRUE(engine.Build(&log));
  // The stack limit must end the run, not the clock: under the sanitizers
  // on a loaded machine the descent alone can take the default second.
  engine.SetRunTimeLimit(std::chrono::minutes(1));
  EXPECT_FALSE(Exec("down(0);"));
  EXPECT_TRUE(LogHas(log, "Exception: Stack overflow")) << Lines(log);
}

TEST_F(ScriptEngineTest, RecursionThroughExecEndsAtTheNestingLimit) {
  EXPECT_TRUE(
      engine.AddScriptSection("main", "int depth = 0;\nvoid again() { depth++; exec(\"again();\"); }", &log, 0));
  ASSERT_TRUE(engine.Build(&log));
  // The first run and 63 nested ones each call again(); the 64th nested
  // exec is refused and ends the chain, and every level finishes.
  EXPECT_TRUE(Exec("again();")) << Lines(log);
  asIScriptModule* module = engine.GetModule();
  EXPECT_EQ(*static_cast<int*>(module->GetAddressOfGlobalVar(module->GetGlobalVarIndexByName("depth"))),
            CASEngine::kMaxNesting);
  EXPECT_TRUE(LogHas(log, "Error: scripts nested deeper than 64 runs")) << Lines(log);
}

TEST_F(ScriptEngineTest, ArraysPastTheBlockBoundAreRefusedAndTheEngineGoesOn) {
  struct Case {
    const char* text;
    bool runs;
  };
  // 2^28 bytes are 2^26 ints; the refused ones took 0.4-3.6 GB at once.
  // The bound is for one block: many smaller ones still run.
  const Case cases[] = {
      {"array<int> a(1000); a[999] = 1;", true},
      {"array<int> a(100000000);", false},
      {"array<int> a(900000000);", false},
      {"array<int> a; a.resize(900000000);", false},
      {"array<double> a(2000000); array<array<double>> b(2, a);", true},
  };
  for (const Case& c : cases) {
    log.Clear();
    EXPECT_EQ(Exec(c.text), c.runs) << c.text << Lines(log);
    if (!c.runs) {
      EXPECT_TRUE(LogHas(log, "Exception: Out of memory")) << c.text << Lines(log);
    }
    EXPECT_TRUE(Exec("array<int> small(10); small[9] = 1;")) << c.text << Lines(log);
  }
}

TEST_F(ScriptEngineTest, StringsPastTheBlockBoundAreRefusedAndTheEngineGoesOn) {
  struct Case {
    const char* text;
    bool runs;
  };
  // The library's own string type took the refused ones at once (3 GB,
  // 2 GB), wrote the 301 digits of 1e300 past a 50-byte buffer and never
  // came back from a split on "". A failed check indexes past the end.
  // The bound must end the doubling, not the clock: under the sanitizers on
  // a loaded machine copying its 256 MB can take longer than the default.
  engine.SetRunTimeLimit(std::chrono::minutes(1));
  const Case cases[] = {
      {"string s; s.resize(3000000000);", false},
      {"string s = formatInt(1, \"\", 2000000000);", false},
      {"string s = \"ab\"; for (int i = 0; i < 40; i++) s += s;", false},
      {"string s; s.resize(1000); s += s; if (s.length() != 2000) s[9999] = 1;", true},
      {"string s = formatFloat(1e300); if (s.length() != 301 || s.substr(0, 5) != \"10000\") s[9999] = 1;", true},
      {"array<string>@ a = \"abc\".split(\"\"); if (a.length() != 1 || a[0] != \"abc\") a[9] = \"\";", true},
  };
  for (const Case& c : cases) {
    log.Clear();
    EXPECT_EQ(Exec(c.text), c.runs) << c.text << Lines(log);
    if (!c.runs) {
      EXPECT_TRUE(LogHas(log, "Exception: Out of memory")) << c.text << Lines(log);
    }
    EXPECT_TRUE(Exec("string small = \"x\"; small += small;")) << c.text << Lines(log);
  }
}

// What a skin's module runs at its build: the global initialisers, on
// a context of the library's own until now, which no deadline reached (an
// endless one hung the host for ever) and no budget held.
TEST_F(ScriptEngineTest, GlobalInitialisersRunUnderTheTimeLimitTheStackAndTheMemoryBudget) {
  struct Case {
    const char* name;
    const char* module;
    const char* logged;
  };
  const Case cases[] = {
      {"endless", "int f() { int i = 0; while (true) { i++; } return i; }\nint g = f();",
       "Error: script stopped after running for 100 ms in main(1:"},
      {"recursion", "int down(int n) { return down(n + 1) + 1; }\nint g = down(0);", "Exception: Stack overflow"},
      // Objects are initialised after primitives: the arrays are the
      // initialiser's own.
      {"8 MB blocks",
       "int grow() {\n  array<array<double>> kept; array<double> block(1048576);\n"
       "  while (true) kept.insertLast(block);\n  return 0;\n}\nint g = grow();",
       "Exception: Out of memory in main(3:"},
      {"small blocks",
       "int grow() {\n  array<array<int>@> kept(4000000);\n"
       "  for (uint i = 0; i < kept.length(); i++) @kept[i] = array<int>(16);\n  return 0;\n}\nint g = grow();",
       // Past the reserve for small blocks the library has none left for
       // the place of the exception.
       "Exception: Out of memory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    ASSERT_TRUE(engine.Init(&log)) << Lines(log);
    engine.SetRunTimeLimit(std::chrono::milliseconds(100));
    // The stack and the budget must end theirs, not the clock.
    if (std::string(c.logged).rfind("Error", 0) != 0)
      engine.SetRunTimeLimit(std::chrono::minutes(1));
    engine.SetMemoryBudget(std::size_t(64) << 20);
    ASSERT_TRUE(engine.AddScriptSection("main", c.module, &log, 0)) << Lines(log);
    EXPECT_FALSE(engine.Build(&log));
    EXPECT_TRUE(LogHas(log, c.logged)) << Lines(log);
    EXPECT_LE(engine.GetMemoryInUse(), (std::size_t(64) + CScriptMemoryAccount::kSmallBlockReserve) << 20);
    // The engine runs the next snippet as before.
    log.Clear();
    EXPECT_TRUE(Exec("array<int> small(10); small[9] = 1;")) << Lines(log);
  }
  engine.SetRunTimeLimit(CASEngine::kDefaultRunTimeLimit);
  engine.SetMemoryBudget(CASEngine::kDefaultMemoryBudget);
}

TEST_F(ScriptEngineTest, TheMemoryBudgetHoldsForTheSumOfBlocksAndIsGivenBackAtShutdown) {
  engine.SetRunTimeLimit(std::chrono::minutes(1));
  engine.SetMemoryBudget(std::size_t(96) << 20);
  const std::size_t start = engine.GetMemoryInUse();
  EXPECT_GT(start, 0u) << "the engine's own blocks are charged to it";
  ASSERT_TRUE(engine.AddScriptSection("main", "array<array<double>> kept;\nint blocks = 0;", &log, 0));
  ASSERT_TRUE(engine.Build(&log)) << Lines(log);
  // Each block is 8 MB, far below the bound for one block; the sum stops
  // at the budget, and what was kept stays the script's.
  EXPECT_FALSE(Exec("array<double> block(1048576);\nwhile (true) { kept.insertLast(block); blocks++; }"));
  EXPECT_TRUE(LogHas(log, "Exception: Out of memory")) << Lines(log);
  asIScriptModule* module = engine.GetModule();
  const int blocks = *static_cast<int*>(module->GetAddressOfGlobalVar(module->GetGlobalVarIndexByName("blocks")));
  EXPECT_GE(blocks, 8);
  EXPECT_LT(blocks, 12);
  EXPECT_GE(engine.GetMemoryInUse(), std::size_t(blocks) * (std::size_t(8) << 20));
  EXPECT_LE(engine.GetMemoryInUse(), std::size_t(96) << 20);
  // Freed by the script, the memory is the budget's again.
  log.Clear();
  EXPECT_TRUE(Exec("kept.resize(0);")) << Lines(log);
  EXPECT_LT(engine.GetMemoryInUse(), start + (std::size_t(9) << 20));
  EXPECT_TRUE(Exec("array<double> again(1048576); kept.insertLast(again);")) << Lines(log);
  engine.Shutdown();
  EXPECT_EQ(engine.GetMemoryInUse(), 0u);
}

TEST_F(ScriptEngineTest, AScriptObjectsDestructorRunsUnderTheTimeLimitAtCollectionAndShutdown) {
  engine.SetRunTimeLimit(std::chrono::milliseconds(100));
  ASSERT_TRUE(engine.AddScriptSection("main",
                                      "class Stuck { Stuck@ self; ~Stuck() { while (true) {} } }\n"
                                      "Stuck kept;",
                                      &log, 0));
  ASSERT_TRUE(engine.Build(&log)) << Lines(log);
  AngelScript::asUINT before = 0;
  engine.GetEngine()->GetGCStatistics(&before);
  // A cycle the collector breaks: its destructor runs in the collection,
  // which returns, and so does the shut-down with the global one; until
  // now both ran the destructor for ever. Neither has a log of its own.
  EXPECT_TRUE(Exec("Stuck s; @s.self = s;")) << Lines(log);
  engine.GarbageCollect();
  AngelScript::asUINT held = 0;
  engine.GetEngine()->GetGCStatistics(&held);
  EXPECT_EQ(held, before);
  engine.Shutdown();
  EXPECT_EQ(engine.GetMemoryInUse(), 0u);
  ASSERT_TRUE(engine.Init(&log)) << Lines(log);
  EXPECT_TRUE(Exec("int n = 1;")) << Lines(log);
}

TEST_F(ScriptEngineTest, WhatRunsLeaveToTheCollectorIsCollectedAsItGrows) {
  // Each run leaves one "any" (and a dictionary in a cycle with itself).
  std::unique_ptr<IASScript> script(engine.Compile("any@ a = eval(\"1+1\");\ndictionary d;\n@d[\"self\"] = d;", &log));
  ASSERT_NE(script, nullptr) << Lines(log);
  for (int i = 0; i < 5000; ++i)
    ASSERT_TRUE(script->Execute(&log)) << Lines(log);
  AngelScript::asUINT held = 0;
  AngelScript::asUINT destroyed = 0;
  AngelScript::asUINT detected = 0;
  engine.GetEngine()->GetGCStatistics(&held, &destroyed, &detected);
  EXPECT_LE(held, 2 * CASEngine::kCollectAtLeast + 2);
  EXPECT_GE(destroyed + detected, 2 * 5000u - 2 * CASEngine::kCollectAtLeast - 2);
}

TEST_F(ScriptEngineTest, FilePathsReachTheSystemAsData) {
  lmx::test::TempFolder folder;
  const std::string root = folder.path();
  engine.SetFileFolders({root});
  const std::string code = "filesystem fs;\n"
                           "fs.changeCurrentPath(\"" +
                           root +
                           "\");\n"
                           "fs.makeDir(\"a;touch made-by-shell\");\n"
                           "file f;\n"
                           "f.open(\"" +
                           root +
                           "/b$(touch made-by-shell-too)\", \"w\");\n"
                           "f.writeString(\"x\");\nf.close();";
  EXPECT_TRUE(Exec(code.c_str())) << Lines(log);
  EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(root) / "a;touch made-by-shell"));
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(root) / "b$(touch made-by-shell-too)"));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(root) / "made-by-shell"));
  EXPECT_FALSE(std::filesystem::exists("made-by-shell"));
  EXPECT_FALSE(std::filesystem::exists("made-by-shell-too"));
}

// A downloaded skin's global initialiser wrote, copied and listed files
// anywhere the user may. The skin's folder and the documents folder are
// reachable; a path out of them (absolute, by "..", through a link) is the
// script's exception and touches nothing.
TEST_F(ScriptEngineTest, FileAccessStaysInTheEnginesFolders) {
  namespace fs = std::filesystem;
  lmx::test::TempFolder temp;
  const fs::path skin = temp.subdir("skin"), documents = temp.subdir("documents"), outside = temp.subdir("outside");
  std::ofstream(skin / "data.txt") << "inside";
  std::ofstream(outside / "secret.txt") << "secret";
  fs::create_directory_symlink(outside, skin / "out");
  fs::create_symlink(outside / "secret.txt", skin / "secret-link.txt");
  ASSERT_EQ(::mkfifo((skin / "pipe").c_str(), 0600), 0);
  engine.SetFileFolders({skin.string(), documents.string()});
  const std::string kOutside = "File access outside the skin's folders: ";
  struct SCase {
    std::string code;
    std::string refused; // the path of the exception; empty: the script finishes
  };
  const std::string out = outside.string();
  const SCase cases[] = {
      {"file f; if (f.open(\"data.txt\", \"r\") < 0 || f.readString(6) != \"inside\") { int z = 0; z = 1 / z; }", ""},
      {"file f; f.open(\"" + skin.string() + "/made.txt\", \"w\"); f.writeString(\"x\"); f.close();", ""},
      {"file f; f.open(\"" + documents.string() + "/notes.txt\", \"w\"); f.writeString(\"x\"); f.close();", ""},
      {"file f; f.open(\"" + out + "/made.txt\", \"w\");", out + "/made.txt"},
      {"file f; f.open(\"../outside/made.txt\", \"w\");", skin.string() + "/../outside/made.txt"},
      {"file f; f.open(\"out/made.txt\", \"w\");", skin.string() + "/out/made.txt"},
      {"file f; f.open(\"secret-link.txt\", \"r\");", skin.string() + "/secret-link.txt"},
      {"file f; f.open(\"/etc/passwd\", \"r\");", "/etc/passwd"},
      {"file f; if (f.open(\"pipe\", \"r\") >= 0) { int z = 0; z = 1 / z; }", ""},
      {"filesystem fs; if (fs.getFiles().length() == 0) { int z = 0; z = 1 / z; }", ""},
      {"filesystem fs; fs.makeDir(\"sub\"); fs.copyFile(\"data.txt\", \"sub/copy.txt\");", ""},
      {"filesystem fs; fs.changeCurrentPath(\"/\");", "/"},
      {"filesystem fs; fs.changeCurrentPath(\"out\");", skin.string() + "/out"},
      {"filesystem fs; fs.copyFile(\"data.txt\", \"" + out + "/copy.txt\");", out + "/copy.txt"},
      {"filesystem fs; fs.move(\"data.txt\", \"../outside/moved.txt\");", skin.string() + "/../outside/moved.txt"},
      {"filesystem fs; fs.deleteFile(\"" + out + "/secret.txt\");", out + "/secret.txt"},
      {"filesystem fs; fs.makeDir(\"../escape\");", skin.string() + "/../escape"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.code);
    log.Clear();
    const bool finished = Exec(c.code.c_str());
    EXPECT_EQ(finished, c.refused.empty()) << Lines(log);
    if (!c.refused.empty()) {
      EXPECT_NE(Lines(log).find(kOutside + c.refused), std::string::npos) << Lines(log);
    }
  }
  EXPECT_TRUE(fs::exists(skin / "made.txt"));
  EXPECT_TRUE(fs::exists(documents / "notes.txt"));
  EXPECT_TRUE(fs::exists(skin / "sub" / "copy.txt"));
  for (const char* name : {"made.txt", "copy.txt", "moved.txt"})
    EXPECT_FALSE(fs::exists(outside / name)) << name;
  EXPECT_TRUE(fs::exists(outside / "secret.txt"));
  EXPECT_FALSE(fs::exists(temp.path() + "/escape"));
}

// Without folders (an engine nobody configured) no file is reachable.
TEST_F(ScriptEngineTest, WithoutFoldersNoFileIsReachable) {
  EXPECT_FALSE(Exec("file f; f.open(\"/etc/passwd\", \"r\");"));
  EXPECT_NE(Lines(log).find("File access outside the skin's folders: /etc/passwd"), std::string::npos) << Lines(log);
}

} // namespace
} // namespace Wicker::AngelScriptEngine
