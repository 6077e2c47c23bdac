// The record build of one level: the header, the complex-stage tables of the
// level's mid or large range and the two recombination tables, laid out in
// the memory the level's size query reports.
namespace nrv::fft::NRV_FFT_NS {

#if NRV_FFT_LEVEL != 0
// Outer order from which the split recurses, by level.
inline constexpr int32_t kOuterLimit = kLevel == 1 ? 15 : kLevel == 3 ? 13 : (kLevel == 2 || kLevel == 4) ? 17 : 18;

inline double* setupBlockedLevel(FftRealSpec* spec, int32_t m, const SineSource& src, int32_t depth, double* place) {
  const int32_t b = splitOrder(m), e = m - b, o = columnBlockOrder(m);
  double* next;
  if (e < kOuterLimit) {
    spec->radixTwiddles = place;
    if (kLevel == 3) {
      next = buildRadix4Twiddles(e, src, place);
      spec->workBytes = 0;
    } else {
      next = buildStageTwiddles(e, src, place);
      spec->workBytes = static_cast<int32_t>(16 * (int64_t{1} << e));
    }
  } else {
    next = setupBlockedLevel(spec, e, src, depth + 1, place);
  }
  spec->twist[depth] = next;
  spec->workBytes = static_cast<int32_t>(maxI(spec->workBytes, 16 * (int64_t{1} << o)));
  return kLevel == 3 ? buildColumnTableLevel3(m, b, o, src, next) : buildColumnTableVector(m, b, o, src, next);
}

/// The large-range tables of levels 1 to 6 from record + 144.
inline double* setupLarge(FftRealSpec* spec, int32_t m, const SineSource& src) {
  auto* start = reinterpret_cast<int32_t*>(reinterpret_cast<unsigned char*>(spec) + sizeof(FftRealSpec));
  spec->bitReverse = start;
  int32_t* end;
  if (kLevel == 1) end = m <= 18 ? buildBitRevTable(m, start) : buildTwoLevelBitRevTable(m, 6, start);
  else if (kLevel == 2 || kLevel == 4) end = m == 17 ? buildBitRevTable(m, start) : buildTwoLevelBitRevTable(m, 5, start);
  else if (kLevel == 3) end = m == 13 ? buildSwapPairTable(m, start) : buildTwoLevelBitRevTable(m, 5, start);
  else end = buildTwoLevelBitRevTable(m, 5, start);
  auto* place = reinterpret_cast<double*>(end);
  double* result;
  if (kLevel == 3 && splitOrder(m) == 0) {
    spec->radixTwiddles = place;
    double* quarter = buildRadix4Twiddles(12, src, place);
    spec->quarterCircle = quarter;
    spec->workBytes = 0;
    result = buildQuarterCircle(m, src, quarter);
  } else {
    result = alignUp64(setupBlockedLevel(spec, m, src, 0, place));
  }
  if (kLevel == 1 && m >= 19) spec->workBytes = static_cast<int32_t>(maxI(spec->workBytes, 131072));
  if ((kLevel == 3 && m >= 14) || (kLevel != 1 && kLevel != 3 && m >= 18))
    spec->workBytes = static_cast<int32_t>(maxI(spec->workBytes, 32768));
  return result;
}
#endif

/// Bit-reversal and radix twiddle tables of the mid range from record + 144.
inline double* setupMid(FftRealSpec* spec, int32_t m, const SineSource& src) {
  auto* bitrev = reinterpret_cast<int32_t*>(reinterpret_cast<unsigned char*>(spec) + sizeof(FftRealSpec));
  spec->bitReverse = bitrev;
  if (kSplitWidth == 1) {  // levels 0 and 3: swap pairs and twiddle triples
    auto* twiddles = reinterpret_cast<double*>(buildSwapPairTable(m, bitrev));
    spec->radixTwiddles = twiddles;
    return buildRadix4Twiddles(m, src, twiddles);
  }
  auto* twiddles = reinterpret_cast<double*>(buildBitRevTable(m, bitrev));
  spec->radixTwiddles = twiddles;
  spec->workBytes = static_cast<int32_t>(16 * (int64_t{1} << m));
  return buildStageTwiddles(m, src, twiddles);
}

}  // namespace nrv::fft::NRV_FFT_NS

extern "C" int32_t NRV_FFT_CPU(fftRealInit)(FftRealSpec** out, int32_t order, int32_t flag, int32_t hint,
                                             void* specMemory, void* initBuffer) {
  using namespace nrv::fft::NRV_FFT_NS;
  if (!out) return kFftNullPointer;
  if (order < 0 || order > kSize.highestOrder) return kFftBadOrder;
  if (!specMemory) return kFftNullPointer;
  auto* spec = reinterpret_cast<FftRealSpec*>(alignUp64(static_cast<unsigned char*>(specMemory)));
  zeroMemory(spec, sizeof(FftRealSpec));
  spec->order = order;
  spec->hint = hint;
  if (!validFlag(flag)) return kFftBadFlag;  // identifier stays 0
  const double n = static_cast<double>(int64_t{1} << order);
  spec->forwardScaled = (flag == 1 || flag == 4) ? 1 : 0;
  spec->inverseScaled = (flag == 2 || flag == 4) ? 1 : 0;
  spec->factor = flag == 8 ? 0.0 : flag == 4 ? 1.0 / std::sqrt(n) : 1.0 / n;
  // The identifier is written last, once every table is in place, so a record
  // whose build failed can never be used.
  if (order <= kSize.smallMaxOrder) {
    spec->identifier = kFftRealSpecId;
    *out = spec;
    return kFftOk;
  }
  SineSource src{builtinSine(), 10};
  if (order > 10) {
    if (!initBuffer) return kFftNullPointer;
    double* sine = alignUp64(static_cast<double*>(initBuffer));
    buildSineTable(order, sine);
    src = {sine, order};
  }
  const int32_t m = order - 1;
  double* place;
  if (order < kSize.complexFrom) {
    place = alignUp64(reinterpret_cast<double*>(reinterpret_cast<unsigned char*>(spec) + sizeof(FftRealSpec)));
  } else if (m < kSize.largeFromM) {
    place = setupMid(spec, m, src);
  } else {
    place = setupLarge(spec, m, src);
  }
  spec->forwardRecombine = place;
  double* inverse = buildRecombTable(true, order, src, place);
  spec->inverseRecombine = inverse;
  buildRecombTable(false, order, src, inverse);
  spec->identifier = kFftRealSpecId;
  *out = spec;
  return kFftOk;
}
