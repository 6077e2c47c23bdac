// Level 0's codelets and its two blocks of the kernel table: the straight-line
// complex DFTs of 1 to 32 points, forward and inverse, plain and scaled, beside
// the shared real kernels of SmallReal.inl. The 16- and 32-point forward
// kernels are the 4 x M kernels of SmallComplex.inl, the 32-point inverse the
// scalar kernel of Scalar32.inl; the smaller ones are their building blocks.
// A scaled codelet multiplies every input value by the factor as it reads it
// (the 32-point inverse: its first-stage values), so factor 1 gives the plain
// bits. Every codelet reads its whole source before its first store.
namespace nrv::fft::NRV_FFT_NS {

/// Loads N complex values, times s when scaled.
template <int N, bool Scaled>
inline void loadScaled(const double* src, double s, CodeletComplex (&x)[N]) {
  unrolled<N>([&](auto jc) {
    x[jc] = loadC(src, jc, CodeletComplex{});
    if constexpr (Scaled) x[jc] = zscale(x[jc], s);
  });
}

/// One point: a raw copy, so every bit pattern passes.
inline void cplxCopy1(const double* src, double* dst, double) { std::memmove(dst, src, 2 * sizeof(double)); }
inline void cplxCopy1Scaled(const double* src, double* dst, double s) {
  CodeletComplex z[1];
  loadScaled<1, true>(src, s, z);
  storeZ(z, dst);
}

/// Two points, their own unnormalised inverse: [z0 + z1, z0 - z1].
template <bool Scaled>
[[gnu::flatten]] inline void cplx2(const double* src, double* dst, double s) {
  CodeletComplex x[2];
  loadScaled<2, Scaled>(src, s, x);
  const CodeletComplex y[2] = {zadd(x[0], x[1]), zsub(x[0], x[1])};
  storeZ(y, dst);
}

/// Forward DFT of 4 points: the radix-4 butterfly.
template <bool Scaled>
[[gnu::flatten]] inline void cplxFwd4(const double* src, double* dst, double s) {
  CodeletComplex x[4], y[4];
  loadScaled<4, Scaled>(src, s, x);
  r4Small<false>(x[0], x[1], x[2], x[3], 1.0, y);
  storeZ(y, dst);
}

/// Forward DFT of 8 points: the eight-point block of the 32-point kernel.
template <bool Scaled>
[[gnu::flatten]] inline void cplxFwd8(const double* src, double* dst, double s) {
  CodeletComplex x[8], y[8];
  loadScaled<8, Scaled>(src, s, x);
  dft8Plain(x, y);
  storeZ(y, dst);
}

/// Forward DFTs of 16 and 32 points.
template <bool Scaled>
inline void cplxFwd16(const double* src, double* dst, double s) { cplxSmallFwd<4, Scaled>(src, dst, s); }
template <bool Scaled>
inline void cplxFwd32(const double* src, double* dst, double s) { cplxSmallFwd<8, Scaled>(src, dst, s); }

/// Inverse DFT of 4 points: the 4-point inverse butterfly.
template <bool Scaled>
[[gnu::flatten]] inline void cplxInv4(const double* src, double* dst, double s) {
  CodeletComplex x[4], y[4];
  loadScaled<4, Scaled>(src, s, x);
  b4InvScalar(x[0], x[1], x[2], x[3], &y[0], &y[1], &y[2], &y[3]);
  storeZ(y, dst);
}

/// Inverse DFT of 8 points: the scalar 8-point block.
template <bool Scaled>
[[gnu::flatten]] inline void cplxInv8(const double* src, double* dst, double s) {
  CodeletComplex x[8], y[8];
  loadScaled<8, Scaled>(src, s, x);
  b8InvScalar(x, y);
  storeZ(y, dst);
}

/// Inverse DFT of 16 points: the radix-2 step of the 32-point kernel's even
/// half, then its two 8-point blocks.
template <bool Scaled>
[[gnu::flatten]] inline void cplxInv16(const double* src, double* dst, double s) {
  CodeletComplex x[16], y[16];
  loadScaled<16, Scaled>(src, s, x);
  inverse16Scalar<1>(x, y);
  storeZ(y, dst);
}

template <bool Scaled>
inline void cplxInv32(const double* src, double* dst, double s) { cplxInv32Scalar<Scaled>(src, dst, s); }

/// The level's forward and inverse blocks of the kernel table, in its layout:
/// real plain, real scaled, complex plain, complex scaled, orders 0 to 5 each.
/// Orders 0 and 1 are their own inverses and serve both blocks.
inline constexpr CodeletFn kKernelsForward[kKernelBlockSize] = {
    realSmall1,           realSmall2,           realSmallFwd4<false>, realSmallFwd8<false>,
    realSmallFwd16<false>, realSmallFwd32<false>,
    realSmall1Scaled,     realSmall2Scaled,     realSmallFwd4<true>,  realSmallFwd8<true>,
    realSmallFwd16<true>, realSmallFwd32<true>,
    cplxCopy1,            cplx2<false>,         cplxFwd4<false>,      cplxFwd8<false>,
    cplxFwd16<false>,     cplxFwd32<false>,
    cplxCopy1Scaled,      cplx2<true>,          cplxFwd4<true>,       cplxFwd8<true>,
    cplxFwd16<true>,      cplxFwd32<true>};
inline constexpr CodeletFn kKernelsInverse[kKernelBlockSize] = {
    realSmall1,           realSmall2,           realSmallInv4<false>, realSmallInv8<false>,
    realSmallInv16<false>, realSmallInv32<false>,
    realSmall1Scaled,     realSmall2Scaled,     realSmallInv4<true>,  realSmallInv8<true>,
    realSmallInv16<true>, realSmallInv32<true>,
    cplxCopy1,            cplx2<false>,         cplxInv4<false>,      cplxInv8<false>,
    cplxInv16<false>,     cplxInv32<false>,
    cplxCopy1Scaled,      cplx2<true>,          cplxInv4<true>,       cplxInv8<true>,
    cplxInv16<true>,      cplxInv32<true>};

/// The codelet of one array of a block (kKernelReal, kKernelComplex) and order.
inline CodeletFn codelet(const CodeletFn* block, int32_t array, bool scaled, int32_t order) {
  return block[array + (scaled ? kKernelOrders : 0) + order];
}

}  // namespace nrv::fft::NRV_FFT_NS
