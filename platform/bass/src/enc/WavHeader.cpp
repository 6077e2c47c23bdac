/*
 * Assembles a WAV header in memory from a format and a data size. buildWavHeader() first works out
 * the sizes and whether the 64-bit form is needed, then appends the chunks in file order through
 * the little-endian put helpers. Nothing is kept between calls.
 */
#include "WavHeader.h"

#include <cstring>

namespace platform::bass::enc {
namespace {

constexpr uint64_t kMax32 = 0xFFFFFFFFull;

void put(std::vector<uint8_t>& out, const char* fourcc) { out.insert(out.end(), fourcc, fourcc + 4); }
void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}
void put64(std::vector<uint8_t>& out, uint64_t v) {
  put32(out, uint32_t(v));
  put32(out, uint32_t(v >> 32));
}

// KSDATAFORMAT_SUBTYPE_PCM / _IEEE_FLOAT: the format tag in the first two bytes.
void putSubtype(std::vector<uint8_t>& out, uint16_t tag) {
  static const uint8_t kTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                    0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
  put16(out, tag);
  out.insert(out.end(), kTail, kTail + 14);
}

}  // namespace

uint32_t wavChannelMask(uint32_t channels) {
  // The usual speaker layouts: mono centre, stereo, 3.0, quad, 5.0, 5.1, 6.1, 7.1.
  static const uint32_t kMasks[9] = {0, 0x4, 0x3, 0x7, 0x33, 0x37, 0x3F, 0x13F, 0x63F};
  return channels < 9 ? kMasks[channels] : 0;
}

std::vector<uint8_t> buildWavHeader(const WavFormat& f, uint64_t dataBytes) {
  const uint16_t tag = f.isFloat ? 3 : 1;
  // 18 is the 16-byte base plus an empty extension's size field; 40 adds a 22-byte extension to
  // that.
  const uint32_t fmtSize = f.extensible ? 40 : (f.isFloat ? 18 : 16);
  const bool hasFact = f.isFloat;
  // Must match the bytes appended below, since riffSize builds on it: plain 16-bit PCM gives 12 +
  // 8 + 16 + 8 = 44.
  const uint32_t headerBytes = 12 + (f.rf64 ? 36 : 0) + 8 + fmtSize + (hasFact ? 12 : 0) + 8;
  const bool unknown = dataBytes == kUnknownSize;
  const uint64_t pad = unknown ? 0 : (dataBytes & 1);
  // The RIFF size leaves out its own first 8 bytes but counts the pad: 3 data bytes after a
  // 44-byte header give 36 + 3 + 1 = 40.
  const uint64_t riffSize = unknown ? kUnknownSize : headerBytes - 8 + dataBytes + pad;
  const uint64_t frames = unknown ? kUnknownSize : dataBytes / f.blockAlign();
  const bool large = f.rf64 && !unknown && riffSize > kMax32;
  // Once large, even a value that would fit becomes all ones, sending readers to ds64. An unknown
  // size also ends up as all ones.
  const auto clip = [&](uint64_t v) { return uint32_t(large || v > kMax32 ? kMax32 : v); };

  std::vector<uint8_t> out;
  out.reserve(headerBytes);
  put(out, large ? "RF64" : "RIFF");
  put32(out, clip(riffSize));
  put(out, "WAVE");
  if (f.rf64) {
    put(out, large ? "ds64" : "JUNK");
    // 28 is three 64-bit sizes and a 32-bit count, the same for both chunk names, so later offsets
    // do not move.
    put32(out, 28);
    put64(out, large ? riffSize : 0);
    put64(out, large ? dataBytes : 0);
    put64(out, large ? frames : 0);
    put32(out, 0);  // no table entries
  }
  put(out, "fmt ");
  put32(out, fmtSize);
  put16(out, f.extensible ? 0xFFFE : tag);
  put16(out, f.channels);
  put32(out, f.rate);
  put32(out, f.rate * f.blockAlign());
  put16(out, f.blockAlign());
  put16(out, f.bits);
  if (f.extensible) {
    put16(out, 22);
    put16(out, f.bits);  // valid bits
    put32(out, wavChannelMask(f.channels));
    putSubtype(out, tag);
  } else if (f.isFloat) {
    put16(out, 0);
  }
  if (hasFact) {
    put(out, "fact");
    put32(out, 4);
    put32(out, clip(frames));
  }
  put(out, "data");
  put32(out, clip(dataBytes));
  return out;
}

}  // namespace platform::bass::enc
