// The AVX2/FMA form of the biquad process loops: the same formulas with
// fused multiply-adds. Built alone with -mavx2 -mfma and entered only after
// the processor check.
#include "Audio/Vendrel/VendrelBiquad.h"

namespace nrv::detail::avx2 {
namespace {

#define BQ_MADD(a, b, c) __builtin_fma((a), (b), (c))
#include "Audio/Vendrel/BiquadLoops.inc"
#undef BQ_MADD

} // namespace

const BiquadLoops& biquadLoopsFma() { return makeBiquadLoops(); }

} // namespace nrv::detail::avx2
