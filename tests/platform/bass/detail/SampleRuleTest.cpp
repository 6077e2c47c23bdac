// The one sample rule, as a table, and the places that use it: the graph's
// 16-bit edge, the device families' packers and the encoders' converter give
// the same integers for the same floats.
#include "detail/Channel.h"
#include "detail/SampleRule.h"
#include "enc/SampleConvert.h"
#include "linux/SampleConvert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using platform::bass::detail::floatToIntSample;
using platform::bass::detail::intSampleToFloat;

namespace {

TEST(SampleRule, RoundsClipsAndSilencesNaN) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float in;
    int32_t i16, i24, i32;
  } cases[] = {
      {0.0f, 0, 0, 0},
      {1.0f, 32767, 8388607, 2147483647},     // +1.0 gives the largest code
      {-1.0f, -32768, -8388608, -2147483647 - 1},
      {2.5f, 32767, 8388607, 2147483647},     // past full scale: clipped
      {-7.0f, -32768, -8388608, -2147483647 - 1},
      {inf, 32767, 8388607, 2147483647},
      {-inf, -32768, -8388608, -2147483647 - 1},
      {nan, 0, 0, 0},                         // NaN is silence
      {0.5f / 32768.0f, 0, 128, 32768},       // half a 16-bit step: ties to even
      {1.5f / 32768.0f, 2, 384, 98304},
      {-0.5f / 32768.0f, 0, -128, -32768},
      {0.25f, 8192, 2097152, 536870912},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(floatToIntSample(c.in, 16), c.i16);
    EXPECT_EQ(floatToIntSample(c.in, 24), c.i24);
    EXPECT_EQ(floatToIntSample(c.in, 32), c.i32);
    // Every user agrees with the rule.
    int16_t g16 = 1;
    platform::bass::detail::floatToInt16(&c.in, &g16, 1);
    EXPECT_EQ(g16, c.i16);
    for (unsigned bits : {16u, 24u, 32u}) EXPECT_EQ(platform::bass::enc::floatToInt(c.in, bits), floatToIntSample(c.in, bits));
    unsigned char raw[4] = {};
    platform::bass::linux_audio::fromFloat(&c.in, raw, 1, platform::bass::linux_audio::SampleFormat::Int24);
    const int32_t packed = int32_t((raw[0] | raw[1] << 8 | uint32_t(raw[2]) << 16) << 8) >> 8;
    EXPECT_EQ(packed, c.i24);
  }
}

TEST(SampleRule, IntegersBackToFloatDivideByFullScale) {
  struct Case {
    int32_t in;
    unsigned bits;
    float out;
  } cases[] = {{-32768, 16, -1.0f}, {16384, 16, 0.5f}, {8388607, 24, float(8388607.0 / 8388608.0)},
               {-2147483647 - 1, 32, -1.0f}, {0, 32, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(intSampleToFloat(c.in, c.bits), c.out);
  }
  // Every 16-bit code survives the trip through float and back.
  for (int32_t v = -32768; v <= 32767; ++v) ASSERT_EQ(floatToIntSample(intSampleToFloat(v, 16), 16), v);
}

}  // namespace
