// The formula builders: constants, curves and surfaces from formula texts,
// parametrized formulas, and what invalid texts give.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "FormulaBuilders.h"
#include "Wicker/CoreUtilities/CMemMessageLog.h"
#include "Wicker/Math/FunctionStorage.h"
#include "Wicker/Math/TNFunctionsCombination.h"
#include "Wicker/Serialization/CXmlDataObject.h"

using namespace Wicker;
using namespace Wicker::Math;

namespace {

// An invalid text gives NaN, which equals nothing, not even itself, so a comparison with any
// expected value fails instead of passing by chance.
double Constant(const char* text) {
  std::unique_ptr<IConstant> c(CreateConstantFromFormula(text));
  return c != nullptr ? c->GetValue() : NAN;
}

// Takes over the iterator and deletes it. The set makes the comparison independent of the order in
// which names are reported, but it would also hide a name reported twice.
std::set<std::string> Names(Containers::IConstValueIterator<const char*>* it) {
  std::unique_ptr<Containers::IConstValueIterator<const char*>> hold(it);
  std::set<std::string> names;
  for (it->First(); !it->IsEnd(); it->Next())
    names.insert(it->GetValue());
  return names;
}

TEST(FormulaBuilders, Constants) {
  struct Case {
    const char* text;
    double value;
  };
  // The sign binds tighter than the power, so -2^2 is (-2)^2 = 4, and powers group from the left:
  // (2^3)^2 = 64. Comparisons give 0 or 1 and chain the same way: 3 > 2 > 1 is 1 > 1, which is 0.
  // round takes halves away from zero, so the floor, ceil and round case is -1 + 1 + 3 = 3.
  const Case cases[] = {
      {"2*pi", 6.283185307179586}, {"true+true", 2}, {"not 0", 1}, {"-2^2", 4}, {"2^3^2", 64},
      {"7 % 3", 1}, {"1 < 2 < 3", 1}, {"3 > 2 > 1", 0}, {"min(4, -1)", -1}, {"max(4, -1)", 4},
      {"sqrt(16) + abs(-2)", 6}, {"floor(-0.5) + ceil(0.5) + round(2.5)", 3}, {"exp(0) + log(1)", 1},
      {"cos(0) - sin(0) + tan(0) + cosh(0) + sinh(0) + tanh(0)", 2}, {"1 = 1 and 2 <> 3", 1},
      {"0 || 0", 0}, {".5 * 4", 2},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(Constant(c.text), c.value) << c.text;
  std::unique_ptr<IConstant> twoPi(CreateConstantFromFormula("2*pi"));
  ASSERT_NE(twoPi, nullptr);
  // The formula is kept as a tree and not reduced to its value, which the type of the result
  // shows.
  EXPECT_STREQ(twoPi->GetTypeId(), CConstantsCombination::GetClassId());
  std::unique_ptr<IConstant> division(CreateConstantFromFormula("1/0"));
  ASSERT_NE(division, nullptr) << "the division is only evaluated later";
  EXPECT_TRUE(std::isinf(division->GetValue()));
}

TEST(FormulaBuilders, InvalidFormulasGiveNullAndALogEntry) {
  // The list mixes syntax errors with texts that parse but cannot be built: unknown names, wrong
  // letter case, wrong numbers of arguments, strings and dates as values. An empty and a null text
  // count as errors too, and each text logs exactly one.
  const char* const invalid[] = {
      "x",        "Exp(1)",      "min(1, 2, 3)", "if(1, 2, 3)", "min(1)", "f()",   "'text' * 0",
      "#2024#",   "1 +",         "a & b",        "sin(1, 2)",   "",       nullptr,
  };
  for (const char* text : invalid) {
    SCOPED_TRACE(text != nullptr ? text : "null");
    CoreUtilities::CMemMessageLog log;
    EXPECT_EQ(CreateConstantFromFormula(text, &log), nullptr);
    EXPECT_EQ(log.GetMessagesCount(Core::IMessageLog::kError), 1);
  }
  // The log may be left out. A call with three arguments fails even where parameters are allowed,
  // as unknown calls become parameters only with one or two arguments.
  EXPECT_EQ(CreateFunctionFromFormula("min(x, 1, 2)"), nullptr);
  EXPECT_EQ(CreateParametrizedFunctionFromFormula("min(x, 1, 2)"), nullptr);
  EXPECT_EQ(CreateParametrizedConstantFromFormula("'a'"), nullptr);
  EXPECT_EQ(CreateParametrizedBinaryFunctionFromFormula("if(x, y, 1)"), nullptr);
}

TEST(FormulaBuilders, CurvesInTheirVariable) {
  std::unique_ptr<IFunction> t(CreateFunctionFromFormula("t^2", "t"));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Evaluate(3), 9);
  // Naming another variable replaces x instead of adding to it, so x is then an unknown name.
  EXPECT_EQ(CreateFunctionFromFormula("x^2", "t"), nullptr);
  std::unique_ptr<IFunction> x(CreateFunctionFromFormula("x^2"));
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->Evaluate(3), 9);
  std::unique_ptr<IFunction> curve(CreateFunctionFromFormula("-sin(x*pi)^2 + max(x, 0.5)"));
  ASSERT_NE(curve, nullptr);
  // The expected value squares the negated sine, in line with the sign binding first: at 0.5 it is
  // (-1)^2 + 0.5 = 1.5, not -0.5.
  for (double v : {0.0, 0.25, 0.5, 1.0})
    EXPECT_NEAR(curve->Evaluate(v), std::pow(-std::sin(v * 3.141592653589793), 2) + std::max(v, 0.5), 1e-15) << v;
  std::unique_ptr<IFunction> pi(CreateFunctionFromFormula("pi", "pi"));
  ASSERT_NE(pi, nullptr);
  EXPECT_EQ(pi->Evaluate(1), 3.141592653589793) << "pi is never a variable";
}

TEST(FormulaBuilders, SurfacesInTwoVariables) {
  std::unique_ptr<TIParametrizedFunction<IBinaryFunction>> xy(CreateParametrizedBinaryFunctionFromFormula("x-y"));
  ASSERT_NE(xy, nullptr);
  EXPECT_EQ(xy->GetFunction()->Evaluate(1, 2), -1);
  std::unique_ptr<TIParametrizedFunction<IBinaryFunction>> ab(
      CreateParametrizedBinaryFunctionFromFormula("a-b", "a", "b"));
  ASSERT_NE(ab, nullptr);
  EXPECT_EQ(ab->GetFunction()->Evaluate(1, 2), -1);
  // Build knows no parameters, so names other than its two variables make the formula invalid,
  // where the parametrized call would accept them.
  CBinaryFunctionFormulaBuilder builder("a", "b");
  EXPECT_EQ(builder.Build("x-y"), nullptr);
  CBinaryFunctionFormulaBuilder same("v", "v");
  std::unique_ptr<IBinaryFunction> first(same.Build("v"));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Evaluate(1, 2), 1) << "the first variable wins";
  // The builder is a temporary, gone at the end of this statement. The function it returns must
  // not depend on it.
  std::unique_ptr<IBinaryFunction> negated(CBinaryFunctionFormulaBuilder().Build("-(x*y)"));
  EXPECT_EQ(negated->Evaluate(2, 3), -6);
}

TEST(FormulaBuilders, NumericParameters) {
  std::unique_ptr<TIParametrizedFunction<IFunction>> f(CreateParametrizedFunctionFromFormula("a*x+a"));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->GetFunction()->Evaluate(3), 0) << "parameters start at 0";
  // One call reaches both places where a is used: 2*3 + 2 = 8.
  EXPECT_TRUE(f->SetParameterValue("a", 2));
  EXPECT_EQ(f->GetFunction()->Evaluate(3), 8);
  // An unknown or null name is refused with false and leaves the formula as it is.
  EXPECT_FALSE(f->SetParameterValue("b", 1));
  EXPECT_FALSE(f->SetParameterValue(nullptr, 1));
  EXPECT_FALSE(f->SetParameterValue("A", 1)) << "names are case-sensitive";
  EXPECT_EQ(Names(f->CreateParameterNamesIterator()), std::set<std::string>{"a"});
  EXPECT_TRUE(Names(f->CreateFunctionParameterNamesIterator()).empty());

  std::unique_ptr<TIParametrizedFunction<IConstant>> c(CreateParametrizedConstantFromFormula("x"));
  ASSERT_NE(c, nullptr) << "in a parametrized constant, x is a parameter";
  EXPECT_EQ(c->GetFunction()->GetValue(), 0);
  EXPECT_TRUE(c->SetParameterValue("x", 4.5));
  EXPECT_EQ(c->GetFunction()->GetValue(), 4.5);
}

TEST(FormulaBuilders, FunctionParametersShareOneCopy) {
  std::unique_ptr<TIParametrizedFunction<IFunction>> f(CreateParametrizedFunctionFromFormula("g(x)+g(1)"));
  ASSERT_NE(f, nullptr);
  // With the identity g(5) + g(1) is 5 + 1 = 6, and with the square it is 25 + 1 = 26. The
  // constant 3 gives 6 again, as 3 + 3.
  EXPECT_EQ(f->GetFunction()->Evaluate(5), 6) << "unbound: the identity";
  EXPECT_EQ(Names(f->CreateFunctionParameterNamesIterator()), std::set<std::string>{"g"});
  CConstantFunction three(3);
  EXPECT_TRUE(f->SetFunctionParameter("g", &SharedFunction<FunctionsLibrary::Square>()));
  EXPECT_EQ(f->GetFunction()->Evaluate(5), 26);
  EXPECT_TRUE(f->SetFunctionParameter("g", &three));
  EXPECT_EQ(f->GetFunction()->Evaluate(5), 6) << "binding again replaces the copy in both";
  EXPECT_FALSE(f->SetFunctionParameter("h", &three));
  // g was called with one argument, so a function of two cannot be bound to it.
  EXPECT_FALSE(f->SetBinaryFunctionParameter("g", &SharedAverage()));

  std::unique_ptr<TIParametrizedFunction<IFunction>> exp(CreateParametrizedFunctionFromFormula("Exp(1)"));
  ASSERT_NE(exp, nullptr) << "an unknown call is a function parameter";
  EXPECT_EQ(Names(exp->CreateFunctionParameterNamesIterator()), std::set<std::string>{"Exp"});
  EXPECT_EQ(CreateFunctionFromFormula("Exp(1)"), nullptr);
  std::unique_ptr<IFunction> builtin(CreateFunctionFromFormula("exp(1)"));
  ASSERT_NE(builtin, nullptr);
  EXPECT_DOUBLE_EQ(builtin->Evaluate(0), std::exp(1.0));

  std::unique_ptr<TIParametrizedFunction<IFunction>> both(
      CreateParametrizedFunctionFromFormula("sin(x, 2) + min(x) + k"));
  ASSERT_NE(both, nullptr);
  EXPECT_EQ(Names(both->CreateBinaryFunctionParameterNamesIterator()), std::set<std::string>{"sin"});
  EXPECT_EQ(Names(both->CreateFunctionParameterNamesIterator()), std::set<std::string>{"min"});
  EXPECT_EQ(Names(both->CreateParameterNamesIterator()), std::set<std::string>{"k"});
  EXPECT_TRUE(both->SetBinaryFunctionParameter("sin", &SharedBinaryFunction<FunctionsLibrary::Product>()));
  // The product gives 3 * 2 = 6, the unbound min is the identity and gives 3, and k is still 0.
  EXPECT_EQ(both->GetFunction()->Evaluate(3), 9);
}

// A built tree is an ordinary function object: stored by type and read
// back through the registry, it gives the same values.
TEST(FormulaBuilders, BuiltTreesStoreAndCopy) {
  std::unique_ptr<IFunction> f(CreateFunctionFromFormula("floor(x*3)/2 - -x^2 + (x > 0.5) * min(x, 0.75)"));
  ASSERT_NE(f, nullptr);
  Serialization::CXmlDataObject doc("Root");
  ASSERT_TRUE(WriteTypedFunction(doc, "curve", f.get()));
  IFunction* slot = nullptr;
  // The reader puts a new function into the slot, and the unique_ptr below takes it over.
  ASSERT_TRUE(ReadTypedFunction(doc, "curve", slot));
  std::unique_ptr<IFunction> back(slot);
  std::unique_ptr<IFunction> copy(f->Clone());
  // The original goes before anything is evaluated, so a copy that still leaned on its nodes would
  // not go unnoticed by memory checks.
  f.reset();
  // A step of 1/8 is exact in binary, so the loop meets 1 exactly and checks 17 points. Equality
  // is exact as well: storing must not cost a single digit.
  for (double x = -1; x <= 1; x += 0.125) {
    EXPECT_EQ(back->Evaluate(x), copy->Evaluate(x)) << x;
  }
}

TEST(FormulaBuilders, BuildsRunOnSeveralThreads) {
  std::vector<std::thread> threads;
  // The vector gets its full size before the threads start. Each thread writes only its own
  // element and nothing moves, so no lock is needed.
  std::vector<double> results(8, 0);
  for (std::size_t t = 0; t < results.size(); ++t)
    threads.emplace_back([&results, t] {
      double sum = 0;
      for (int i = 0; i < 10; ++i) {
        std::unique_ptr<IFunction> f(CreateFunctionFromFormula("x*2 + sqrt(x) - min(x, 3)"));
        // At x = 4 a build gives 8 + 2 - 3 = 7, so ten give 70. A failed build adds 1e9, which
        // cannot be taken for a right sum.
        sum += f != nullptr ? f->Evaluate(4) : 1e9;
      }
      results[t] = sum;
    });
  // The results may be read only after every join.
  for (std::thread& t : threads)
    t.join();
  for (double r : results)
    EXPECT_EQ(r, 10 * 7.0);
}

} // namespace
