// The eight-lane vectors of the AVX2 level and mix passes, for sources
// compiled with the AVX2 level's flags only (lmx_add_level_object): the
// helpers sit in the per-level namespace, so no copy of them can be folded
// into baseline code.
#pragma once

#include <cstdint>
#include <cstring>

namespace platform::bass::detail::avx2 {
namespace {

typedef float Lanes8 __attribute__((vector_size(32)));
typedef int32_t Bits8 __attribute__((vector_size(32)));

inline Lanes8 load8(const float* p) {
  Lanes8 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void store8(float* p, Lanes8 v) { std::memcpy(p, &v, sizeof v); }
inline Lanes8 abs8(Lanes8 v) { return Lanes8(Bits8(v) & 0x7FFFFFFF); }
// As std::max(a, b): a NaN in b leaves a.
inline Lanes8 max8(Lanes8 a, Lanes8 b) { return a < b ? b : a; }

}  // namespace
}  // namespace platform::bass::detail::avx2
