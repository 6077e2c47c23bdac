#include <gtest/gtest.h>

#include "ScriptTestSupport.h"
#include "Wicker/AngelScriptEngine/ScriptTextScreen.h"

namespace Wicker::AngelScriptEngine {
namespace {

using Testing::ScriptEngineTest;

TEST_F(ScriptEngineTest, StringLiteralsBesideBitwiseOperatorsTable) {
  struct Case {
    const char* text;
    bool found;
    int row;
    int column;
  };
  // The found ones all abort Debian's AngelScript 2.35 compiler; the others
  // compile or fail with an error.
  const Case cases[] = {
      {"int x = \"a\" & 1;", true, 1, 9},
      {"int x = 1 | \"a\";", true, 1, 13},
      {"int x = \"a\" ^ (1+2);", true, 1, 9},
      {"int x = (\"a\") & 1;", true, 1, 10},
      {"int x = 1 ^ ((\"a\"));", true, 1, 15},
      {"int x = \"a\" \"b\" & 1;", true, 1, 9},
      {"int y;\n  int x = \"\"\"a\nb\"\"\" & 1;", true, 2, 11},
      {"return any(2 | \"a\" | 1);", true, 1, 16},
      {"int x = \"a\" 'b' & 1;", true, 1, 9},
      {"int x = 1 & 'b' \"a\";", true, 1, 13},
      // Not a string operand of a single bitwise operator.
      {"int x = y & 1;", false, 0, 0},
      {"bool b = \"a\" == s || t && u;", false, 0, 0},
      {"string s = \"a&b|c^d\";", false, 0, 0},
      {"int x = f(\"a\") & 1;", false, 0, 0},
      {"int x = 1 & f(\"a\");", false, 0, 0},
      {"int x = a[\"k\"] | 1;", false, 0, 0},
      {"int x = array<int>(\"a\") & 1;", false, 0, 0},
      {"int x = 1; x &= \"a\";", false, 0, 0},
      {"int x = 'a' & 1;", false, 0, 0},
      {"int x = 'a' 'b' | 1;", false, 0, 0},
      {"// \"a\" & 1\n/* 1 | \"a\" */ int x;", false, 0, 0},
      {"void f(const string &in s = \"a\") {}", false, 0, 0},
      {"string s = \"quote \\\" & 1\";", false, 0, 0},
      {"string s = \"unterminated & 1", false, 0, 0},
      {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    int row = 0;
    int column = 0;
    EXPECT_EQ(FindStringBitwiseOperand(*engine.GetEngine(), c.text, row, column), c.found) << c.text;
    EXPECT_EQ(row, c.row) << c.text;
    EXPECT_EQ(column, c.column) << c.text;
  }
  int row = 0;
  int column = 0;
  EXPECT_FALSE(FindStringBitwiseOperand(*engine.GetEngine(), nullptr, row, column));
}

TEST_F(ScriptEngineTest, HeredocsOfOneBlankLineTable) {
  struct Case {
    const char* text;
    bool found;
    int row;
    int column;
  };
  // The found ones all abort Debian's AngelScript 2.35 compiler.
  const Case cases[] = {
      {"string s = \"\"\"\n\"\"\";", true, 1, 12},  {"int a;\nstring s = \"\"\" \t\r\n\"\"\";", true, 2, 12},
      {"f(\"\"\"\r\n\"\"\");", true, 1, 3},         {"string s = \"\"\"\n\n\"\"\";", false, 0, 0},
      {"string s = \"\"\"\n \"\"\";", false, 0, 0}, {"string s = \"\"\"a\n\"\"\";", false, 0, 0},
      {"string s = \"\"\"\"\"\";", false, 0, 0},    {"string s = \"\\n\";", false, 0, 0},
      {"// \"\"\"\n\"\"\"", false, 0, 0},
  };
  for (const Case& c : cases) {
    int row = 0;
    int column = 0;
    EXPECT_EQ(FindBlankLineHeredoc(*engine.GetEngine(), c.text, row, column), c.found) << c.text;
    EXPECT_EQ(row, c.row) << c.text;
    EXPECT_EQ(column, c.column) << c.text;
  }
  EXPECT_EQ(engine.Compile("int a = 0;\nstring s = \"\"\"\n\"\"\";", &log), nullptr);
  ASSERT_EQ(log.GetAllMessagesCount(), 1) << Testing::Lines(log);
  EXPECT_STREQ(log.GetText(0), "Error: A heredoc string holds only blanks and a line break in _LocalScript_(2:12)");
}

TEST_F(ScriptEngineTest, NullOperandsOfOperatorsItHasNotTable) {
  struct Case {
    const char* text;
    bool found;
    int row;
    int column;
  };
  // The found ones all crash Debian's AngelScript 2.35 compiler; the others
  // compile or fail with an error.
  const Case cases[] = {
      {"null++;", true, 1, 1},
      {"--null;", true, 1, 3},
      {"int y;\n(null).f = 1;", true, 2, 2},
      {"(null) = 1;", true, 1, 2},
      {"int x = -null;", true, 1, 10},
      {"~ null;", true, 1, 3},
      {"null.f.g;", true, 1, 1},
      {"int x = (null)[3];", true, 1, 10},
      {"string@ t; @t - null;", true, 1, 17},
      {"int x = 1; x - null;", true, 1, 16},
      {"Wk::Param@ x = null; f(null, 1); return null;", false, 0, 0},
      {"bool b = h is null || h !is null || null == h;", false, 0, 0},
      {"@h = b ? null : h; @h = (null);", false, 0, 0},
      {"int x; x = (null);", false, 0, 0},
      {"int x; x = ((null));", false, 0, 0},
      {"null == null;", false, 0, 0},
      {"@h = null;", false, 0, 0},
      {"null += 1;", true, 1, 1},
      {"string s = \"null++\"; // null.f", false, 0, 0},
      {"nullable++;", false, 0, 0},
  };
  for (const Case& c : cases) {
    int row = 0;
    int column = 0;
    EXPECT_EQ(FindNullOperand(*engine.GetEngine(), c.text, row, column), c.found) << c.text;
    EXPECT_EQ(row, c.row) << c.text;
    EXPECT_EQ(column, c.column) << c.text;
  }
  EXPECT_EQ(engine.Compile("int a = 0;\nnull++;", &log), nullptr);
  ASSERT_EQ(log.GetAllMessagesCount(), 1) << Testing::Lines(log);
  EXPECT_STREQ(log.GetText(0), "Error: null is the operand of an operator it has not in _LocalScript_(2:1)");
}

TEST_F(ScriptEngineTest, TextTheCompilerWouldAbortOnIsRefusedWithAnError) {
  EXPECT_EQ(engine.Compile("int a = 0;\nint x = \"a\" & 1;", &log, "skin", 10), nullptr);
  ASSERT_EQ(log.GetAllMessagesCount(), 1) << Testing::Lines(log);
  EXPECT_STREQ(log.GetText(0), "Error: A string literal is an operand of a bitwise operator in skin(12:9)");
  log.Clear();
  EXPECT_FALSE(engine.AddScriptSection("main", "int x = 1 | \"a\";", &log, 0));
  EXPECT_STREQ(log.GetText(0), "Error: A string literal is an operand of a bitwise operator in main(1:13)");
  // Through the script's own exec and eval.
  EXPECT_TRUE(Exec("bool ran = exec(\"int x = (\\\"a\\\") ^ 1;\");\nany@ a = eval(\"\\\"a\\\" & 1\");\n"
                   "if (ran || a !is null) print(\"ran\");"));
  EXPECT_EQ(log.GetMessagesCount(Core::IMessageLog::kInformation), 0) << Testing::Lines(log);
}

} // namespace
} // namespace Wicker::AngelScriptEngine
