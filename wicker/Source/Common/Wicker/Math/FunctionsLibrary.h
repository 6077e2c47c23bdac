/*
 * Each law is a stateless struct pairing a class id with a static Evaluate, and a template turns
 * it into a polymorphic function object. TBinaryFunction does this here for two variables, and
 * TFunction, from the included header, for one. Laws that fit in one expression come from two
 * macros, undefined again after use; the rounding laws need branches and are written out. As a law
 * has no state, one shared instance can serve its users and storing it writes no content.
 */
#pragma once

// The scalar laws of one and two variables from which the framework's
// function objects are built (TFunction, TBinaryFunction), with the class id
// each object registers under. Logical results are 1.0 or 0.0; a value is
// true when it differs from 0.

#include <cmath>
#include <cstdint>

#include "Wicker/Math/TFunction.h"

namespace Wicker::Math::FunctionsLibrary {

namespace detail {
// Through a 64-bit integer; an x whose integer part does not fit (or NaN)
// comes back unchanged.
inline bool FitsInt64(double x) { return x > -9.2233720368547758e18 && x < 9.2233720368547758e18; }
// Never returns 0: both zeros give 1.0, and NaN gives -1.0 because its comparison fails.
inline double Sign(double x) { return x >= 0.0 ? 1.0 : -1.0; }
} // namespace detail

// Expression must be written in terms of x. A comma in it has to stand inside parentheses, as in
// the std::pow call, or the preprocessor splits the argument.
#define WICKER_LAW(Name, Id, Expression)                                                                              \
  struct Name {                                                                                                       \
    static constexpr const char* kClassId = Id;                                                                       \
    static double Evaluate(double x) { return Expression; }                                                           \
  };

// The Norm laws map 0 to 0 and 1 to 1, up to rounding, and come in inverse pairs: NormExp1 takes
// 0.5 to about 0.232 and NormLog1 takes that back. NormSymSquare bends both ways around 0.5, so
// 0.75 gives 0.625 and 0.25 gives 0.375; NormSymSquareRoot undoes it. FromdB turns 20 into 10 and
// TodB reverses that. Inputs outside a law's domain are mostly not caught: Log of a negative
// number is NaN. SquareRoot instead gives 0 for negative input and NaN.
WICKER_LAW(Abs, "{7D162F87-5903-4052-9DE6-1A40211A5812}", std::fabs(x))
WICKER_LAW(Cos, "{8D84EA0E-1D78-4169-96A2-A6C37A8ACD46}", std::cos(x))
WICKER_LAW(Cosh, "{83C7C189-D7BB-4b92-899F-892D82545E44}", std::cosh(x))
WICKER_LAW(Exp, "{40211AEA-B310-4254-BE94-B7E5B99CE707}", std::exp(x))
WICKER_LAW(FromdB, "{18C4A2D7-BD79-486a-B12E-B21F32FBBF0F}", std::pow(10.0, x * 0.05))
WICKER_LAW(Log, "{7367BBAB-A156-48b9-A512-4F1912C56839}", std::log(x))
WICKER_LAW(Negate, "{69196412-EAD8-45aa-B0F6-BD128B2E5E8E}", -x)
WICKER_LAW(NormExp, "{FB1F81BF-F8E7-40ba-8EBE-403988A2E994}", std::exp(x * 0.69314718055994531) - 1.0)
WICKER_LAW(NormExp1, "{8D0E0F88-5C79-4f48-AD24-1C6BE1A8904B}", (std::exp(std::log(11.0) * x) - 1.0) * 0.1)
WICKER_LAW(NormExp2, "{47C095AC-4502-4b60-97D3-B3D3F3A7A87A}", (std::exp(std::log(101.0) * x) - 1.0) * 0.01)
WICKER_LAW(NormExp3, "{F9CA1474-22AE-400b-AFC8-D9A077738A81}", (std::exp(std::log(1001.0) * x) - 1.0) * 0.001)
WICKER_LAW(NormLog, "{94E073D9-BACD-49be-B08C-A70980F5E84E}", std::log(x + 1.0) * 1.4426950408889634)
WICKER_LAW(NormLog1, "{10DF14BD-357A-4458-905B-369AD2FD8B21}", std::log(x * 10.0 + 1.0) / std::log(11.0))
WICKER_LAW(NormLog2, "{716AB1B3-FEA8-4dec-B3EA-99B1CCDF852D}", std::log(x * 100.0 + 1.0) / std::log(101.0))
WICKER_LAW(NormLog3, "{7F4CF089-3DF2-40e4-83F3-736603B40160}", std::log(x * 1000.0 + 1.0) / std::log(1001.0))
WICKER_LAW(NormSymSquare, "{A5C847A7-CAE4-4950-AE75-F03245ACDAD9}",
           0.5 + 2.0 * detail::Sign(x - 0.5) * (x - 0.5) * (x - 0.5))
WICKER_LAW(NormSymSquareRoot, "{4C6119FA-911C-4C11-80D8-9BA9BBE844DA}",
           0.5 + detail::Sign((x - 0.5) * 0.5) * std::sqrt(detail::Sign((x - 0.5) * 0.5) * (x - 0.5) * 0.5))
// NaN counts as 0 (an unordered comparison with 0 is taken as equal).
WICKER_LAW(Not, "{F6D3F1CB-9FC7-414e-A0EF-A5D60928AC52}", (x == 0.0 || std::isnan(x)) ? 1.0 : 0.0)
WICKER_LAW(Sin, "{50F1B4E0-13CD-42b1-AD49-4D63F0CF2432}", std::sin(x))
WICKER_LAW(Sinh, "{07429AE8-D018-4df8-B2F3-C9534773818F}", std::sinh(x))
WICKER_LAW(Square, "{F31A0DDB-1670-420a-AA0B-4AED41271DBC}", x* x)
WICKER_LAW(SquareRoot, "{9BA5267D-D300-4315-8C25-BDF46423F139}", std::sqrt(x > 0.0 ? x : 0.0))
WICKER_LAW(SignedSquare, "{9753A270-3E4D-48B8-AA98-37483A960268}", detail::Sign(x) * x * x)
WICKER_LAW(SignedSquareRoot, "{44A1E876-9610-4AF3-8684-D90A779E2E7B}", detail::Sign(x) * std::sqrt(detail::Sign(x) * x))
WICKER_LAW(Tan, "{4E0F4888-B561-4e5a-9563-315B667D1E18}", std::tan(x))
WICKER_LAW(Tanh, "{37350F24-0D6A-43ac-BAF2-EC78838DA237}", std::tanh(x))
WICKER_LAW(TodB, "{9C5BC273-DBD2-4900-B2C7-BAA8A4284487}", 20.0 * std::log10(x))

#undef WICKER_LAW

struct Ceil {
  static constexpr const char* kClassId = "{BC7532AE-67AC-4498-9173-B49FBADBBCD8}";
  static double Evaluate(double x) {
    // Has to come before the cast, which is undefined for values that do not fit.
    if (!detail::FitsInt64(x))
      return x;
    const auto whole = static_cast<std::int64_t>(x);
    // Whole values come back as they are (-0.0 stays -0.0).
    if (static_cast<double>(whole) == x)
      return x;
    // The cast drops the fraction toward zero, which already rounds negatives up: -2.3 gives -2,
    // while 2.3 is cut to 2 and needs the added 1.
    return static_cast<double>(x > 0.0 ? whole + 1 : whole);
  }
};

struct Floor {
  static constexpr const char* kClassId = "{D40F8690-718C-4618-8C0F-0557C0DE4093}";
  static double Evaluate(double x) {
    if (!detail::FitsInt64(x))
      return x;
    const auto whole = static_cast<std::int64_t>(x);
    if (static_cast<double>(whole) == x)
      return x;
    // The mirror of Ceil: cutting 2.7 to 2 is already the floor, but -2.3 is cut to -2 and must go
    // one lower, to -3.
    return static_cast<double>(x < 0.0 ? whole - 1 : whole);
  }
};

/// Halves away from zero, through a 32-bit integer: beyond its range (or
/// NaN) the value comes back unchanged rather than overflowing.
struct Round {
  static constexpr const char* kClassId = "{D5FB4F0A-614D-422e-877F-87FB9894ADCB}";
  static double Evaluate(double x) {
    // Moves the value half a step away from zero so that truncation finishes the rounding: 2.5
    // becomes 3.0 and gives 3, -2.5 gives -3, and -0.4 becomes -0.9 and gives 0.
    const double shifted = x > 0.0 ? x + 0.5 : x - 0.5;
    // The limits lie one step outside the 32-bit range at the low end and just above it at the
    // high end, both excluded, because truncation brings anything between them back inside. NaN
    // fails the comparisons and so takes the early return.
    if (!(shifted > -2147483649.0 && shifted < 2147483648.0))
      return x;
    return static_cast<double>(static_cast<std::int32_t>(shifted));
  }
};

// Same scheme as the one-variable macro, with Expression written in x and y.
#define WICKER_BINARY_LAW(Name, Id, Expression)                                                                       \
  struct Name {                                                                                                       \
    static constexpr const char* kClassId = Id;                                                                       \
    static double Evaluate(double x, double y) { return Expression; }                                                 \
  };

// Max and Min return y whenever their comparison fails, so argument order matters with NaN: Max of
// NaN and 2 is 2, but Max of 2 and NaN is NaN. And and Or take NaN as true, since it differs from
// 0. Equality compares exactly, without a tolerance. Modulo keeps the sign of x, so -5 and 3 give
// -2, whereas Module is the length of the vector (x, y): 3 and 4 give 5.
WICKER_BINARY_LAW(And, "{CB069C1A-0CF5-46e2-B43F-E0DDDCDC739F}", (x != 0.0 && y != 0.0) ? 1.0 : 0.0)
WICKER_BINARY_LAW(Average, "{9038848C-7E52-4f6e-AE4A-ED90434DA85A}", (x + y) * 0.5)
WICKER_BINARY_LAW(Difference, "{B32E9916-D75D-4a9f-B240-C07B49A87E16}", x - y)
WICKER_BINARY_LAW(Distance, "{9704DD1D-629D-45ea-AB62-D54657D47EC9}", std::fabs(x - y))
WICKER_BINARY_LAW(Division, "{B5669294-5F80-4c67-B405-5D4B61363532}", x / y)
WICKER_BINARY_LAW(Equality, "{63B8D979-D152-438a-87B6-B48231AA2B6E}", x == y ? 1.0 : 0.0)
WICKER_BINARY_LAW(GreaterThan, "{7C4EE5B2-03D0-4d5c-A040-35E565535C0A}", x > y ? 1.0 : 0.0)
WICKER_BINARY_LAW(GreaterThanEqual, "{1840E00F-B2A7-46e7-B48B-79ECC2E61AEA}", x >= y ? 1.0 : 0.0)
WICKER_BINARY_LAW(LowerThan, "{A8DC6D2E-36B4-4c13-859A-A79594E40ABA}", x < y ? 1.0 : 0.0)
WICKER_BINARY_LAW(LowerThanEqual, "{AEE0F237-8EEC-43fc-B440-EFA3DC05AA2E}", x <= y ? 1.0 : 0.0)
WICKER_BINARY_LAW(Max, "{B48E24EF-CB0D-4bc6-B55E-370474A89CE7}", x > y ? x : y)
WICKER_BINARY_LAW(Min, "{95C6E20A-3D3C-4087-AE9E-33900A0BE55C}", x < y ? x : y)
WICKER_BINARY_LAW(Module, "{5300A115-1DD0-4694-B21A-6D6E1232AF8A}", std::sqrt(x * x + y * y))
WICKER_BINARY_LAW(Modulo, "{531FD5C1-F795-41af-8E20-BB3B4C1DAEA4}", std::fmod(x, y))
WICKER_BINARY_LAW(NotEqual, "{BA4B3571-18B4-41af-90BE-C43889CFB186}", x != y ? 1.0 : 0.0)
WICKER_BINARY_LAW(Or, "{31547569-62DE-4f2d-817B-E272ACD7E188}", (x != 0.0 || y != 0.0) ? 1.0 : 0.0)
WICKER_BINARY_LAW(Power, "{F9BD87B6-6B43-4678-BF35-84EB34DC47C2}", std::pow(x, y))
WICKER_BINARY_LAW(Product, "{6CD1764A-CCA1-4872-B522-E5D286388A08}", x* y)
WICKER_BINARY_LAW(Sum, "{A5E6BA89-DBC5-4659-BCAB-6CAD11C0FDB3}", x + y)

#undef WICKER_BINARY_LAW

struct X {
  static constexpr const char* kClassId = "{665E9CCB-3130-40d1-A010-CF45501EF826}";
  // The second argument is unnamed because it is ignored; the law passes the first one through.
  static double Evaluate(double x, double) { return x; }
};

struct Y {
  static constexpr const char* kClassId = "{5B8476AC-CC3B-4cd5-9F3B-3AB71CE7E2D0}";
  static double Evaluate(double, double y) { return y; }
};

} // namespace Wicker::Math::FunctionsLibrary

namespace Wicker::Math {

/// (x - min) / (max - min); with max equal to min, x - min (no division).
inline double Normalize(double x, double min, double max) {
  const double span = max - min;
  // Results are not clamped: over 0 to 10, 5 gives 0.5 and 15 gives 1.5. Reversed limits work too,
  // as 2 with min 10 and max 0 gives 0.8. Denormalize undoes this, up to rounding, unless the span
  // is 0.
  return span == 0.0 ? x - min : (x - min) / span;
}

/// min + p (max - min).
inline double Denormalize(double p, double min, double max) { return min + p * (max - min); }

/// A two-variable law as a function object.
template <class TLaw> class TBinaryFunction : public IBinaryFunction {
public:
  // Gives the id without needing an object; it is the same string that GetTypeId returns through
  // the interface.
  static const char* GetClassId() { return TLaw::kClassId; }
  double Evaluate(double x, double y) const override { return TLaw::Evaluate(x, y); }
  // Returns a new object that the caller must delete.
  IBinaryFunction* Clone() const override { return new TBinaryFunction(*this); }
  const char* GetTypeId() const override { return TLaw::kClassId; }
  // With no fields to write, this reports success so that an owner combining results does not see
  // a failure.
  bool Serialize(Serialization::IWriteDataStream*) const override { return true; }
  // Succeeds whatever the stream holds, even a null one, because it is never touched.
  bool DeSerialize(Serialization::IReadDataStream*) override { return true; }
  /// The shared instance (see TFunction::GetInstance).
  static const TBinaryFunction& GetInstance() {
    // A local static is built once, on the first call, even when threads race for it, and each law
    // has its own. The reference stays valid until program exit and must not be deleted.
    static const TBinaryFunction instance;
    return instance;
  }
};

/// The shared function object of a law: created on first use, owned by
/// nobody; Clone gives an owned copy.
template <class TLaw> const IFunction& SharedFunction() { return TFunction<TLaw>::GetInstance(); }
// Hands out the interface type, so SharedBinaryFunction<FunctionsLibrary::Sum>().Evaluate(2, 3)
// gives 5 through the virtual call.
template <class TLaw> const IBinaryFunction& SharedBinaryFunction() { return TBinaryFunction<TLaw>::GetInstance(); }

} // namespace Wicker::Math
