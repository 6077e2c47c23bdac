/*
 * Checks the scalar math laws against tables of known results, then the response curves that are
 * selected by text or by code. The laws are called through plain function pointers, so one loop
 * can run a whole table, and SCOPED_TRACE names the row that fails. Inverse pairs are checked by
 * round trips instead of fixed values. The curve tests use integer codes, where 6 is the linear
 * curve that serves as the fallback.
 */
#include "Wicker/Math/FunctionsLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Wicker/DataModel/Objects/ResponseCurves.h"

namespace Wicker::Math {
namespace {

namespace Lib = FunctionsLibrary;

TEST(FunctionsLibrary, ExactValues) {
  struct Case {
    const char* name;
    double (*law)(double);
    double x, y;
  };
  // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. The 1e300 and 1e30 rows lie
  // beyond every built-in integer type, so rounding by way of an integer cast would fail them.
  // SquareRoot gives 0 for a negative input, while the signed variant keeps the sign: -4 becomes
  // -2.
  const Case cases[] = {
      {"Round 2.5", Lib::Round::Evaluate, 2.5, 3},      {"Round -2.5", Lib::Round::Evaluate, -2.5, -3},
      {"Round 0", Lib::Round::Evaluate, 0, 0},          {"Round 0.49", Lib::Round::Evaluate, 0.49, 0},
      {"Round 1e300", Lib::Round::Evaluate, 1e300, 1e300},
      {"Ceil -1.5", Lib::Ceil::Evaluate, -1.5, -1},     {"Floor -1.5", Lib::Floor::Evaluate, -1.5, -2},
      {"Ceil 3", Lib::Ceil::Evaluate, 3, 3},            {"Floor 2.5", Lib::Floor::Evaluate, 2.5, 2},
      {"Ceil 1e30", Lib::Ceil::Evaluate, 1e30, 1e30},
      {"SquareRoot -4", Lib::SquareRoot::Evaluate, -4, 0},
      {"SignedSquareRoot -4", Lib::SignedSquareRoot::Evaluate, -4, -2},
      {"SignedSquare -3", Lib::SignedSquare::Evaluate, -3, -9},
      {"NormSymSquare 0.25", Lib::NormSymSquare::Evaluate, 0.25, 0.375},
      {"NormSymSquareRoot 0.375", Lib::NormSymSquareRoot::Evaluate, 0.375, 0.25},
      {"NormLog 1", Lib::NormLog::Evaluate, 1, 1},      {"TodB 1", Lib::TodB::Evaluate, 1, 0},
      {"Not 0", Lib::Not::Evaluate, 0, 1},              {"Not 2", Lib::Not::Evaluate, 2, 0},
      {"Negate 0", Lib::Negate::Evaluate, 2, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This comparison allows a few units in the last place, and a NaN result fails it because NaN
    // equals nothing.
    EXPECT_DOUBLE_EQ(c.law(c.x), c.y);
  }
  // -20 dB is 10 to the power -20/20, which is 0.1. The next expected value is written to four
  // decimals, so its tolerance is half a unit of the last one.
  EXPECT_NEAR(Lib::FromdB::Evaluate(-20), 0.1, 1e-15);
  EXPECT_NEAR(Lib::NormExp2::Evaluate(0.5), 0.0905, 5e-5);
}

TEST(FunctionsLibrary, NormalisedLawsFixEndsAndInvertEachOther) {
  struct Pair {
    const char* name;
    double (*law)(double);
    double (*inverse)(double);
  };
  const Pair pairs[] = {
      {"Exp/Log", Lib::NormExp::Evaluate, Lib::NormLog::Evaluate},
      {"Exp1/Log1", Lib::NormExp1::Evaluate, Lib::NormLog1::Evaluate},
      {"Exp2/Log2", Lib::NormExp2::Evaluate, Lib::NormLog2::Evaluate},
      {"Exp3/Log3", Lib::NormExp3::Evaluate, Lib::NormLog3::Evaluate},
      {"SymSquare/SymSquareRoot", Lib::NormSymSquare::Evaluate, Lib::NormSymSquareRoot::Evaluate},
      {"Square/SquareRoot", Lib::Square::Evaluate, Lib::SquareRoot::Evaluate},
  };
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.name);
    EXPECT_NEAR(p.law(0.0), 0.0, 1e-15);
    EXPECT_NEAR(p.law(1.0), 1.0, 1e-15);
    // 0.125 is exact in binary, so the loop visits nine points and lands exactly on 1.0. A step
    // such as 0.1 would accumulate error and could miss the end.
    for (double x = 0.0; x <= 1.0; x += 0.125) {
      // The round trip is made in both orders, so each function of the pair also receives the
      // plain grid points as its input.
      EXPECT_NEAR(p.inverse(p.law(x)), x, 1e-12) << x;
      EXPECT_NEAR(p.law(p.inverse(x)), x, 1e-12) << x;
    }
  }
}

TEST(FunctionsLibrary, BinaryLaws) {
  struct Case {
    const char* name;
    double (*law)(double, double);
    double x, y, z;
  };
  // Modulo takes the sign of its first operand, so -7 and 3 give -1 and not 2. The logical laws
  // treat non-zero as true and return exactly 0 or 1: Or of 0 and -1 is 1. Module is the length of
  // the vector (3, 4), which is 5.
  const Case cases[] = {
      {"Sum", Lib::Sum::Evaluate, 2, 3, 5},          {"Difference", Lib::Difference::Evaluate, 2, 3, -1},
      {"Average", Lib::Average::Evaluate, 2, 3, 2.5}, {"Min", Lib::Min::Evaluate, 2, 3, 2},
      {"Max", Lib::Max::Evaluate, 2, 3, 3},          {"Power", Lib::Power::Evaluate, 2, 3, 8},
      {"Distance", Lib::Distance::Evaluate, 2, 5, 3}, {"Module", Lib::Module::Evaluate, 3, 4, 5},
      {"Modulo", Lib::Modulo::Evaluate, -7, 3, -1},  {"And", Lib::And::Evaluate, 2, 0, 0},
      {"Or", Lib::Or::Evaluate, 0, -1, 1},           {"LowerThan", Lib::LowerThan::Evaluate, 1, 2, 1},
      {"GreaterThanEqual", Lib::GreaterThanEqual::Evaluate, 1, 2, 0},
      {"X", Lib::X::Evaluate, 1, 2, 1},              {"Y", Lib::Y::Evaluate, 1, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.law(c.x, c.y), c.z);
  }
}

TEST(FunctionsLibrary, NormalizeAndDenormalize) {
  // A range of zero width is not divided by: the result is the plain offset from the minimum, so 7
  // in the range 5 to 5 gives 2.
  EXPECT_EQ(Normalize(5, 5, 5), 0);
  EXPECT_EQ(Normalize(7, 5, 5), 2);
  EXPECT_EQ(Normalize(2.5, 0, 10), 0.25);
  // Half way from 10 to 20 is 10 + 0.5 * 10.
  EXPECT_EQ(Denormalize(0.5, 10, 20), 15);
}

TEST(ResponseCurves, ParseNamesAndTypes) {
  using namespace DataModel::Objects;
  struct Case {
    const char* text;
    int curve;
    int type;
  };
  // Every text goes through both parsers. Matching is case-sensitive, so "Exp" falls back to curve
  // 6 and "Boolean" to type 2, as null and empty text do. A type name such as "integer" is no
  // curve name and also gives curve 6.
  const Case cases[] = {
      {nullptr, 6, 2}, {"", 6, 2},         {"exp", 7, 2},         {"Exp", 6, 2},          {"log", 5, 2},
      {"exp1", 10, 2}, {"log1", 2, 2},     {"exp2", 11, 2},       {"log2", 1, 2},         {"exp3", 12, 2},
      {"log3", 0, 2},  {"square", 8, 2},   {"square_root", 4, 2}, {"boolean", 6, 0},      {"Boolean", 6, 2},
      {"integer", 6, 1}, {"enumeration", 6, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text == nullptr ? "null" : c.text);
    EXPECT_EQ(ParseResponseCurve(c.text), c.curve);
    EXPECT_EQ(ParseParamType(c.text), c.type);
  }
}

TEST(ResponseCurves, CodesGiveLawsAndNames) {
  using namespace DataModel::Objects;
  // The position in this array is the curve code. If kResponseCurveCount grows, the array has to
  // grow with it, or the loop reads past its end.
  const char* const names[] = {"Log3", "Log2", "Log1", "Log0", "Square Root", "Log", "Linear",
                               "Exp",  "Square", "Exp0", "Exp1", "Exp2", "Exp3"};
  for (int code = 0; code < kResponseCurveCount; ++code) {
    SCOPED_TRACE(code);
    EXPECT_STREQ(GetResponseCurveDisplayName(code), names[code]);
    const SResponseCurveFunctions laws = GetResponseCurveFunctions(code);
    for (double x = 0.0; x <= 1.0; x += 0.25)
      EXPECT_NEAR(laws.inverse->Evaluate(laws.curve->Evaluate(x)), x, 1e-12);
  }
  // Out-of-range codes are treated differently by the two lookups: the name is null, while the
  // functions fall back to those of code 6. Comparing pointers shows that it is the very same
  // function object.
  EXPECT_EQ(GetResponseCurveDisplayName(13), nullptr);
  EXPECT_EQ(GetResponseCurveFunctions(99).curve, GetResponseCurveFunctions(6).curve);
  EXPECT_NEAR(GetResponseCurveFunctions(kResponseCurveExp2).curve->Evaluate(0.5), 0.0905, 5e-5);
  EXPECT_EQ(GetResponseCurveFunctions(kResponseCurveLog).curve->Evaluate(1.0), 1.0);
}

} // namespace
} // namespace Wicker::Math
