// Helpers of the encoder tests: a decoding push stream fed with a tone and
// read through, temporary folders, and the outside decoders (sox, flac,
// opusinfo) run without a shell.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BassTestSupport.h"
#include "TempFolder.h"
#include "bassenc.h"
#include "platform/os/Process.h"

namespace enc_test {

/// A fresh folder, removed with the object.
using TempDir = lmx::test::TempFolder;

/// Sample (f, c) of the test signal: a 997 Hz tone scaled by 1 / (c + 2) plus
/// a little white noise, so that lossy encoders need their full bit rate.
inline float tone(uint32_t f, uint32_t c, uint32_t rate) {
  uint32_t x = f * 2654435761u ^ (c + 1) * 40503u;
  x ^= x >> 15;
  x *= 2246822519u;
  x ^= x >> 13;
  const double noise = (double(x & 0xFFFF) / 65536.0 - 0.5) * 0.2;
  return float(std::sin(2.0 * M_PI * 997.0 * f / rate) / (c + 2) + noise);
}

/// Pushes `frames` of the tone in blocks and reads the channel through, as
/// the recorder's pump does. 16-bit channels get the tone as 16-bit samples.
inline void feedAndRead(HSTREAM h, uint32_t rate, uint32_t chans, uint32_t frames, bool isFloat = true) {
  const uint32_t block = 4410;
  std::vector<float> f(std::size_t(block) * chans);
  std::vector<int16_t> s(std::size_t(block) * chans);
  std::vector<uint8_t> sink(65536);
  for (uint32_t done = 0; done < frames;) {
    const uint32_t n = std::min(block, frames - done);
    for (uint32_t i = 0; i < n; ++i)
      for (uint32_t c = 0; c < chans; ++c) {
        const float v = tone(done + i, c, rate);
        f[std::size_t(i) * chans + c] = v;
        s[std::size_t(i) * chans + c] = int16_t(std::lrint(v * 32767.0f));
      }
    const DWORD bytes = DWORD(std::size_t(n) * chans * (isFloat ? 4 : 2));
    ASSERT_NE(BASS_StreamPutData(h, isFloat ? static_cast<void*>(f.data()) : s.data(), bytes), DWORD(-1));
    DWORD got;
    while ((got = BASS_ChannelGetData(h, sink.data(), DWORD(sink.size()))) != 0 && got != DWORD(-1)) {}
    done += n;
  }
}

/// Runs a program, returning its standard output; exit status in `ok`.
inline std::string run(const std::vector<std::string>& argv, bool* ok = nullptr) {
  platform::os::Process p;
  platform::os::ProcessOptions o;
  o.argv = argv;
  o.pipeStdout = true;
  if (p.start(o) != 0) {
    if (ok) *ok = false;
    return {};
  }
  std::string out = p.readAllStdout();
  const bool good = p.wait().succeeded();
  if (ok) *ok = good;
  return out;
}

/// soxi's answer for one query (-r rate, -c channels, -b bits, -e encoding, -s samples).
inline std::string soxi(const std::string& flag, const std::string& file) {
  std::string out = run({"soxi", flag, file});
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

inline std::vector<uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace enc_test
