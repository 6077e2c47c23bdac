// The formula language as the parser sees it: token numbers and names, and
// the shapes of the syntax trees.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "CFormulaParse.h"

namespace Wicker::AppEngine::Formula {
namespace {

// The tree as text: a leaf is its text, a node (text child child ...).
std::string Shape(pANTLR3_BASE_TREE node) {
  const char* text = NodeText(node);
  const int n = NodeChildCount(node);
  std::string s;
  // Only a node with children gets parentheses, so a call without arguments looks like a plain
  // leaf: "f()" gives "f".
  if (n != 0)
    s += '(';
  s += text != nullptr ? text : "?";
  for (int i = 0; i < n; ++i) {
    s += ' ';
    s += Shape(NodeChild(node, i));
  }
  if (n != 0)
    s += ')';
  return s;
}

// An invalid text yields its error message, so a failed comparison shows the reason, and error
// texts can be compared just like trees.
std::string ShapeOf(const char* text) {
  CFormulaParse parse(text);
  return parse.IsValid() ? Shape(parse.GetTree()) : std::string("invalid: ") + parse.GetError();
}

TEST(FormulaLanguage, TokenNumbersAndNames) {
  // The position in this list is the token number. The first four are the numbers the ANTLR
  // runtime reserves for itself, so the tokens of the grammar begin at 4.
  const char* const names[] = {"<invalid>", "<EOR>", "<DOWN>", "<UP>", "PARAM", "NEGATE", "STRING", "OR", "AND",
                               "EQUALS", "NOTEQUALS", "LTH", "LTEQ", "GT", "GTEQ", "PLUS", "MINUS", "MULT", "DIV",
                               "MOD", "POW", "NOT", "INTEGER", "FLOAT", "DATETIME", "BOOLEAN", "IDENT",
                               "EscapeSequence", "UnicodeEscape", "HexDigit", "WS"};
  for (int i = 0; i <= 30; ++i)
    EXPECT_STREQ(TokenName(i), names[i]) << i;
  // The punctuation rules are named in our grammar (the runtime's error
  // texts are the only readers of these names).
  EXPECT_STREQ(TokenName(31), "LPAREN");
  EXPECT_STREQ(TokenName(32), "RPAREN");
  EXPECT_STREQ(TokenName(33), "COMMA");
  // A number past the last token has no name and gives null.
  EXPECT_EQ(TokenName(34), nullptr);
  EXPECT_EQ(PARAM, 4);
  EXPECT_EQ(NEGATE, 5);
  EXPECT_EQ(STRING, 6);
  EXPECT_EQ(OR, 7);
  EXPECT_EQ(POW, 20);
  EXPECT_EQ(NOT, 21);
  EXPECT_EQ(INTEGER, 22);
  EXPECT_EQ(IDENT, 26);
  EXPECT_EQ(WS, 30);
  EXPECT_EQ(LPAREN, 31);
  EXPECT_EQ(COMMA, 33);

  CFormulaParse parse("x + 1");
  ASSERT_TRUE(parse.IsValid());
  pANTLR3_BASE_TREE plus = parse.GetTree();
  EXPECT_EQ(NodeType(plus), kPlus);
  // A name is wrapped in a node of its own kind with the identifier below it, while a number is a
  // bare leaf.
  EXPECT_EQ(NodeType(NodeChild(plus, 0)), kParam);
  EXPECT_EQ(NodeType(NodeChild(NodeChild(plus, 0), 0)), kIdent);
  EXPECT_EQ(NodeType(NodeChild(plus, 1)), kInteger);
}

TEST(FormulaLanguage, TreeShapes) {
  struct Case {
    const char* text;
    const char* shape;
  };
  // Keywords match whole words only, so "order" and "android" are names, and they match in lower
  // case only, so "TRUE" is a name too. Different spellings of an operator keep their own text in
  // the tree. Names may hold dots, dollar signs and underscores. Strings and dates keep their
  // delimiters, and escapes are not resolved at this stage.
  const Case cases[] = {
      {"x+1", "(+ (PARAM x) 1)"},
      {"x + 1", "(+ (PARAM x) 1)"},
      {"x\t+\n1", "(+ (PARAM x) 1)"},
      {"1+2*3", "(+ 1 (* 2 3))"},
      {"order", "(PARAM order)"},
      {"android and nothing", "(and (PARAM android) (PARAM nothing))"},
      {"trueValue or false2", "(or (PARAM trueValue) (PARAM false2))"},
      {"true and not false", "(and true (not false))"},
      {"a = b", "(= (PARAM a) (PARAM b))"},
      {"a == b", "(== (PARAM a) (PARAM b))"},
      {"a <> b", "(<> (PARAM a) (PARAM b))"},
      {"a != b", "(!= (PARAM a) (PARAM b))"},
      {"2^3^2", "(^ (^ 2 3) 2)"},
      {"-2^2", "(^ (NEGATE 2) 2)"},
      {"2^-1", "(^ 2 (NEGATE 1))"},
      {"-(-x)", "(NEGATE (NEGATE (PARAM x)))"},
      {"!(!x)", "(! (! (PARAM x)))"},
      {"a < b < c", "(< (< (PARAM a) (PARAM b)) (PARAM c))"},
      {"min(a, b)", "(min (PARAM a) (PARAM b))"},
      {"f()", "f"},
      {"pi", "(PARAM pi)"},
      {".5", ".5"},
      {"'it\\'s'", "'it\\'s'"},
      {"#2024-01-01#", "#2024-01-01#"},
      {"TRUE", "(PARAM TRUE)"},
      {"Sin(x)", "(Sin (PARAM x))"},
      {"((x))", "(PARAM x)"},
      {"dsp.gain*$X$+_a1", "(+ (* (PARAM dsp.gain) (PARAM $X$)) (PARAM _a1))"},
      {"a || b && c", "(|| (PARAM a) (&& (PARAM b) (PARAM c)))"},
      {"7 % 3 >= 1", "(>= (% 7 3) 1)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShapeOf(c.text), c.shape) << c.text;
}

TEST(FormulaLanguage, SyntaxAndLexicalErrorsAreInvalid) {
  // Signs and negations cannot be stacked directly: "--x" is refused although "-(-x)" parses.
  // Numbers have no exponent, and a decimal point needs digits after it, while ".5" is fine
  // without digits before it.
  const char* const invalid[] = {
      "", "   ", "or", "1+", "1 2", "x y", "(x", "x)", "--x", "-!x", "!!x", "not not x", "1e3", "x 1",
      "12.", "a & b", "a | b", "x@1", "'open", "#open", "f(1,)", "min(1 2)", "1 +* 2",
  };
  for (const char* text : invalid) {
    CFormulaParse parse(text);
    EXPECT_FALSE(parse.IsValid()) << "'" << text << "'";
    // An invalid parse offers no tree, even where the parser could have recovered one, and always
    // has an error text.
    EXPECT_EQ(parse.GetTree(), nullptr);
    EXPECT_FALSE(parse.GetError().empty());
  }
  CFormulaParse lexical("a & b");
  // The lexer drops the character it cannot read and the parser sees no fault, so validity has to
  // take both error counts into account.
  EXPECT_EQ(lexical.GetParserErrorCount(), 0) << "the tokens left form the formula a";
  EXPECT_GT(lexical.GetLexerErrorCount(), 0) << "but a lexical error makes it invalid";
  CFormulaParse nothing(nullptr);
  EXPECT_FALSE(nothing.IsValid());
}

TEST(FormulaLanguage, ErrorsPrintNothing) {
  // The runtime's own error display writes to stderr; a plug-in's host
  // must see nothing, whatever a skin's formula holds.
  const char* const bad[] = {"1 +* 2", "x@1", "a & b", "'open", "((((x", "f(1,", "min(1 2)", ")", "#"};
  // Capturing starts before the first parse. Each parse is a temporary, so its clean-up is
  // captured too.
  testing::internal::CaptureStderr();
  for (const char* text : bad)
    EXPECT_FALSE(CFormulaParse(text).IsValid()) << text;
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(FormulaLanguage, NestingLimits) {
  // Puts x inside the given number of parentheses: a depth of 2 gives "((x))".
  auto nested = [](int depth) {
    return std::string(static_cast<std::size_t>(depth), '(') + "x" + std::string(static_cast<std::size_t>(depth), ')');
  };
  // The limit itself is still allowed, and one more is refused.
  EXPECT_TRUE(CFormulaParse(nested(kMaxFormulaNesting).c_str()).IsValid());
  EXPECT_FALSE(CFormulaParse(nested(kMaxFormulaNesting + 1).c_str()).IsValid());
  EXPECT_FALSE(CFormulaParse(nested(100000).c_str()).IsValid()) << "refused before the parser recurses";
  std::string chain = "1";
  // Sums group from the left, so each "+1" puts one more level on top of the tree. Starting from
  // the single "1", this gives exactly the greatest depth allowed, without a single parenthesis.
  for (int i = 0; i < kMaxFormulaTreeDepth - 1; ++i)
    chain += "+1";
  EXPECT_TRUE(CFormulaParse(chain.c_str()).IsValid());
  // The chain has no nesting in its text, so the bound on parentheses cannot catch it; the depth
  // of the tree needs its own check.
  for (int i = 0; i < 100000; ++i)
    chain += "+1";
  CFormulaParse deep(chain.c_str());
  EXPECT_FALSE(deep.IsValid());
  EXPECT_EQ(deep.GetError(), "nested too deeply");
}

TEST(FormulaLanguage, ParsesReuseTheirEnginesAndGiveTheSameTrees) {
  // The first argument and 520 more make 521.
  std::string manyArguments = "f(1";
  for (int i = 0; i < 520; ++i)
    manyArguments += ",x";
  manyArguments += ")";
  { CFormulaParse warm("x"); }
  // The parse above has already ended, so at least one engine is idle whatever ran before this
  // test. The counts below are relative to this number.
  const int idle = IdleFormulaEngineCount();
  ASSERT_GE(idle, 1) << "a parse hands its engine back";
  { CFormulaParse bad("1+"); }
  EXPECT_EQ(IdleFormulaEngineCount(), idle) << "errors do not cost the engine";
  { CFormulaParse wide(manyArguments.c_str()); }
  // The inner braces matter: an engine comes back, or is freed, only when its parse is destroyed.
  EXPECT_EQ(IdleFormulaEngineCount(), idle - 1) << "a list that outgrew its place frees the engine";
  { CFormulaParse good("x"); }
  // With 3 idle at first, 2 are left and one of them is taken and returned, so it stays 2. With 1
  // at first none is left, a new engine is made and joins the idle ones, which gives 1.
  EXPECT_EQ(IdleFormulaEngineCount(), std::max(idle - 1, 1)) << "a parse takes an idle engine and returns it";

  // Each text against the tree a fresh engine gives, over many rounds on
  // reused engines; the long call has more tokens than one block of the
  // lexer's pool and more arguments than a child list holds in place, the
  // balanced sum more tokens but narrow nodes.
  std::string balanced = "1";
  // Every round doubles the sum, so nine rounds give 512 ones joined by 511 plus signs, nested
  // only nine deep.
  for (int i = 0; i < 9; ++i)
    balanced = "(" + balanced + "+" + balanced + ")";
  const std::string texts[] = {"-x^2 + 4*x", "min(x, 1) - max(x, 0.5)", "x@1", "sin(a.b)*'s'", "(x > 0.1) * x",
                               "1 +* 2", manyArguments, "not y or #d# and true", balanced};
  std::vector<std::string> expected;
  for (const std::string& t : texts)
    expected.push_back(ShapeOf(t.c_str()));
  // The other expectations come from the parser itself. This one is written out, so that a parser
  // that is wrong in the same way each time does not pass.
  EXPECT_EQ(expected[0], "(+ (^ (NEGATE (PARAM x)) 2) (* 4 (PARAM x)))");
  // Invalid texts stand between valid ones, so an error state left in a reused engine would show
  // in the text that follows.
  for (int round = 0; round < 40; ++round)
    for (std::size_t i = 0; i < std::size(texts); ++i)
      ASSERT_EQ(ShapeOf(texts[i].c_str()), expected[i]) << "round " << round << ": " << texts[i].substr(0, 40);

  // A tree stays valid while its parse lives, whatever parses meanwhile.
  CFormulaParse held("a*b");
  // The held parse keeps its engine for as long as it lives. If these parses were given the same
  // one, they would overwrite the nodes that are read below.
  for (int i = 0; i < 50; ++i)
    EXPECT_EQ(ShapeOf("c+d"), "(+ (PARAM c) (PARAM d))");
  EXPECT_EQ(Shape(held.GetTree()), "(* (PARAM a) (PARAM b))");
}

} // namespace
} // namespace Wicker::AppEngine::Formula
