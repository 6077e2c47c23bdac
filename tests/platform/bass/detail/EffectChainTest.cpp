// DSP/effect chains: order, volume, the peaking band.
#include "../BassTestSupport.h"

#include "bass_fx.h"

#include <complex>
#include <string>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

using namespace bass_test;

class EffectChain : public ::testing::Test {
protected:
  void SetUp() override { initNoSound(); }
};

namespace {

// Points at the running test's local string. traceDsp dereferences it unchecked, so a test sets it
// before its first pull and clears it before the string goes out of scope.
std::string* gTrace = nullptr;

// `user` points at a single letter, not a terminated string. The letter is added on each call,
// even for a buffer too short to hold a sample.
void traceDsp(HDSP, DWORD, void* buffer, DWORD length, void* user) {
  *gTrace += *static_cast<const char*>(user);
  // Each DSP doubles then adds 1 to the first sample: the order shows in the value too.
  if (length >= 4) {
    float* f = static_cast<float*>(buffer);
    f[0] = f[0] * 2.0f + 1.0f;
  }
}

void addOne16(HDSP, DWORD, void* buffer, DWORD length, void*) {
  auto* s = static_cast<int16_t*>(buffer);
  // `length` is in bytes, two to a sample.
  for (DWORD i = 0; i < length / 2; ++i) s[i] = int16_t(s[i] + 1);
}

// Measured gain (dB) of a steady sine through a channel.
double measuredGainDb(HSTREAM s, double rate, double freq) {
  // The first half second is left out of the sums so that the filter's start-up transient doesn't
  // count.
  const uint32_t n = uint32_t(rate);  // 1 s; measure the last half
  auto in = frames(n, 1, [&](uint32_t f, uint32_t) {
    return float(0.25 * std::sin(2.0 * M_PI * freq * f / rate));
  });
  put(s, in);
  auto out = pull(s, n, 1);
  double pin = 0, pout = 0;
  for (uint32_t f = n / 2; f < n; ++f) {
    pin += double(in[f]) * in[f];
    pout += double(out[f]) * out[f];
  }
  // Both sums are powers, hence 10 * log10; doubling the amplitude gives a ratio of 4, about 6 dB.
  return 10.0 * std::log10(pout / pin);
}

// The peaking response (audio-EQ cookbook) with bandwidth in octaves, or Q when q > 0.
double analyticPeakDb(double rate, double f0, double gainDb, double octaves, double q, double f) {
  // A is the square root of the linear gain, hence 40 and not 20: at the centre num / den comes to
  // A * A. For 6 dB, A is about 1.413 and A * A about 1.995.
  const double A = std::pow(10.0, gainDb / 40.0), w0 = 2 * M_PI * f0 / rate;
  // A positive q wins and `octaves` is then ignored.
  const double alpha = q > 0 ? std::sin(w0) / (2 * q)
                             : std::sin(w0) * std::sinh(std::log(2.0) / 2 * octaves * w0 / std::sin(w0));
  // This is the one-sample delay (z to the power -1) at frequency f, so the polynomials below use
  // ascending powers of it.
  const std::complex<double> z = std::polar(1.0, -2 * M_PI * f / rate);
  const std::complex<double> num = (1.0 + alpha * A) - 2 * std::cos(w0) * z + (1.0 - alpha * A) * z * z;
  const std::complex<double> den = (1.0 + alpha / A) - 2 * std::cos(w0) * z + (1.0 - alpha / A) * z * z;
  return 20.0 * std::log10(std::abs(num / den));
}

}  // namespace

TEST_F(EffectChain, HigherPriorityFirst_InsertionOrderAmongEquals) {
  std::string trace;
  gTrace = &trace;
  HSTREAM s = makePush(44100, 1);
  // Each DSP gets the address of its own letter as user data, so the array has to stay alive as
  // long as the DSPs may run.
  static const char names[] = "ABCDE";
  BASS_ChannelSetDSP(s, traceDsp, (void*)&names[0], 0);     // A
  BASS_ChannelSetDSP(s, traceDsp, (void*)&names[1], -100);  // B
  BASS_ChannelSetDSP(s, traceDsp, (void*)&names[2], 0);     // C, after A
  BASS_ChannelSetDSP(s, traceDsp, (void*)&names[3], -1);    // D
  HDSP e = BASS_ChannelSetDSP(s, traceDsp, (void*)&names[4], 5);  // E first
  put(s, frames(1, 1, [](uint32_t, uint32_t) { return 0.0f; }));
  auto out = pull(s, 1, 1);
  // E has 5, A and C share 0 in the order they were added, then D at -1 and B at -100.
  EXPECT_EQ(trace, "EACDB");
  EXPECT_EQ(out[0], 31.0f);  // five times x*2+1 from 0
  trace.clear();
  ASSERT_TRUE(BASS_ChannelRemoveDSP(s, e));
  // The first removal ended the handle, so a second one must fail, not remove some other DSP.
  EXPECT_FALSE(BASS_ChannelRemoveDSP(s, e));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
  put(s, frames(1, 1, [](uint32_t, uint32_t) { return 0.0f; }));
  pull(s, 1, 1);
  EXPECT_EQ(trace, "ACDB");
  BASS_StreamFree(s);
  gTrace = nullptr;
}

#if defined(__SSE__)
// A pull runs its DSPs with every exception masked and FTZ/DAZ on, in the
// caller's rounding, whatever state the caller pulls in; afterwards the
// caller's control bits are back (flags the pull raised may stay).
TEST_F(EffectChain, DspsRunInThePullStateAndTheCallerGetsItsControlBack) {
  // Bits of the SSE control register: the exception masks, flush-to-zero with denormals-are-zero,
  // and the sticky exception flags, which the comparisons leave out.
  constexpr unsigned kMasks = 0x1f80, kFtzDaz = 0x8040, kFlags = 0x3f;
  struct Case {
    const char* label;
    unsigned csr;
  };
  // A cleared mask bit lets that exception trap, so the fourth case enters the pull with two traps
  // armed.
  const Case cases[] = {
      {"default", kMasks},
      {"already in the pull state", kMasks | kFtzDaz},
      {"rounding upward", kMasks | 0x4000},
      {"traps for invalid and zero divide", kMasks & ~0x0280u},
      {"flush to zero alone, toward zero", kMasks | 0x8000 | 0x6000},
  };
  // Static because the DSP below is a lambda turned into a plain function pointer, which can't
  // capture a local.
  static unsigned seen = 0;
  HSTREAM s = makePush(44100, 1);
  BASS_ChannelSetDSP(
      s, [](HDSP, DWORD, void*, DWORD, void*) { seen = _mm_getcsr(); }, nullptr, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    put(s, frames(64, 1, [](uint32_t f, uint32_t) { return 0.001f * float(f); }));
    float out[64];
    // Cleared for each case, so a DSP that didn't run can't pass on the previous case's value.
    seen = 0;
    _mm_setcsr(c.csr);
    const DWORD got = BASS_ChannelGetData(s, out, sizeof out | BASS_DATA_FLOAT);
    const unsigned after = _mm_getcsr();
    // Back to the default before the expectations, so that the test framework never runs with
    // traps armed or odd rounding.
    _mm_setcsr(kMasks);
    EXPECT_EQ(got, sizeof out);
    // Rounding upward, for instance: the caller's 0x5f80 is seen as 0xdfc0 inside the DSP, the
    // rounding bits kept, and is 0x5f80 again after the pull.
    EXPECT_EQ(seen & ~kFlags, (c.csr | kMasks | kFtzDaz) & ~kFlags);
    EXPECT_EQ(after & ~kFlags, c.csr & ~kFlags);
  }
  BASS_StreamFree(s);
}
#endif

TEST_F(EffectChain, VolumeAndDspShareOneChain) {
  // Volume at priority 0 set before a DSP at 0: volume first, then the DSP.
  std::string trace;
  // The letters aren't checked here, but traceDsp still needs a string to write to.
  gTrace = &trace;
  HSTREAM s = makePush(44100, 1);
  HFX vol = BASS_ChannelSetFX(s, BASS_FX_VOLUME, 0);
  static const char name = 'P';
  BASS_ChannelSetDSP(s, traceDsp, (void*)&name, 0);
  BASS_BFX_VOLUME v{0, 0.5f};
  // Set after the DSP was added: the volume's place in the chain comes from when the effect was
  // created, not from when its level is given.
  ASSERT_TRUE(BASS_FXSetParameters(vol, &v));
  put(s, frames(1, 1, [](uint32_t, uint32_t) { return 3.0f; }));
  EXPECT_EQ(pull(s, 1, 1)[0], 4.0f);  // (3 * 0.5) * 2 + 1, not (3 * 2 + 1) * 0.5
  BASS_StreamFree(s);
  gTrace = nullptr;
}

TEST_F(EffectChain, Volume_IsExactPerChannelAndGlobal) {
  // Channel 0 applies the level to both channels, while BASS_BFX_CHAN2 leaves the first at 1.0.
  struct Case { int lChannel; float level; float expect0, expect1; };
  const Case cases[] = {
      {0, 0.3f, 0.3f, 0.3f},
      {BASS_BFX_CHAN2, 0.7f, 1.0f, 0.7f},
      {0, 0.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lChannel);
    HSTREAM s = makePush(44100, 2);
    HFX vol = BASS_ChannelSetFX(s, BASS_FX_VOLUME, 0);
    BASS_BFX_VOLUME v{c.lChannel, c.level};
    ASSERT_TRUE(BASS_FXSetParameters(vol, &v));
    // The level starts at -1, which no case uses, so a match shows that the call filled it in.
    BASS_BFX_VOLUME back{c.lChannel, -1};
    ASSERT_TRUE(BASS_FXGetParameters(vol, &back));
    EXPECT_EQ(back.fVolume, c.level);
    auto in = frames(100, 2, ramp);
    put(s, in);
    auto out = pull(s, 100, 2);
    ASSERT_EQ(out.size(), in.size());
    for (std::size_t i = 0; i < in.size(); i += 2) {
      // Compared without tolerance: the volume has to be a single float multiplication per sample,
      // and a factor of 1.0 has to leave the sample as it was.
      EXPECT_EQ(out[i], in[i] * c.expect0);
      EXPECT_EQ(out[i + 1], in[i + 1] * c.expect1);
    }
    BASS_StreamFree(s);
  }
}

TEST_F(EffectChain, SixteenBitChannelGivesDspsSixteenBitSamples) {
  // The flags given here omit BASS_STREAM_FLOAT, so the data put, the DSP's buffer and the data
  // pulled are all int16_t.
  HSTREAM s = makePush(44100, 1, BASS_STREAM_DECODE);
  BASS_ChannelSetDSP(s, addOne16, nullptr, 0);
  const int16_t in[] = {100, -200, 32000};
  BASS_StreamPutData(s, in, sizeof in);
  int16_t out[3] = {};
  ASSERT_EQ(BASS_ChannelGetData(s, out, sizeof out), sizeof out);
  EXPECT_EQ(out[0], 101);
  EXPECT_EQ(out[1], -199);
  EXPECT_EQ(out[2], 32001);
  BASS_StreamFree(s);
}

TEST_F(EffectChain, PeakBand_GainAtCentreAndOneOctaveAway) {
  struct Case { double rate, centre, gain, octaves, q; };
  // The last row has a bandwidth of 0 and a Q of 1.4, so it is the one that tests the width given
  // as Q.
  const Case cases[] = {
      {44100, 1000, 6, 2.0, 0}, {44100, 125, -9, 2.5, 0}, {48000, 4000, 12, 1.0, 0},
      {48000, 250, 3, 2.0, 0},  {44100, 2000, -6, 0.0, 1.4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.centre);
    for (double f : {c.centre, c.centre * 2, c.centre / 2}) {
      // A new stream and filter for each frequency, so no ringing from the previous sine gets into
      // the measurement.
      HSTREAM s = makePush(DWORD(c.rate), 1);
      HFX eq = BASS_ChannelSetFX(s, BASS_FX_BFX_PEAKEQ, -1);
      BASS_BFX_PEAKEQ p{0, float(c.octaves), float(c.q), float(c.centre), float(c.gain), BASS_BFX_CHANALL};
      ASSERT_TRUE(BASS_FXSetParameters(eq, &p));
      const double measured = measuredGainDb(s, c.rate, f);
      // The exact comparison is sound because f is a copy of c.centre in that round.
      if (f == c.centre) {
        EXPECT_NEAR(measured, c.gain, 0.1);
      }
      EXPECT_NEAR(measured, analyticPeakDb(c.rate, c.centre, c.gain, c.octaves, c.q, f), 0.2) << f;
      BASS_StreamFree(s);
    }
  }
}

TEST_F(EffectChain, PeakBand_SettingCreatesReadingMissingLeavesRecord) {
  HSTREAM s = makePush(44100, 2);
  HFX eq = BASS_ChannelSetFX(s, BASS_FX_BFX_PEAKEQ, -1);
  // Band 3 doesn't exist yet. The other fields hold arbitrary values, so any write by the failing
  // read would show in the memcmp.
  BASS_BFX_PEAKEQ r{3, 2.5f, 0.0f, 77.0f, 1.5f, -1};
  const BASS_BFX_PEAKEQ before = r;
  EXPECT_FALSE(BASS_FXGetParameters(eq, &r));
  EXPECT_EQ(std::memcmp(&r, &before, sizeof r), 0);
  BASS_BFX_PEAKEQ set{3, 1.5f, 0.0f, 500.0f, -4.0f, BASS_BFX_CHAN1};
  ASSERT_TRUE(BASS_FXSetParameters(eq, &set));
  // The band number already in `r` selects which band is read; the other fields are overwritten.
  ASSERT_TRUE(BASS_FXGetParameters(eq, &r));
  EXPECT_EQ(r.fCenter, 500.0f);
  EXPECT_EQ(r.fGain, -4.0f);
  EXPECT_EQ(r.fBandwidth, 1.5f);
  EXPECT_EQ(r.lChannel, BASS_BFX_CHAN1);
  // Band number 64 is refused, the other fields being ordinary values.
  BASS_BFX_PEAKEQ bad{64, 1, 0, 500, 1, -1};
  EXPECT_FALSE(BASS_FXSetParameters(eq, &bad));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ILLPARAM);
  // Only channel 1 (index 0) is filtered.
  put(s, frames(500, 2, [](uint32_t f, uint32_t) { return float(std::sin(f * 0.07)); }));
  auto out = pull(s, 500, 2);
  // One differing sample is enough for channel 0, since some match anyway (the first is sin(0) = 0
  // with or without the filter). In channel 1 every sample must be bit for bit the input.
  bool changed0 = false, same1 = true;
  for (uint32_t f = 0; f < 500; ++f) {
    changed0 |= out[f * 2] != float(std::sin(f * 0.07));
    same1 &= out[f * 2 + 1] == float(std::sin(f * 0.07));
  }
  EXPECT_TRUE(changed0);
  EXPECT_TRUE(same1);
  // An unknown effect type gives handle 0 and adds nothing to the channel.
  EXPECT_EQ(BASS_ChannelSetFX(s, 0x10099, 0), 0u);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ILLTYPE);
  BASS_StreamFree(s);
  EXPECT_FALSE(BASS_FXSetParameters(eq, &set));  // went with its channel
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
}

TEST_F(EffectChain, PeakBand_GainOutsideItsRangeIsRefusedAndKeepsTheBand) {
  HSTREAM s = makePush(44100, 1);
  HFX eq = BASS_ChannelSetFX(s, BASS_FX_BFX_PEAKEQ, -1);
  // Both limits, -15 and 15, are themselves accepted; 15.01 is already refused, not clamped to 15.
  struct Case {
    float gain;
    bool accepted;
  } cases[] = {{-15.0f, true}, {15.0f, true}, {0.0f, true}, {15.01f, false}, {-15.5f, false},
               {400.0f, false}, {-1e30f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gain);
    BASS_BFX_PEAKEQ set{2, 1.0f, 0.0f, 1000.0f, 6.0f, BASS_BFX_CHANALL};
    // Puts the band back to 6 dB in each round, so after a refusal the value read back must be 6,
    // whatever the previous case left.
    ASSERT_TRUE(BASS_FXSetParameters(eq, &set));
    set.fGain = c.gain;
    EXPECT_EQ(BASS_FXSetParameters(eq, &set), c.accepted ? TRUE : FALSE);
    if (!c.accepted) { EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ILLPARAM); }
    BASS_BFX_PEAKEQ got{2, 0, 0, 0, 0, 0};
    ASSERT_TRUE(BASS_FXGetParameters(eq, &got));
    EXPECT_EQ(got.fGain, c.accepted ? c.gain : 6.0f);
    // Whatever was asked, the output stays finite.
    put(s, frames(2000, 1, [](uint32_t f, uint32_t) { return float(std::sin(f * 0.14)); }));
    // The stream and its filter live on through all the cases, so a sample that went non-finite
    // inside the filter could also spoil later rounds.
    for (float v : pull(s, 2000, 1)) ASSERT_TRUE(std::isfinite(v));
  }
  BASS_StreamFree(s);
}
