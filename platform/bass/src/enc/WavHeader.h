// The WAV header of our writer, as bytes. One layout for every size, so the
// header can be written first and patched in place at the end:
//   "RIFF" size "WAVE" ["JUNK" 28 zero bytes] "fmt " 16|18|40 ["fact" 4] "data" size
// The JUNK chunk is written with BASS_ENCODE_RF64 and becomes the "ds64" chunk
// (and "RIFF" becomes "RF64", the 32-bit sizes 0xFFFFFFFF) once the RIFF size
// passes 4 GiB, as RF64 readers expect; a smaller file stays plain WAV that
// every reader takes. Float samples (format tag 3, or the IEEE float subtype)
// carry a "fact" chunk with the frame count.
#pragma once

#include <cstdint>
#include <vector>

namespace platform::bass::enc {

struct WavFormat {
  uint32_t rate = 44100;
  uint32_t channels = 2;
  uint32_t bits = 16;  ///< 16, 24 or 32
  bool isFloat = false;
  bool extensible = false;
  bool rf64 = false;   ///< reserve room for ds64 (BASS_ENCODE_RF64)

  uint32_t blockAlign() const { return channels * (bits / 8); }
};

/// The sizes written when they are not known (a pipe): all ones.
inline constexpr uint64_t kUnknownSize = ~uint64_t(0);

/// The header for `dataBytes` of samples (kUnknownSize for a stream). Its
/// length depends on the format only.
std::vector<uint8_t> buildWavHeader(const WavFormat& format, uint64_t dataBytes);

/// The channel mask of the extensible header for a channel count.
uint32_t wavChannelMask(uint32_t channels);

}  // namespace platform::bass::enc
