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
  };
  return api;
}

}  // namespace nrv::fft
