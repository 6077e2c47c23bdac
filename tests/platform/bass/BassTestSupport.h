// Small helpers for the BASS library tests: device 0 initialised once per
// program, push streams fed with generated frames, pulls of float frames.
#pragma once

#include "bass.h"
#include "bassmix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace bass_test {

inline void initNoSound(DWORD rate = 44100) {
  static bool done = false;
  if (!done) {
    ASSERT_TRUE(BASS_Init(0, rate, 0, nullptr, nullptr)) << BASS_ErrorGetCode();
    done = true;
  }
  ASSERT_TRUE(BASS_SetDevice(0));
}

/// Interleaved frames where sample (f, c) = gen(f, c).
inline std::vector<float> frames(uint32_t count, uint32_t chans,
                                 const std::function<float(uint32_t, uint32_t)>& gen) {
  std::vector<float> v(std::size_t(count) * chans);
  for (uint32_t f = 0; f < count; ++f)
    for (uint32_t c = 0; c < chans; ++c) v[std::size_t(f) * chans + c] = gen(f, c);
  return v;
}

/// A distinct value per frame and channel, exact in float: (f + 1) / 1024 + c / 8.
inline float ramp(uint32_t f, uint32_t c) { return float(f % 4096 + 1) / 1024.0f + float(c) / 8.0f; }

inline HSTREAM makePush(DWORD rate, DWORD chans, DWORD flags = BASS_SAMPLE_FLOAT | BASS_STREAM_DECODE) {
  return BASS_StreamCreate(rate, chans, flags, STREAMPROC_PUSH, nullptr);
}

inline DWORD put(HSTREAM h, const std::vector<float>& v) {
  return BASS_StreamPutData(h, v.data(), DWORD(v.size() * sizeof(float)));
}

/// Pulls up to `count` frames of float; the result holds what was delivered.
inline std::vector<float> pull(DWORD h, uint32_t count, uint32_t chans) {
  std::vector<float> v(std::size_t(count) * chans);
  const DWORD got = BASS_ChannelGetData(h, v.data(), DWORD(v.size() * sizeof(float)));
  if (got == DWORD(-1)) return {};
  v.resize(got / sizeof(float));
  return v;
}

inline double db(double ratio) { return 20.0 * std::log10(ratio); }

}  // namespace bass_test
