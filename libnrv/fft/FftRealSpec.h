#pragma once
// The setup record every real transform reads. Kernels address the header by
// byte offset, so the layout is fixed (checked below).
#include <cstddef>
#include <cstdint>

struct FftRealSpec {
  uint32_t identifier;      ///< 9 once fftRealInit completed, 0 otherwise
  int32_t order;
  int32_t forwardScaled;    ///< 1 when the forward transform multiplies by factor
  int32_t inverseScaled;    ///< 1 when the inverse transform multiplies by factor
  double factor;            ///< 1/n (flags 1, 2), 1/sqrt(n) (flag 4), 0 (flag 8)
  int32_t hint;             ///< stored, never read
  int32_t workBytes;        ///< scratch the transforms need, 0 when none
  int32_t madeAtLevel;      ///< 1 + the level whose fftRealInit built it (entry points), 0 unknown
  uint8_t reserved36[12];
  const int32_t* bitReverse;        ///< bit-reversal table of the complex stage
  const double* radixTwiddles;      ///< radix twiddles (outermost block stage)
  const double* quarterCircle;      ///< radix-2 pass table of the large range
  const void* reserved72;           ///< always null
  const double* forwardRecombine;
  const double* inverseRecombine;
  const double* innerRadix[3];      ///< inner twiddle triples of blocked depth 0..2
  const double* twist[3];           ///< twist tables of blocked depth 0..2
};

static_assert(sizeof(void*) == 8, "the record layout assumes 64-bit pointers");
static_assert(offsetof(FftRealSpec, factor) == 16);
static_assert(offsetof(FftRealSpec, workBytes) == 28);
static_assert(offsetof(FftRealSpec, bitReverse) == 48);
static_assert(offsetof(FftRealSpec, quarterCircle) == 64);
static_assert(offsetof(FftRealSpec, forwardRecombine) == 80);
static_assert(offsetof(FftRealSpec, innerRadix) == 96);
static_assert(offsetof(FftRealSpec, twist) == 120);
static_assert(sizeof(FftRealSpec) == 144);

/// Identifier of a record that fftRealInit completed.
inline constexpr uint32_t kFftRealSpecId = 9;
