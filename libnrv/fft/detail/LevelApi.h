#pragma once
// The table one processor level fills: its entry implementations and the
// internal routines tests reach per level. A null member is a routine the
// level does not carry (yet); the dispatch then falls back to a lower level.
#include <cstdint>

#include "../FftRealSpec.h"

namespace nrv::fft {

using RealTransformFn = int32_t (*)(const double*, double*, const FftRealSpec*, void*);
using RealGetSizeFn = int32_t (*)(int32_t, int32_t, int32_t, int32_t*, int32_t*, int32_t*);
using RealInitFn = int32_t (*)(FftRealSpec**, int32_t, int32_t, int32_t, void*, void*);
using MulPackedFn = int32_t (*)(const double*, const double*, double*, int32_t);
using MulAddFn = int32_t (*)(const double*, const double*, double*, int32_t);
using ZeroDoublesFn = int32_t (*)(double*, int32_t);
using CopyBufferFn = int32_t (*)(const void*, void*, int32_t);
using ZeroBytesFn = void (*)(void*, int32_t);
using CopyBytesFn = void (*)(const void*, void*, int32_t);
using ScaleDoublesFn = int32_t (*)(double, double*, int32_t);

struct LevelApi {
  int32_t level;
  RealTransformFn realForward;
  RealTransformFn realInverse;
  RealGetSizeFn realGetSize;
  RealInitFn realInit;
  MulPackedFn mulPackedSpectra;
  MulAddFn complexMulAdd;
  ZeroDoublesFn zeroDoubles;     ///< the level's zero fill with argument tests
  CopyBufferFn copyBuffer;       ///< null at level 0 (no member there)
  ZeroBytesFn zeroBytes;         ///< ordinary fill body
  ZeroBytesFn zeroBytesLarge;    ///< fill body for large ranges (streaming where the level has one)
  CopyBytesFn copyBytes;         ///< null at level 0
  CopyBytesFn copyBytesLarge;    ///< null at level 0
  ScaleDoublesFn scaleDoubles;   ///< scaling with argument tests
};

const LevelApi& levelApi0();
const LevelApi& levelApi1();
const LevelApi& levelApi2();
const LevelApi& levelApi3();
const LevelApi& levelApi4();
const LevelApi& levelApi5();
const LevelApi& levelApi6();

}  // namespace nrv::fft
