// The WAV writer's headers, byte for byte, for every layout; RF64 through a
// data size past 4 GiB given to the header builder alone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "SampleConvert.h"
#include "WavHeader.h"

namespace platform::bass::enc {
namespace {

/// Little-endian builder for the expected bytes.
struct Bytes {
  std::vector<uint8_t> v;
  Bytes& s(const char* t) {
    v.insert(v.end(), t, t + std::strlen(t));
    return *this;
  }
  // Takes 32 bits so callers can pass channel counts and alignments uncast, but only the low 16
  // bits are kept, low byte first: 0xFFFE becomes FE FF.
  Bytes& u16(uint32_t x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
    return *this;
  }
  Bytes& u32(uint32_t x) { return u16(x & 0xFFFF).u16(x >> 16); }
  Bytes& u64(uint64_t x) { return u32(uint32_t(x)).u32(uint32_t(x >> 32)); }
  Bytes& guid(uint16_t tag) {
    u16(tag);
    // Only the two tag bytes before this tail vary (1 or 3 here), which makes 16 bytes in all.
    const uint8_t tail[14] = {0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
    v.insert(v.end(), tail, tail + 14);
    return *this;
  }
};

TEST(WavHeader, Pcm16StereoIsTheCanonical44ByteHeader) {
  // The fields in order are rate, channels, bits, float, extensible and RF64.
  WavFormat f{44100, 2, 16, false, false, false};
  const auto h = buildWavHeader(f, 1000);
  Bytes e;
  // The RIFF size leaves out its own tag and size field, hence 44 - 8 = 36 plus the data. A frame
  // is 2 * 16 / 8 = 4 bytes, so the byte rate is 44100 * 4 = 176400.
  e.s("RIFF").u32(36 + 1000).s("WAVE").s("fmt ").u32(16).u16(1).u16(2).u32(44100).u32(176400).u16(4).u16(16)
      .s("data").u32(1000);
  EXPECT_EQ(h, e.v);
}

TEST(WavHeader, FloatCarriesTagThreeCbSizeAndFact) {
  WavFormat f{48000, 1, 32, true, false, false};
  const auto h = buildWavHeader(f, 4 * 480);
  Bytes e;
  // The header is 12 + 26 + 12 + 8 = 58 bytes, hence 50. The fact chunk counts frames, not bytes:
  // 1920 / 4 = 480.
  e.s("RIFF").u32(50 + 1920).s("WAVE").s("fmt ").u32(18).u16(3).u16(1).u32(48000).u32(192000).u16(4).u16(32)
      .u16(0).s("fact").u32(4).u32(480).s("data").u32(1920);
  EXPECT_EQ(h, e.v);
}

TEST(WavHeader, ExtensibleHoldsValidBitsMaskAndSubtype) {
  struct Case {
    uint32_t chans, bits;
    bool isFloat;
    uint32_t mask;
  };
  // Twelve channels expect a mask of 0, so no speaker positions are claimed for that layout.
  const Case cases[] = {{6, 24, false, 0x3F}, {2, 32, true, 0x3}, {1, 16, false, 0x4}, {12, 32, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chans);
    WavFormat f{96000, c.chans, c.bits, c.isFloat, true, false};
    const uint32_t align = c.chans * c.bits / 8;
    const uint64_t data = uint64_t(align) * 10;
    const auto h = buildWavHeader(f, data);
    Bytes e;
    // 12 + 48 + 8 - 8 = 60, and float adds a 12-byte fact chunk to give 72. Mono 16-bit has 20
    // data bytes, so its RIFF size is 80.
    e.s("RIFF").u32(uint32_t((c.isFloat ? 72 : 60) + data)).s("WAVE").s("fmt ").u32(40).u16(0xFFFE).u16(c.chans)
        .u32(96000).u32(96000 * align).u16(align).u16(c.bits).u16(22).u16(c.bits).u32(c.mask)
        .guid(c.isFloat ? 3 : 1);
    if (c.isFloat) e.s("fact").u32(4).u32(10);
    e.s("data").u32(uint32_t(data));
    EXPECT_EQ(h, e.v);
  }
}

TEST(WavHeader, Rf64ReservesJunkThenBecomesDs64PastFourGiB) {
  WavFormat f{44100, 2, 24, false, true, true};
  // RIFF/WAVE, JUNK or ds64, the 40-byte fmt chunk with its 8-byte head, and the data head: 104
  // bytes.
  const uint32_t headerBytes = 12 + 36 + 48 + 8;
  // Small: plain RIFF, the JUNK chunk keeps the room for ds64.
  {
    const auto h = buildWavHeader(f, 6000);
    Bytes e;
    e.s("RIFF").u32(headerBytes - 8 + 6000).s("WAVE").s("JUNK").u32(28).u64(0).u64(0).u64(0).u32(0)
        .s("fmt ").u32(40).u16(0xFFFE).u16(2).u32(44100).u32(264600).u16(6).u16(24).u16(22).u16(24).u32(3)
        .guid(1).s("data").u32(6000);
    EXPECT_EQ(h, e.v);
  }
  // Large: 5 GiB plus one odd byte (a pad byte follows the data).
  {
    const uint64_t data = (5ull << 30) + 3;
    const auto h = buildWavHeader(f, data);
    ASSERT_EQ(h.size(), headerBytes);
    Bytes e;
    // The RIFF size counts the pad byte, while the data size beside it does not. The frame count
    // drops the incomplete last frame: 5368709123 / 6 gives 894784853.
    e.s("RF64").u32(0xFFFFFFFF).s("WAVE").s("ds64").u32(28).u64(headerBytes - 8 + data + 1).u64(data)
        .u64(data / 6).u32(0).s("fmt ").u32(40).u16(0xFFFE).u16(2).u32(44100).u32(264600).u16(6).u16(24)
        .u16(22).u16(24).u32(3).guid(1).s("data").u32(0xFFFFFFFF);
    EXPECT_EQ(h, e.v);
  }
  // Without the RF64 flag a huge file can only clip its sizes.
  f.rf64 = false;
  const auto h = buildWavHeader(f, 5ull << 30);
  // The size must saturate; cut to 32 bits, 5 GiB would read as about 1 GiB.
  EXPECT_EQ(std::memcmp(h.data(), "RIFF\xFF\xFF\xFF\xFF", 8), 0);
}

TEST(WavHeader, LengthDependsOnTheFormatOnly) {
  for (const bool rf64 : {false, true})
    for (const bool ext : {false, true})
      for (const bool isFloat : {false, true}) {
        WavFormat f{44100, 2, isFloat ? 32u : 16u, isFloat, ext, rf64};
        // Equal lengths let a header with the final size overwrite an earlier one without moving
        // the samples.
        EXPECT_EQ(buildWavHeader(f, 0).size(), buildWavHeader(f, 7ull << 32).size());
        EXPECT_EQ(buildWavHeader(f, 0).size(), buildWavHeader(f, kUnknownSize).size());
      }
}

TEST(SampleConvert, RoundsAndClipsToTheFullRange) {
  struct Case {
    float in;
    uint32_t bits;
    int32_t out;
  };
  // The expected values fit a scale of 2^(bits-1): 0.5 at 16 bits gives 16384, while 1.0 would
  // give 32768 and clips to 32767. NaN must give 0.
  const Case cases[] = {{0.0f, 16, 0},          {1.0f, 16, 32767},          {-1.0f, 16, -32768},
                        {2.0f, 16, 32767},      {-7.0f, 16, -32768},        {0.5f, 16, 16384},
                        {1.0f, 24, 8388607},    {-1.0f, 24, -8388608},      {0.25f, 24, 2097152},
                        {1.0f, 32, 2147483647}, {-1.0f, 32, -2147483647 - 1}, {0.5f, 32, 1073741824},
                        {NAN, 16, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in << " @" << c.bits);
    EXPECT_EQ(floatToInt(c.in, c.bits), c.out);
  }
  const float in[2] = {-1.0f, 0.25f};
  uint8_t out[6];
  convertSamples(in, 2, 24, false, out);
  // Samples are packed in three bytes, low byte first: -1.0 is 0x800000 and 0.25 is 0x200000.
  const uint8_t expected[6] = {0x00, 0x00, 0x80, 0x00, 0x00, 0x20};
  EXPECT_EQ(std::memcmp(out, expected, 6), 0);
}

}  // namespace
}  // namespace platform::bass::enc
