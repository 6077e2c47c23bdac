// The value tables of the unary and binary libraries, each law reached by
// its class id through the registry (so the table also checks which law
// stands behind which id).

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "MathTestSupport.h"

namespace Wicker::Math {
namespace {

using Testing::Create;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct CUnaryCase {
  const char* name;
  const char* id;
  double x;
  double expected;
  double tolerance; // 0: bit for bit (sign of zero included)
};

const char* const kAbs = "{7D162F87-5903-4052-9DE6-1A40211A5812}";
const char* const kCeil = "{BC7532AE-67AC-4498-9173-B49FBADBBCD8}";
const char* const kFloor = "{D40F8690-718C-4618-8C0F-0557C0DE4093}";
const char* const kFromdB = "{18C4A2D7-BD79-486a-B12E-B21F32FBBF0F}";
const char* const kIdentity = "{83A9F6B1-2360-44f2-9EA2-C0A75A47A554}";
const char* const kLog = "{7367BBAB-A156-48b9-A512-4F1912C56839}";
const char* const kNegate = "{69196412-EAD8-45aa-B0F6-BD128B2E5E8E}";
const char* const kNormExp2 = "{47C095AC-4502-4b60-97D3-B3D3F3A7A87A}";
const char* const kNormExp = "{FB1F81BF-F8E7-40ba-8EBE-403988A2E994}";
const char* const kNormLog1 = "{10DF14BD-357A-4458-905B-369AD2FD8B21}";
const char* const kNormLog = "{94E073D9-BACD-49be-B08C-A70980F5E84E}";
const char* const kNormSymSquare = "{A5C847A7-CAE4-4950-AE75-F03245ACDAD9}";
const char* const kNormSymSquareRoot = "{4C6119FA-911C-4C11-80D8-9BA9BBE844DA}";
const char* const kNot = "{F6D3F1CB-9FC7-414e-A0EF-A5D60928AC52}";
const char* const kRound = "{D5FB4F0A-614D-422e-877F-87FB9894ADCB}";
const char* const kSignedSquare = "{9753A270-3E4D-48B8-AA98-37483A960268}";
const char* const kSignedSquareRoot = "{44A1E876-9610-4AF3-8684-D90A779E2E7B}";
const char* const kSquare = "{F31A0DDB-1670-420a-AA0B-4AED41271DBC}";
const char* const kSquareRoot = "{9BA5267D-D300-4315-8C25-BDF46423F139}";
const char* const kTodB = "{9C5BC273-DBD2-4900-B2C7-BAA8A4284487}";
const char* const kCos = "{8D84EA0E-1D78-4169-96A2-A6C37A8ACD46}";
const char* const kSin = "{50F1B4E0-13CD-42b1-AD49-4D63F0CF2432}";
const char* const kTanh = "{37350F24-0D6A-43ac-BAF2-EC78838DA237}";
const char* const kExp = "{40211AEA-B310-4254-BE94-B7E5B99CE707}";

const CUnaryCase kUnaryCases[] = {
    {"NormExp(0)", kNormExp, 0, 0, 1e-15},
    {"NormExp(1)", kNormExp, 1, 1, 1e-15},
    {"NormLog(1)", kNormLog, 1, 1, 1e-15},
    {"NormExp2(0.5)", kNormExp2, 0.5, (std::sqrt(101.0) - 1) / 100, 1e-15},
    {"NormSymSquare(0.25)", kNormSymSquare, 0.25, 0.375, 0},
    {"NormSymSquare(0.75)", kNormSymSquare, 0.75, 0.625, 0},
    {"NormSymSquareRoot(0.75)", kNormSymSquareRoot, 0.75, 0.5 + std::sqrt(0.125), 1e-15},
    {"FromdB(-6)", kFromdB, -6, 0.501187233627272, 1e-12},
    {"FromdB(20)", kFromdB, 20, 10, 1e-14},
    {"TodB(0.5)", kTodB, 0.5, -6.020599913279624, 1e-12},
    {"TodB(0)", kTodB, 0, -kInf, 0},
    {"TodB(-1)", kTodB, -1, kNaN, 0},
    {"Log(0)", kLog, 0, -kInf, 0},
    {"Log(-1)", kLog, -1, kNaN, 0},
    {"NormLog1(-0.1)", kNormLog1, -0.1, -kInf, 0},
    {"Round(-2.5)", kRound, -2.5, -3, 0},
    {"Round(2.4999)", kRound, 2.4999, 2, 0},
    {"Round(0)", kRound, 0, 0, 0},
    {"Round(0.5)", kRound, 0.5, 1, 0},
    {"Round(-0.5)", kRound, -0.5, -1, 0},
    {"Round(2.5)", kRound, 2.5, 3, 0},
    {"Round(0.49999999999999994)", kRound, 0.49999999999999994, 1, 0},
    {"Ceil(-0.5)", kCeil, -0.5, 0.0, 0},
    {"Ceil(2.0)", kCeil, 2.0, 2.0, 0},
    {"Ceil(2.1)", kCeil, 2.1, 3.0, 0},
    {"Ceil(-0.0)", kCeil, -0.0, -0.0, 0},
    {"Floor(-0.5)", kFloor, -0.5, -1.0, 0},
    {"Floor(1e300)", kFloor, 1e300, 1e300, 0},
    {"Floor(NaN)", kFloor, kNaN, kNaN, 0},
    {"Not(0)", kNot, 0, 1, 0},
    {"Not(-0)", kNot, -0.0, 1, 0},
    {"Not(0.001)", kNot, 0.001, 0, 0},
    {"Not(NaN)", kNot, kNaN, 1, 0},
    {"SquareRoot(-4)", kSquareRoot, -4, 0, 0},
    {"SquareRoot(NaN)", kSquareRoot, kNaN, 0, 0},
    {"SquareRoot(9)", kSquareRoot, 9, 3, 0},
    {"SignedSquareRoot(-4)", kSignedSquareRoot, -4, -2, 0},
    {"SignedSquare(-3)", kSignedSquare, -3, -9, 0},
    {"Square(-3)", kSquare, -3, 9, 0},
    {"Abs(-0)", kAbs, -0.0, 0.0, 0},
    {"Negate(0)", kNegate, 0.0, -0.0, 0},
    {"Identity(-7.25)", kIdentity, -7.25, -7.25, 0},
    {"Cos(0)", kCos, 0, 1, 0},
    {"Sin(pi/2)", kSin, 1.5707963267948966, 1, 0},
    {"Tanh(0)", kTanh, 0, 0, 0},
    {"Exp(1000)", kExp, 1000, kInf, 0},
};

bool SameDouble(double a, double b) {
  if (std::isnan(a) || std::isnan(b))
    return std::isnan(a) && std::isnan(b);
  return a == b && std::signbit(a) == std::signbit(b);
}

TEST(UnaryLibrary, ValueTable) {
  for (const CUnaryCase& c : kUnaryCases) {
    SCOPED_TRACE(c.name);
    auto f = Create<IFunction>(c.id);
    ASSERT_NE(f, nullptr);
    const double y = f->Evaluate(c.x);
    if (c.tolerance == 0)
      EXPECT_TRUE(SameDouble(y, c.expected)) << y << " vs " << c.expected;
    else
      EXPECT_NEAR(y, c.expected, c.tolerance);
  }
}

TEST(UnaryLibrary, NormalisedPairsInvertEachOtherOnTheUnitInterval) {
  const char* const pairs[][2] = {
      {kNormExp, kNormLog},
      {"{8D0E0F88-5C79-4f48-AD24-1C6BE1A8904B}", kNormLog1},
      {kNormExp2, "{716AB1B3-FEA8-4dec-B3EA-99B1CCDF852D}"},
      {"{F9CA1474-22AE-400b-AFC8-D9A077738A81}", "{7F4CF089-3DF2-40e4-83F3-736603B40160}"},
      {kNormSymSquare, kNormSymSquareRoot},
      {kSquare, kSquareRoot},
  };
  for (const auto& p : pairs) {
    SCOPED_TRACE(p[0]);
    auto law = Create<IFunction>(p[0]);
    auto inverse = Create<IFunction>(p[1]);
    ASSERT_NE(law, nullptr);
    ASSERT_NE(inverse, nullptr);
    for (int i = 0; i <= 16; ++i) {
      const double x = i / 16.0;
      EXPECT_NEAR(inverse->Evaluate(law->Evaluate(x)), x, 1e-12);
    }
  }
}

struct CBinaryCase {
  const char* name;
  const char* id;
  double x, y, expected;
};

const char* const kDivision = "{B5669294-5F80-4c67-B405-5D4B61363532}";
const char* const kModulo = "{531FD5C1-F795-41af-8E20-BB3B4C1DAEA4}";
const char* const kPower = "{F9BD87B6-6B43-4678-BF35-84EB34DC47C2}";
const char* const kMin = "{95C6E20A-3D3C-4087-AE9E-33900A0BE55C}";
const char* const kMax = "{B48E24EF-CB0D-4bc6-B55E-370474A89CE7}";
const char* const kAnd = "{CB069C1A-0CF5-46e2-B43F-E0DDDCDC739F}";
const char* const kOr = "{31547569-62DE-4f2d-817B-E272ACD7E188}";

const CBinaryCase kBinaryCases[] = {
    {"Sum", "{A5E6BA89-DBC5-4659-BCAB-6CAD11C0FDB3}", 2, 3, 5},
    {"Product", "{6CD1764A-CCA1-4872-B522-E5D286388A08}", 2, 3, 6},
    {"Difference", "{B32E9916-D75D-4a9f-B240-C07B49A87E16}", 2, 3, -1},
    {"Average", "{9038848C-7E52-4f6e-AE4A-ED90434DA85A}", 2, 3, 2.5},
    {"Division 1/0", kDivision, 1, 0, kInf},
    {"Division -1/0", kDivision, -1, 0, -kInf},
    {"Division 0/0", kDivision, 0, 0, kNaN},
    {"Modulo by 0", kModulo, 5, 0, kNaN},
    {"Modulo -7,3", kModulo, -7, 3, -1},
    {"Modulo 7,-3", kModulo, 7, -3, 1},
    {"Power -8,1/3", kPower, -8, 1.0 / 3.0, kNaN},
    {"Power 0,0", kPower, 0, 0, 1},
    {"Min 2,2", kMin, 2, 2, 2},
    {"Min -0,0", kMin, -0.0, 0.0, 0.0},
    {"Min 0,-0", kMin, 0.0, -0.0, -0.0},
    {"Max 0,-0", kMax, 0.0, -0.0, -0.0},
    {"Max 1,3", kMax, 1, 3, 3},
    {"And 0.5,-3", kAnd, 0.5, -3, 1},
    {"And 1,0", kAnd, 1, 0, 0},
    {"Or 0,0", kOr, 0, 0, 0},
    {"Or 0,1e-300", kOr, 0, 1e-300, 1},
    {"Module 3,4", "{5300A115-1DD0-4694-B21A-6D6E1232AF8A}", 3, 4, 5},
    {"Distance 3,4", "{9704DD1D-629D-45ea-AB62-D54657D47EC9}", 3, 4, 1},
    {"X 5,7", "{665E9CCB-3130-40d1-A010-CF45501EF826}", 5, 7, 5},
    {"Y 5,7", "{5B8476AC-CC3B-4cd5-9F3B-3AB71CE7E2D0}", 5, 7, 7},
    {"Equality", "{63B8D979-D152-438a-87B6-B48231AA2B6E}", 2, 2, 1},
    {"NotEqual", "{BA4B3571-18B4-41af-90BE-C43889CFB186}", 2, 2, 0},
    {"GreaterThan", "{7C4EE5B2-03D0-4d5c-A040-35E565535C0A}", 3, 2, 1},
    {"GreaterThanEqual", "{1840E00F-B2A7-46e7-B48B-79ECC2E61AEA}", 2, 2, 1},
    {"LowerThan", "{A8DC6D2E-36B4-4c13-859A-A79594E40ABA}", 2, 2, 0},
    {"LowerThanEqual", "{AEE0F237-8EEC-43fc-B440-EFA3DC05AA2E}", 2, 2, 1},
};

TEST(BinaryLibrary, ValueTable) {
  for (const CBinaryCase& c : kBinaryCases) {
    SCOPED_TRACE(c.name);
    auto f = Create<IBinaryFunction>(c.id);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(SameDouble(f->Evaluate(c.x, c.y), c.expected)) << f->Evaluate(c.x, c.y);
  }
  EXPECT_EQ(Create<IBinaryFunction>("{95C6E20A-3D3C-4087-AE9E-33900A0BE55c}"), nullptr) << "case matters";
  EXPECT_EQ(Create<IFunction>(kMin), nullptr) << "registered for the binary interface only";
}

} // namespace
} // namespace Wicker::Math
