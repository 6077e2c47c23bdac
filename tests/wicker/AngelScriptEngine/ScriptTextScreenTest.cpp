/*
 * Runs short script texts through functions that look for forms the script compiler aborts or
 * crashes on, and compares whether one was found and at which row and column, both counted from 1.
 * The tables set refused forms beside similar ones that must pass, so a screen that misses a form
 * and one that refuses too much both fail. Further checks send such texts through the engine's own
 * entry points and expect one error with the position instead of a dead process. Screens that look
 * up names get a second fixture, whose module is built with suitable globals before each test.
 */
#include <gtest/gtest.h>

#include "ScriptTestSupport.h"
#include "Wicker/AngelScriptEngine/ScriptTextScreen.h"

namespace Wicker::AngelScriptEngine {
namespace {

using Testing::ScriptEngineTest;

// The position is that of the literal, not of the operator or of a bracket around it: in 1 ^
// (("a")) it is column 15. Adjacent literals count as one operand, reported where the run starts,
// so 1 & 'b' "a" gives column 13, the place of 'b'. A run of single-quoted literals alone is no
// string and passes, as do literals that are arguments or indexes, because the operator then works
// on the result of the call or the element.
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
    // Both start at zero again for each case, and the tables expect zeros when nothing is found,
    // so a position left from the case before cannot hide a wrong one and a position reported
    // together with false fails.
    int row = 0;
    int column = 0;
    EXPECT_EQ(FindStringBitwiseOperand(*engine.GetEngine(), c.text, row, column), c.found) << c.text;
    EXPECT_EQ(row, c.row) << c.text;
    EXPECT_EQ(column, c.column) << c.text;
  }
  // A null text is valid input and counts as holding nothing to refuse.
  int row = 0;
  int column = 0;
  EXPECT_FALSE(FindStringBitwiseOperand(*engine.GetEngine(), nullptr, row, column));
}

// Found are heredocs with nothing but blanks and one line break after the opening quotes, with the
// closing quotes right at the start of the next line. A second line break, a blank before the
// closing quotes, a letter or no line break at all makes the text acceptable. "\r\n" counts as one
// break. The position is that of the opening quotes.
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
  // Called without a section name or row offset, Compile reports the section as _LocalScript_ and
  // the rows of the text itself, so the second line is row 2.
  EXPECT_EQ(engine.Compile("int a = 0;\nstring s = \"\"\"\n\"\"\";", &log), nullptr);
  ASSERT_EQ(log.GetAllMessagesCount(), 1) << Testing::Lines(log);
  EXPECT_STREQ(log.GetText(0), "Error: A heredoc string holds only blanks and a line break in _LocalScript_(2:12)");
}

// The position is that of null itself, so --null gives column 3 and (null).f column 2. Null may be
// compared, assigned, passed, returned or be a branch of a condition; increments, unary and
// arithmetic operators, member access, indexing, compound assignment and being assigned to are
// refused. Whole words are matched: nullable++ passes.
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
  // The same form through Compile: no script comes back, and the one message carries the row and
  // column the finder gives for the second line.
  EXPECT_EQ(engine.Compile("int a = 0;\nnull++;", &log), nullptr);
  ASSERT_EQ(log.GetAllMessagesCount(), 1) << Testing::Lines(log);
  EXPECT_STREQ(log.GetText(0), "Error: null is the operand of an operator it has not in _LocalScript_(2:1)");
}

TEST_F(ScriptEngineTest, BracketsNestedTooDeepTable) {
  // Builds the prefix, depth copies of open, the inner text, depth copies of close and a
  // semicolon. The depth counts copies, not brackets: with "{(" as open, 256 copies nest 512
  // levels.
  const auto nested = [](const char* prefix, int depth, const char* open, const char* inner, const char* close) {
    std::string text = prefix;
    for (int i = 0; i < depth; ++i)
      text += open;
    text += inner;
    for (int i = 0; i < depth; ++i)
      text += close;
    return text + ";";
  };
  struct Case {
    // The texts are put together at run time, so the case owns its string instead of pointing to a
    // literal as in the other tables.
    std::string text;
    bool found;
    int row;
    int column;
  };
  // The position is that of the first bracket beyond the limit of 256, the 257th open one,
  // whatever its kind. After "int x = ", eight characters long, it stands in column 8 + 257 = 265,
  // which is 9 + kMaxScriptNesting. In the row with a "{" as prefix, that bracket counts as well,
  // so 256 more are one too many.
  const Case cases[] = {
      {nested("int x = ", kMaxScriptNesting, "(", "1", ")"), false, 0, 0},
      {nested("int x = ", kMaxScriptNesting + 1, "(", "1", ")"), true, 1, 9 + kMaxScriptNesting},
      {nested("int y;\nbool b = store is ", 300, "(", "store", ")"), true, 2, 19 + kMaxScriptNesting},
      {nested("{", kMaxScriptNesting, "{", "}", "}"), true, 1, 1 + kMaxScriptNesting},
      {nested("array<int> a = ", kMaxScriptNesting, "{(", "1", ")}"), true, 1, 16 + kMaxScriptNesting},
      {nested("int x = a", 300, "[", "0", "]"), true, 1, 10 + kMaxScriptNesting},
      // Siblings, and brackets in literals and comments, do not nest.
      {nested("int x = 0", 5000, "+(1)", "", ""), false, 0, 0},
      {"string s = \"" + std::string(500, '(') + "\"; // " + std::string(500, '['), false, 0, 0},
  };
  for (const Case& c : cases) {
    int row = 0;
    int column = 0;
    // The texts run to thousands of characters, so a failure prints just the first 40.
    EXPECT_EQ(FindDeepNesting(*engine.GetEngine(), c.text.c_str(), row, column), c.found) << c.text.substr(0, 40);
    EXPECT_EQ(row, c.row) << c.text.substr(0, 40);
    EXPECT_EQ(column, c.column) << c.text.substr(0, 40);
  }
  // 20 000 levels crashed the compiler; refused at once with an error.
  EXPECT_EQ(engine.Compile(nested("int x = ", 20000, "(", "1", ")").c_str(), &log, "skin", 3), nullptr);
  // The offset of 3 is added to the row of the text, so row 1 is reported as 4; the column stays
  // 265, that of the 257th bracket.
  ASSERT_EQ(log.GetAllMessagesCount(), 1) << Testing::Lines(log);
  EXPECT_STREQ(log.GetText(0), "Error: Brackets nest deeper than 256 levels in skin(4:265)");
}

TEST_F(ScriptEngineTest, ANameTheLibraryWouldAbortOnIsRefusedWithAnError) {
  // A class of a 120-character name with a default constructor aborted the
  // process in the library; a name one shorter than the limit still builds.
  const std::string longName(kMaxScriptNameLength, 'C');
  const std::string script = "class " + longName + " { int v; }\nvoid main() { " + longName + " s; }";
  // The refusal comes when the section is added, before any build. Column 7 is where the name
  // starts after "class ", and the later use of the name adds no second message.
  EXPECT_FALSE(engine.AddScriptSection("main", script.c_str(), &log, 0));
  ASSERT_EQ(log.GetAllMessagesCount(), 1) << Testing::Lines(log);
  EXPECT_STREQ(log.GetText(0), "Error: A name is 100 characters or longer in main(1:7)");
  // Cleared so that the output of a failure below holds the messages of the accepted texts alone.
  log.Clear();
  const std::string fits(kMaxScriptNameLength - 1, 'C');
  const std::string shorter = "class " + fits + " { int v; }\nvoid main() { " + fits + " s; }";
  EXPECT_TRUE(engine.AddScriptSection("main", shorter.c_str(), &log, 0)) << Testing::Lines(log);
  // Long words inside literals and comments are no names.
  EXPECT_TRUE(engine.AddScriptSection("main", ("string t = \"" + longName + "\"; // " + longName).c_str(), &log, 0))
      << Testing::Lines(log);
}

// Different ways into the compiler have to refuse the same form. With an offset of 10, row 2 of
// the text is reported as 12; AddScriptSection with an offset of 0 keeps the text's own rows.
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
  // The outer script must finish although both inner texts are refused: exec gives false and eval
  // gives null. Had either run, print would have left an information message, so a count of zero
  // shows that neither did.
  EXPECT_EQ(log.GetMessagesCount(Core::IMessageLog::kInformation), 0) << Testing::Lines(log);
}

/// An engine whose module holds globals of each kind the operand screens
/// look up.
class ScriptOperandScreenTest : public ScriptEngineTest {
protected:
  // The base class initialises the engine first, since a section needs an engine to be added to.
  // The globals offer one of each kind the screens tell apart: primitives, a string value,
  // handles, a ref, overloads that all return nothing, an object called through opCall, an array,
  // a class with members of each sort, and funcdefs inside and outside a namespace.
  void SetUp() override {
    ScriptEngineTest::SetUp();
    ASSERT_TRUE(
        engine.AddScriptSection("main",
                                "int counter = 0;\nstring text;\ndictionary store;\nref held;\n"
                                "void nothing() {}\nvoid nothing(int) {}\ndictionary@ found() { return store; }\n"
                                "class C { void opCall() {} }\nC caller;\nref@ holder() { return held; }\n"
                                "array<int> nums = {1};\n"
                                "class O { int n; dictionary@ d; ref r; void m() {} int k() { return 1; } }\n"
                                "O o;\nO@ oh = O();\nfuncdef void Cb();\nnamespace N { funcdef void Cb2(); }\n",
                                &log, 0))
        << Testing::Lines(log);
    // The build is what makes the declared names known: the screens look up types and functions in
    // the module, and the snippets run later use the same globals.
    ASSERT_TRUE(engine.Build(&log)) << Testing::Lines(log);
  }

  // Shared by the tests of this fixture. Row and column are 0 in the cases where nothing is to be
  // found.
  struct Case {
    const char* text;
    bool found;
    int row;
    int column;
  };
  // The finders differ in whether they take the module, so each test wraps its own in a lambda
  // with one common signature, and the comparison is written once.
  template <class Find> void Check(const Case& c, Find find) {
    int row = 0;
    int column = 0;
    EXPECT_EQ(find(c.text, row, column), c.found) << c.text;
    EXPECT_EQ(row, c.row) << c.text;
    EXPECT_EQ(column, c.column) << c.text;
  }
};

// Just the right operand is judged: counter is 1 passes, and counter is counter is reported at the
// second name. What counts is whether the operand is a variable, member or element of a primitive
// type, or an expression that yields a reference to one, such as --counter or an assignment. A
// computed value like -counter passes. A condition needs such a reference in both branches, so
// (true ? counter : 2) passes. A variable declared in the text hides the global: with dictionary@
// counter; the name is a handle.
TEST_F(ScriptOperandScreenTest, PrimitiveGlobalsAfterIsTable) {
  // The found ones all abort Debian's AngelScript 2.35 compiler.
  const Case cases[] = {
      {"bool b = 1 is counter;", true, 1, 15},
      {"bool b = counter is counter;", true, 1, 21},
      {"int x;\nbool b = x !is counter;", true, 2, 16},
      {"bool b = (1) is counter || true;", true, 1, 17},
      {"bool b = 1 is (counter);", true, 1, 16},
      {"bool b = 1 is ::counter;", true, 1, 17},
      {"bool b = 1 is ((counter));", true, 1, 17},
      // Elements and members, of globals and of the text's own variables.
      {"bool b = 1 is nums[0];", true, 1, 15},
      {"bool b = 1 !is o.n;", true, 1, 16},
      {"bool b = 1 is oh.n;", true, 1, 15},
      {"array<int> a = {1}; bool b = 1 is a[0];", true, 1, 35},
      {"O p; bool b = 1 is (p.n);", true, 1, 21},
      {"int x; bool b = 1 is x;", true, 1, 22},
      // Elements of values that are no names: literals, groups, constructions.
      {"bool b = 1 is \"x\"[0];", true, 1, 15},
      {"bool b = 1 !is \"x\" \"y\"[0];", true, 1, 16},
      {"bool b = 1 is (\"x\"[0]);", true, 1, 16},
      {"bool b = 1 is (\"x\")[0];", true, 1, 15},
      {"bool b = 1 is (text)[0];", true, 1, 15},
      {"bool b = 1 is ((text + \"y\")[0]);", true, 1, 16},
      {"bool b = 1 is string(\"x\")[0];", true, 1, 15},
      {"bool b = \"x\"[0] is array<int>(1)[0];", true, 1, 20},
      // References to one made by "++", "--", an assignment or a condition.
      {"bool b = 1 is --counter;", true, 1, 17},
      {"bool b = 1 !is ++o.n;", true, 1, 18},
      {"bool b = 1 is (--counter);", true, 1, 18},
      {"bool b = 1 is -- (counter);", true, 1, 19},
      {"bool b = 1 is --(--nums[0]);", true, 1, 20},
      {"int x; bool b = 1 is ++x;", true, 1, 24},
      {"bool b = 1 is (counter = counter = 2);", true, 1, 16},
      {"bool b = 1 is (counter <<= 1);", true, 1, 16},
      {"bool b = 1 is (true ? counter : --o.n);", true, 1, 23},
      {"bool b = 1 is (c ? (d ? counter : counter) : counter);", true, 1, 25},
      {"bool b = 1 is counter++;", true, 1, 15},
      {"bool b = 1 is -counter;", false, 0, 0},
      {"bool b = --counter is store;", false, 0, 0},
      {"bool b = 1 is (true ? counter : 2);", false, 0, 0},
      {"bool b = 1 is (counter = 2, 3);", false, 0, 0},
      {"bool b = 1 is (text = \"x\");", false, 0, 0},
      {"bool b = 1 is ++counter();", false, 0, 0},
      {"bool b = 1 is ((((((((((((((((((((((((((((((((((((((((--counter))))))))))))))))))))))))))))))))))))))));", true,
       1, 57},
      {"bool b = 1 is \"x\";", false, 0, 0},
      {"bool b = 1 is \"x\".length();", false, 0, 0},
      {"bool b = 1 is (counter + 1)[0];", false, 0, 0},
      {"bool b = store is array<dictionary@>(1)[0];", false, 0, 0},
      {"bool b = store is (found());", false, 0, 0},
      {"bool b = 1 is o.k();", false, 0, 0},
      {"bool b = store is o.d;", false, 0, 0},
      {"dictionary@ counter; bool b = store is counter;", false, 0, 0},
      // A name declared with two types: the compiler may take either (in
      // one scope it keeps the first), so each is checked.
      {"int a; dictionary@ a; bool b = store is a;", true, 1, 41},
      {"dictionary@ a; int a; bool b = store is a;", true, 1, 41},
      {"array<int> a = {1}; bool a = {1}; bool bc = 1 !is (a[0]);", true, 1, 52},
      {"dictionary@ a; array<dictionary@> a; bool b = store is a;", false, 0, 0},
      {"bool b = h is (counter > 0 ? @a : @b);", false, 0, 0},
      {"bool b = h is ns::counter;", false, 0, 0},
      {"bool b = counter is 1;", false, 0, 0},
      {"bool b = store is null || @found() !is store;", false, 0, 0},
      {"bool b = 1 is counter2;", false, 0, 0},
      {"bool b = 1 is counter.x;", false, 0, 0},
      {"bool b = 1 is counter();", false, 0, 0},
      {"// 1 is counter\nstring s = \"1 is counter\";", false, 0, 0},
  };
  // The position is where the operand's value begins: in --counter it is the name after the
  // operator, column 17, in o.n the object, and in ("x")[0] the bracket, because the group as a
  // whole is indexed. With ("x"[0]) the brackets are merely around the operand, so the literal
  // inside, column 16, is reported.
  for (const Case& c : cases)
    Check(c, [&](const char* text, int& row, int& column) {
      return FindPrimitiveIdentityOperand(*engine.GetEngine(), engine.GetModule(), text, row, column);
    });
  int row = 0;
  int column = 0;
  // Without a module there are no globals to look up, so counter is an unknown name and nothing is
  // found, although the same text is refused with the module.
  EXPECT_FALSE(FindPrimitiveIdentityOperand(*engine.GetEngine(), nullptr, "bool b = 1 is counter;", row, column));
  EXPECT_FALSE(FindPrimitiveIdentityOperand(*engine.GetEngine(), engine.GetModule(), nullptr, row, column));
}

// Here the left operand is judged, and a comparison with null passes: nothing() is store is
// refused, while nothing() is null and store is nothing() are not. The finder has to know what is
// called, through the globals, the type of a member's object, an opCall or a funcdef. A name it
// cannot resolve, such as unknown() or ns::nothing(), passes. Cb(o.m) alone makes a handle; the
// second pair of brackets is what calls it.
TEST_F(ScriptOperandScreenTest, CallsReturningNothingBeforeIsTable) {
  const Case cases[] = {
      {"bool b = nothing() is store;", true, 1, 10},
      {"bool b = true;\nb = nothing(1) !is @store;", true, 2, 5},
      {"bool b = caller() is store;", true, 1, 10},
      {"bool b = nothing() is null;", false, 0, 0},
      {"bool b = (nothing()) is store;", true, 1, 11},
      {"bool b = ::nothing() is store;", true, 1, 12},
      {"bool b = ns::nothing() is store;", false, 0, 0},
      {"bool b = found() is store;", false, 0, 0},
      {"bool b = store is nothing();", false, 0, 0},
      {"bool b = o.nothing() is store;", false, 0, 0},
      {"bool b = unknown() is store;", false, 0, 0},
      {"bool b = o.m() is store;", true, 1, 12},
      {"O p;\nbool b = (p.m()) !is store;", true, 2, 13},
      {"bool b = oh.m() is null;", false, 0, 0},
      {"bool b = o.k() is store;", false, 0, 0},
      // Calls of function handles made from a funcdef.
      {"bool b = Cb(o.m)() is store;", true, 1, 10},
      {"bool b = (N::Cb2(o.m)()) is store;", true, 1, 14},
      {"bool b = Cb(o.m) is store;", false, 0, 0},
      // Calls of a group's value: a handle made in the group, or a variable.
      {"bool b = (Cb(o.m))() is store;", true, 1, 10},
      {"bool b = ((N::Cb2(o.m)))() !is store;", true, 1, 10},
      {"Cb@ h = Cb(o.m);\nbool b = ((h)()) is store;", true, 2, 11},
      {"bool b = (caller)() is store;", true, 1, 10},
      {"bool b = (Cb(o.m))() is null;", false, 0, 0},
      {"bool b = (o).k() is store;", false, 0, 0},
      {"bool b = found()(nothing) is store;", false, 0, 0},
      {"bool b = (unknown)() is store;", false, 0, 0},
      // A group holding a condition whose both branches return nothing.
      {"bool b = (true ? nothing() : nothing(1)) is store;", true, 1, 10},
      {"bool b = (counter > 0 ? (o.m()) : caller()) !is store;", true, 1, 10},
      {"bool b = ((c ? nothing() : (d ? nothing() : nothing()))) is store;", true, 1, 11},
      {"bool b = (c ? nothing() : found()) is store;", false, 0, 0},
      {"bool b = (c ? nothing() : nothing()) is null;", false, 0, 0},
      {"bool b = store is (c ? nothing() : nothing());", false, 0, 0},
      {"bool b = (c ? nothing() : nothing(), 1) is store;", false, 0, 0},
  };
  // A direct call is reported at the function's name, so o.m() gives column 12 and not that of the
  // object. If the value of a group is called, or the group holds a condition whose branches both
  // return nothing, the group's opening bracket is reported. One branch that returns something, as
  // in (c ? nothing() : found()), is enough to pass.
  for (const Case& c : cases)
    Check(c, [&](const char* text, int& row, int& column) {
      return FindVoidIdentityOperand(*engine.GetEngine(), engine.GetModule(), text, row, column);
    });
  int row = 0;
  int column = 0;
  EXPECT_FALSE(FindVoidIdentityOperand(*engine.GetEngine(), engine.GetModule(), nullptr, row, column));
}

// An operand written with @ is refused on either side of a binary arithmetic or bitwise operator
// and after a compound assignment. Brackets do not change that: 1 + (@store) is reported at the @,
// column 14. A plain assignment, is, ==, an argument, a branch of a condition and the unary minus
// in -@store pass, and so does the @ of a type such as dictionary@ d.
TEST_F(ScriptOperandScreenTest, ExplicitHandlesInArithmeticTable) {
  const Case cases[] = {
      {"double x = p / @t - 7;", true, 1, 16},
      {"int x = 1 + @store;", true, 1, 13},
      {"int x = 1 - @store - 1;", true, 1, 13},
      {"int x = @a.b[0](1) * 2;", true, 1, 9},
      {"int x = 2 ^ @store;", true, 1, 13},
      {"int x = (1) << @store;", true, 1, 16},
      {"int x = 1 + (@store);", true, 1, 14},
      {"counter -= @store;", true, 1, 12},
      {"int x;\nx /= counter -= @store;", true, 2, 17},
      {"int x = ((@store)) - 1;", true, 1, 11},
      // Postfix increments end a value, and belong to the handle's operand.
      {"double x = p++ / @t;", true, 1, 18},
      {"int x = @store++ - 7;", true, 1, 9},
      {"int x = (@store--) * 2;", true, 1, 10},
      {"x++; @d = @store; @d++;", false, 0, 0},
      {"f((@store), 1); g(1, (@store));", false, 0, 0},
      {"dictionary@ d = @store; @d = @found(); f(@d, @store);", false, 0, 0},
      {"bool b = @d is @store || @d == @store;", false, 0, 0},
      {"array<dictionary@>@ a; dictionary@[] b; const dictionary@ &in c;", false, 0, 0},
      {"int x = -@store;", false, 0, 0},
      {"@d = b ? @store : null;", false, 0, 0},
      {"string s = \"1 + @t\";", false, 0, 0},
  };
  // This finder gets no module: the forms are recognised by their tokens, so names like p and t
  // need not exist.
  for (const Case& c : cases)
    Check(c, [&](const char* text, int& row, int& column) {
      return FindExplicitHandleArithmetic(*engine.GetEngine(), text, row, column);
    });
  int row = 0;
  int column = 0;
  EXPECT_FALSE(FindExplicitHandleArithmetic(*engine.GetEngine(), nullptr, row, column));
}

// What matters is the kind of value on the right. A string is a value type and is refused; a
// dictionary, a handle, null, another ref or the number 1 passes. The target may be a variable, a
// member, a call returning ref@ or any of these in brackets. An explicit @r = store passes.
// Parentheses after a declared name are read by their content: ref r("x"); constructs a ref and is
// refused, while ref f(string text); declares a function.
TEST_F(ScriptOperandScreenTest, ValuesAssignedToRefsTable) {
  const Case cases[] = {
      {"ref@ r; r = \"x\";", true, 1, 9},
      // A handle of a handle is a ref to the compiler too.
      {"ref@@ r; r = \"x\";", true, 1, 10},
      {"ref@ const@ r; r = \"x\";", true, 1, 16},
      {"ref@@ r; r = store;", false, 0, 0},
      {"ref r = \"x\";", true, 1, 5},
      {"ref@ r = (\"x\");", true, 1, 6},
      {"held = text;", true, 1, 1},
      {"ref@ r;\nr = string(\"x\");", true, 2, 1},
      {"ref@ r; r = text + \"y\";", true, 1, 9},
      {"holder() = \"x\";", true, 1, 1},
      {"ref@ r;\n(r) = \"x\";", true, 2, 2},
      // A ref constructed from a value, alone or in a declaration list.
      {"ref r(\"x\");", true, 1, 5},
      {"ref@ a = null, b(text);", true, 1, 16},
      {"ref@ a = @store, b(store);", false, 0, 0},
      {"ref f(string text);", false, 0, 0},
      {"ref@ a = null, b(\"x\")", true, 1, 16},
      // A later name of the list, initialized with "=".
      {"ref@ a, b = text;", true, 1, 9},
      {"ref a(store), b = \"x\";", true, 1, 15},
      {"ref@ a, b = store;", false, 0, 0},
      // A statement after a condition may start with a group.
      {"ref@ r;\nwhile (false) (r) = \"x\";", true, 2, 16},
      {"ref@ r;\nif (true) (r) = \"x\";", true, 2, 12},
      {"((holder())) = \"x\";", true, 1, 3},
      {"int x;\nholder() = (text);", true, 2, 1},
      {"found() = \"x\"; o.holder() = \"x\"; holder() == \"x\";", false, 0, 0},
      {"ref@ r; r = store; r = @store; r = null; r = held; r = 1;", false, 0, 0},
      {"ref@ r = found(); held = find(\"x\");", false, 0, 0},
      {"ref@ r; @r = store; string s = \"x\"; s = text;", false, 0, 0},
      {"o.held = \"x\";", false, 0, 0},
      {"ref@ r; bool b = r is store; int x = 1, y = 2;", false, 0, 0},
      // Ref members.
      {"o.r = \"x\";", true, 1, 1},
      {"oh.r = text;", true, 1, 1},
      {"O p;\np.r = (\"x\");", true, 2, 1},
      {"o.r = store; o.r = null; o.n = 1; o.d = store;", false, 0, 0},
  };
  // The position is that of the target, not of the value: the declared name in a declaration, 16
  // for b in ref@ a = null, b(text);, and the first name of a member access, so o.r = "x" gives
  // column 1. Brackets around the target are skipped, which makes it column 3 for ((holder())).
  for (const Case& c : cases)
    Check(c, [&](const char* text, int& row, int& column) {
      return FindValueAssignedToRef(*engine.GetEngine(), engine.GetModule(), text, row, column);
    });
  int row = 0;
  int column = 0;
  EXPECT_FALSE(FindValueAssignedToRef(*engine.GetEngine(), engine.GetModule(), nullptr, row, column));
}

// The position is that of the use, not of the declaration: dictionary d = d; gives column 16. The
// initialization ends at the comma or semicolon, so s = s + "x" in a later statement passes, and
// in a list each variable is checked against its own part, as with u in string t = text, u = u +
// t;. The same word as a member in p.n, in a namespace as N::s, as a parameter's name or inside
// the body of an anonymous function is not the variable being initialized.
TEST_F(ScriptOperandScreenTest, VariablesNamedInTheirOwnInitializationTable) {
  const Case cases[] = {
      {"dictionary d = d;", true, 1, 16},
      {"string s = s = text;", true, 1, 12},
      {"array<int> a = {1, a[0]};", true, 1, 20},
      {"array<int>@ a = a;", true, 1, 17},
      {"int[] a(a);", true, 1, 9},
      {"string s(s)", true, 1, 10},
      {"string t = text, u = u + t;", true, 1, 22},
      {"string s = text; s = s + \"x\";", false, 0, 0},
      {"O p = o; int n = p.n + o.n;", false, 0, 0},
      {"string s = text.substr(0, 1) + N::s;", false, 0, 0},
      {"string f(string f);", false, 0, 0},
      {"Cb@ c = function() { c(); };", false, 0, 0},
      {"// string s = s;\nstring s = \"s = s\";", false, 0, 0},
  };
  // Again no module is needed, because the declared name and its use both stand in the text.
  for (const Case& c : cases)
    Check(c, [&](const char* text, int& row, int& column) {
      return FindSelfInitialization(*engine.GetEngine(), text, row, column);
    });
}

// The tables above call the finders directly; this test shows that Compile runs them and turns a
// find into an error. It then runs permitted scripts, so a screen that refused too much would fail
// here as well.
TEST_F(ScriptOperandScreenTest, OperandsTheCompilerWouldAbortOnAreRefusedWithAnError) {
  // The whole message is compared, so its wording, the section name and the position are all fixed
  // by these rows.
  struct Refusal {
    const char* text;
    const char* message;
  };
  // Each of these aborted the process inside the compiler before the screen.
  const Refusal refusals[] = {
      {"bool b = 1 is counter;", "Error: is compares handles, and a variable, member or element of a primitive type is "
                                 "its operand in _LocalScript_(1:15)"},
      {"bool b = 2 !is counter;", "Error: is compares handles, and a variable, member or element of a primitive type "
                                  "is its operand in _LocalScript_(1:16)"},
      {"bool b = nothing() is store;", "Error: A call that returns nothing is an operand of is in _LocalScript_(1:10)"},
      {"bool b = (nothing()) is store;",
       "Error: A call that returns nothing is an operand of is in _LocalScript_(1:11)"},
      {"bool b = 1 is (counter);", "Error: is compares handles, and a variable, member or element of a primitive type "
                                   "is its operand in _LocalScript_(1:16)"},
      {"int x = 1 + (@store);",
       "Error: An explicit handle is the operand of an arithmetic or bitwise operator in _LocalScript_(1:14)"},
      {"int x = 1 + @store;",
       "Error: An explicit handle is the operand of an arithmetic or bitwise operator in _LocalScript_(1:13)"},
      {"int x = counter / @store - 7;",
       "Error: An explicit handle is the operand of an arithmetic or bitwise operator in _LocalScript_(1:19)"},
      {"ref@ r;\nr = \"x\";",
       "Error: A ref holds only handles, and a value of a value type is assigned to it in _LocalScript_(2:1)"},
      {"holder() = \"x\";",
       "Error: A ref holds only handles, and a value of a value type is assigned to it in _LocalScript_(1:1)"},
      {"ref r = text;",
       "Error: A ref holds only handles, and a value of a value type is assigned to it in _LocalScript_(1:5)"},
      {"bool b = 1 is nums[0];", "Error: is compares handles, and a variable, member or element of a primitive type "
                                 "is its operand in _LocalScript_(1:15)"},
      {"array<int> a = {1};\nbool b = 1 is a[0];", "Error: is compares handles, and a variable, member or element "
                                                   "of a primitive type is its operand in _LocalScript_(2:15)"},
      {"O p;\nbool b = 1 is p.n;", "Error: is compares handles, and a variable, member or element of a primitive "
                                   "type is its operand in _LocalScript_(2:15)"},
      {"bool b = 1 is \"x\"[0];", "Error: is compares handles, and a variable, member or element of a primitive "
                                  "type is its operand in _LocalScript_(1:15)"},
      {"bool b = 1 is (text)[0];", "Error: is compares handles, and a variable, member or element of a primitive "
                                   "type is its operand in _LocalScript_(1:15)"},
      {"dictionary d = d;", "Error: A variable is named in its own initialization in _LocalScript_(1:16)"},
      {"ref r(\"x\");",
       "Error: A ref holds only handles, and a value of a value type is assigned to it in _LocalScript_(1:5)"},
      {"bool b = oh.m() is store;", "Error: A call that returns nothing is an operand of is in _LocalScript_(1:13)"},
      {"bool b = (Cb(o.m))() is store;",
       "Error: A call that returns nothing is an operand of is in _LocalScript_(1:10)"},
      {"bool b = (1 > 0 ? nothing() : nothing()) !is store;",
       "Error: A call that returns nothing is an operand of is in _LocalScript_(1:10)"},
      {"bool b = 1 is --counter;", "Error: is compares handles, and a variable, member or element of a primitive "
                                   "type is its operand in _LocalScript_(1:17)"},
      {"bool b = 1 is (counter += 2);", "Error: is compares handles, and a variable, member or element of a "
                                        "primitive type is its operand in _LocalScript_(1:16)"},
      {"o.r = \"x\";",
       "Error: A ref holds only handles, and a value of a value type is assigned to it in _LocalScript_(1:1)"},
      {"O p;\np.r = text;",
       "Error: A ref holds only handles, and a value of a value type is assigned to it in _LocalScript_(2:1)"},
  };
  for (const Refusal& refusal : refusals) {
    // Cleared for each text, because the checks below read message 0 and expect it to be the sole
    // one. A second message would mean that the text went on to the compiler or was reported
    // twice.
    log.Clear();
    // A null result is the refusal itself; the message checked below tells which screen caused it.
    EXPECT_EQ(engine.Compile(refusal.text, &log), nullptr) << refusal.text;
    ASSERT_EQ(log.GetAllMessagesCount(), 1) << Testing::Lines(log);
    EXPECT_STREQ(log.GetText(0), refusal.message);
  }
  // Common scripts beside the refused forms still compile and run.
  const char* const kept[] = {
      "bool b = store is null || found() !is store || @found() is @store;",
      "ref@ r = store; @r = @store; @r = null; @held = found(); bool b = r is store;",
      "int x = counter + 1; x = x * 2 - counter; counter = x / 3;",
      "dictionary@ d = @store; @d = @found(); nothing(); nothing(1); caller();",
      "string s = text + \"x\"; s = \"1 is counter\"; array<dictionary@> a = {store}; bool b = a[0] is store;",
      "int x = -1; bool b = x == counter ? store is null : found() !is null;",
      "bool b = store is o.d; @o.d = store; o.n = counter; o.m(); bool c = oh.d is null; @o.r = store;",
      "dictionary@ d = store; bool b = d is store; int n = nums[0] + o.k(); array<int> a = {n}; a[0] = o.n;",
      "uint8 c = \"x\"[0]; c = string(\"ab\")[1]; c = (text + \"y\")[0]; bool b = array<dictionary@>(1)[0] is null;",
  };
  for (const char* text : kept) {
    log.Clear();
    // Exec is true if the text compiled and ran to its end, so these scripts must also survive
    // execution. They share the globals built in SetUp: in the third, x becomes 1, then 1 * 2 - 0
    // = 2, and counter is set to 2 / 3 = 0 by integer division, which the later ones then read.
    EXPECT_TRUE(Exec(text)) << text << "\n" << Testing::Lines(log);
  }
}

} // namespace
} // namespace Wicker::AngelScriptEngine
