// Resampling of mixer sources to the mixer rate.
#include "../BassTestSupport.h"

using namespace bass_test;

namespace {

// THD+N of `x` against the best-fitting sine of frequency `freq` (dB). Any DC
// the resampler added counts as error, so none is fitted.
double thdPlusNoiseDb(const std::vector<float>& x, double rate, double freq) {
  // Sums for a least-squares fit of a*sin + b*cos. Fitting both terms leaves the phase free, so a
  // delay in the resampler is not counted as error.
  double ss = 0, sc = 0, cc = 0, xs = 0, xc = 0;
  const double dc = 0.0;
  const std::size_t n = x.size();
  for (std::size_t i = 0; i < n; ++i) {
    const double w = 2 * M_PI * freq * double(i) / rate;
    const double s = std::sin(w), c = std::cos(w), v = x[i] - dc;
    ss += s * s, sc += s * c, cc += c * c, xs += v * s, xc += v * c;
  }
  // Solves the 2x2 normal equations. Over many whole cycles ss and cc are near n/2 and sc near 0,
  // so det is near n*n/4; an empty `x` would give 0/0.
  const double det = ss * cc - sc * sc;
  const double a = (xs * cc - xc * sc) / det, b = (xc * ss - xs * sc) / det;
  double sig = 0, res = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double w = 2 * M_PI * freq * double(i) / rate;
    const double fit = a * std::sin(w) + b * std::cos(w);
    sig += fit * fit;
    const double e = (x[i] - dc) - fit;
    res += e * e;
  }
  // A ratio of powers, hence 10 and not 20: -90 dB means the residual holds 1e-9 of the fitted
  // sine's power.
  return 10.0 * std::log10(res / sig);
}

}  // namespace

class Resampler : public ::testing::Test {
protected:
  void SetUp() override { initNoSound(); }
};

TEST_F(Resampler, ToneKeepsItsFrequencyAndLevel_THDPlusNBelowMinus90dB) {
  struct Case { DWORD in, out; double freq; };
  const Case cases[] = {{44100, 48000, 1000}, {48000, 44100, 1000}, {22050, 48000, 997},
                        {96000, 44100, 5000}, {44100, 44101, 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in << "->" << c.out);
    HSTREAM mix = BASS_Mixer_StreamCreate(c.out, 1, BASS_SAMPLE_FLOAT | BASS_STREAM_DECODE);
    HSTREAM src = makePush(c.in, 1);
    const uint32_t n = c.in;  // 1 s
    put(src, frames(n, 1, [&](uint32_t f, uint32_t) {
      return float(0.5 * std::sin(2 * M_PI * c.freq * f / c.in));
    }));
    ASSERT_TRUE(BASS_Mixer_StreamAddChannel(mix, src, 0x12000));
    auto out = pull(mix, c.out, 1);
    // Must stop the test here, as the window below reaches 80% of c.out: at 48000 it is frames
    // 4800 to 38399, and more than 43200 are required.
    ASSERT_GT(out.size(), std::size_t(c.out) * 9 / 10);
    // Skip the filter's start and end.
    std::vector<float> mid(out.begin() + c.out / 10, out.begin() + c.out * 8 / 10);
    // Fitted at the output rate, so a tone shifted in pitch ends up in the residual.
    const double thd = thdPlusNoiseDb(mid, c.out, c.freq);
    EXPECT_LT(thd, -90.0);
    double peak = 0;
    for (float v : mid) peak = std::max(peak, double(std::fabs(v)));
    EXPECT_NEAR(peak, 0.5, 0.001);
    BASS_StreamFree(mix);
    BASS_StreamFree(src);
  }
}

TEST_F(Resampler, ConstantStaysExactlyConstant) {
  HSTREAM mix = BASS_Mixer_StreamCreate(48000, 2, BASS_SAMPLE_FLOAT | BASS_STREAM_DECODE);
  HSTREAM src = makePush(44100, 2);
  // Different values per channel, so swapped or mixed channels would fail.
  put(src, frames(44100, 2, [](uint32_t, uint32_t c) { return c ? -0.5f : 0.25f; }));
  BASS_Mixer_StreamAddChannel(mix, src, 0x12000);
  // 40000 output frames use about 40000 * 44100 / 48000 = 36750 source frames, fewer than the
  // 44100 queued, so the source's end is not reached.
  auto out = pull(mix, 40000, 2);
  ASSERT_EQ(out.size(), 80000u);
  for (std::size_t f = 100; f < 40000; f += 37) {
    EXPECT_NEAR(out[f * 2], 0.25f, 1e-6);
    EXPECT_NEAR(out[f * 2 + 1], -0.5f, 1e-6);
  }
  BASS_StreamFree(mix);
  BASS_StreamFree(src);
}
