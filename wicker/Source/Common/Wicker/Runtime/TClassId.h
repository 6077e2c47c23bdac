#pragma once

namespace Wicker::Runtime {

/// The class id text of a registrable class: its static GetClassId(), or the
/// one id of a plain type (which serves as class and interface id alike).
template <class C> struct TClassId {
  static const char* Get() { return C::GetClassId(); }
};
template <> struct TClassId<char> {
  static const char* Get() { return "{48317915-FFB3-43b3-BE98-21A9441D79C3}"; }
};
template <> struct TClassId<float> {
  static const char* Get() { return "{D7393EC0-18C1-4733-B0B0-26C5E5CBFBE9}"; }
};
template <> struct TClassId<double> {
  static const char* Get() { return "{78341601-E4A6-4c98-88F4-79B2619C9AE1}"; }
};

} // namespace Wicker::Runtime
