// The level's table. NRV_FFT_HAS_REAL marks a level that carries its own real
// transforms; the others leave those members null for the dispatch to fill.
namespace nrv::fft {

const LevelApi& NRV_FFT_CAT(levelApi, NRV_FFT_LEVEL)() {
  namespace L = NRV_FFT_NS;
  static constexpr LevelApi api = {
      NRV_FFT_LEVEL,
#ifdef NRV_FFT_HAS_REAL
      NRV_FFT_CPU(fftRealForward),
      NRV_FFT_CPU(fftRealInverse),
      NRV_FFT_CPU(fftRealGetSize),
      NRV_FFT_CPU(fftRealInit),
#else
      nullptr,
      nullptr,
      NRV_FFT_CPU(fftRealGetSize),
      NRV_FFT_CPU(fftRealInit),
#endif
      NRV_FFT_CPU(fftMulPackedSpectra),
      NRV_FFT_CPU(fftComplexMulAdd),
      L::zeroDoubles,
#if NRV_FFT_LEVEL >= 1
      L::copyBuffer,
#else
      nullptr,
#endif
      L::zeroBytesEntry,
      L::zeroBytesLargeEntry,
#if NRV_FFT_LEVEL >= 1
      L::copyBytesEntry,
      L::copyBytesLargeEntry,
#else
      nullptr,
      nullptr,
#endif
      L::scaleDoubles,
#if NRV_FFT_LEVEL >= 1
      L::gatherBlock,
      L::scatterBlock,
#if NRV_FFT_LEVEL <= 4 && NRV_FFT_LEVEL != 3
      L::gatherSplitBlock,
      L::scatterSplitBlock,
#else
      nullptr,
      nullptr,
#endif
      {L::bitRevSwapPairs32, L::bitRevSwapPairs64, L::bitRevSwapPairs128, L::bitRevCopyPairs32,
       L::bitRevCopyPairs64, L::bitRevSwapBlocks32, L::bitRevSwapBlocks64, L::bitRevSwapBlocks128,
       L::bitRevCopyBlocks32, L::bitRevCopyBlocks64, L::bitRevCopyBlocks128},
#if NRV_FFT_LEVEL != 3
      L::radix4PassForward,
      L::radix8PassForward,
      L::radix4PassInverse,
      L::radix8PassInverse,
#else
      nullptr,
      nullptr,
      nullptr,
      nullptr,
#endif
      L::kG,
#else
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      {},
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      1,
#endif
      L::zeroMemory,
#if NRV_FFT_LEVEL >= 5
      L::fourWideMulAdd,
      fftFillU32_cpu5_6,
      fftFillU16_cpu5_6,
      fftFillU8_cpu5_6,
#else
      nullptr,
      nullptr,
      nullptr,
      nullptr,
#endif
#ifdef NRV_FFT_HAS_REAL
      L::kRealFirstOrder,
      L::kRealLastOrder,
#else
      1,
      0,
#endif
#if NRV_FFT_LEVEL >= 5
      L::complexMidForward,
      L::complexMidInverse,
#else
      nullptr,
      nullptr,
#endif
#ifdef NRV_FFT_HAS_MID_ENTRIES
      NRV_FFT_CPU(fftRealForwardMid),
      NRV_FFT_CPU(fftRealInverseMid),
      L::kRealMidFirstOrder,
      L::kRealMidLastOrder,
#else
      nullptr,
      nullptr,
      1,
      0,
#endif
#ifdef NRV_FFT_HAS_KERNEL_BLOCKS
      L::kKernelsForward,
      L::kKernelsInverse,
#else
      nullptr,
      nullptr,
#endif
  };
  return api;
}

}  // namespace nrv::fft
