#pragma once
// The table one processor level fills: its entry implementations and the
// internal routines tests reach per level. A null member is a routine the
// level does not carry (yet); the dispatch then falls back to a lower level.
#include <cstdint>

#include "FftRealSpec.h"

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
using GatherFn = void (*)(const double*, double*, int32_t, int32_t, int32_t);
using ScatterFn = void (*)(double*, const double*, int32_t, int32_t, int32_t, int32_t);
using GatherSplitFn = void (*)(const double*, const double*, double*, int32_t, int32_t, int32_t);
using ScatterSplitFn = void (*)(double*, double*, const double*, int32_t, int32_t, int32_t);
using BitRevInPlaceFn = void (*)(void*, int64_t, const int32_t*);
using BitRevCopyFn = void (*)(const void*, void*, int64_t, const int32_t*);
using ZeroMemoryFn = int32_t (*)(void*, int32_t);
using FourWideMulAddFn = void (*)(const double*, const double*, double*, int32_t, int32_t, int32_t, int32_t);
using PassFn = void (*)(double*, int32_t, int32_t, const double*);
using FillU32Fn = void* (*)(uint32_t, void*, int32_t);
using FillU16Fn = void* (*)(uint16_t, void*, int32_t);
using FillU8Fn = void* (*)(uint8_t, void*, int32_t);
/// (source, destination, complex order, pass twiddles, bit-reversal table, work).
using ComplexMidFn = void (*)(const double*, double*, int32_t, const double*, const int32_t*, double*);

/// A straight-line codelet of the kernel table: (source, destination,
/// factor); the plain forms ignore the factor. Destination may equal source.
using CodeletFn = void (*)(const double*, double*, double);
/// A block of the kernel table (one level, one direction): four arrays of
/// kKernelOrders codelets each, orders 0 to 5, in this order: real plain,
/// real scaled, complex plain, complex scaled. The real codelets transform
/// 2^order doubles (packed spectrum), the complex ones 2^order complex values.
inline constexpr int32_t kKernelOrders = 6;
inline constexpr int32_t kKernelReal = 0;                    ///< first real array
inline constexpr int32_t kKernelComplex = 2 * kKernelOrders;  ///< first complex array
inline constexpr int32_t kKernelBlockSize = 4 * kKernelOrders;

/// The bit-reversal family of one level, by element width and kind.
struct BitRevFamily {
  BitRevInPlaceFn swapPairs32, swapPairs64, swapPairs128;
  BitRevCopyFn copyPairs32, copyPairs64;
  BitRevInPlaceFn swapBlocks32, swapBlocks64, swapBlocks128;
  BitRevCopyFn copyBlocks32, copyBlocks64, copyBlocks128;
};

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
  // Large-transform building blocks (levels 1 to 6; null at level 0).
  GatherFn gatherBlock;
  ScatterFn scatterBlock;
  GatherSplitFn gatherSplitBlock;    ///< levels 1, 2, 4 only
  ScatterSplitFn scatterSplitBlock;  ///< levels 1, 2, 4 only
  BitRevFamily bitRev;
  PassFn radix4Pass, radix8Pass, radix4PassInverse, radix8PassInverse;  ///< not level 3
  int32_t splitWidth;                ///< complex values per split group of the passes
  ZeroMemoryFn zeroMemory;           ///< the setup's zero fill with argument tests
  FourWideMulAddFn fourWideMulAdd;   ///< levels 5 and 6: (a, b, acc, count, da, db, dacc)
  // Value fills (FftValueFills.h): levels 5 and 6 share one implementation; null below.
  FillU32Fn fillU32;
  FillU16Fn fillU16;
  FillU8Fn fillU8;
  // The real orders the level's own transforms serve (first > last: none);
  // the dispatch takes the other orders, all four entries alike, from below.
  int32_t realFirstOrder;
  int32_t realLastOrder;
  // Medium-order complex kernels of levels 5 and 6 (null below): unscaled DFT
  // of 2^7 to 2^17 values with the record's tables; work 16 N bytes, 32-aligned.
  ComplexMidFn complexMidForward;
  ComplexMidFn complexMidInverse;
  // A second range of real orders with entries of their own (level 3: the
  // scalar mid orders beside its straight-line ones); null entries or
  // first > last: none. Getsize and init are the level's, as above.
  RealTransformFn realMidForward;
  RealTransformFn realMidInverse;
  int32_t realMidFirstOrder;
  int32_t realMidLastOrder;
  // The level's blocks of the kernel table (kKernelBlockSize codelets each),
  // forward and inverse; null where the level has none of its own yet.
  const CodeletFn* kernelsForward;
  const CodeletFn* kernelsInverse;
};

const LevelApi& levelApi0();
const LevelApi& levelApi1();
const LevelApi& levelApi2();
const LevelApi& levelApi3();
const LevelApi& levelApi4();
const LevelApi& levelApi5();
const LevelApi& levelApi6();

}  // namespace nrv::fft
