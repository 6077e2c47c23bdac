// One encoder behind an HENCODE: takes interleaved float frames from the tap
// on its channel and finishes its output when stopped.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ByteSink.h"
#include "WavHeader.h"

namespace platform::bass::enc {

/// The channel's format as the tap sees it.
struct StreamFormat {
  uint32_t rate = 44100;
  uint32_t channels = 2;
  bool isFloat = true;  ///< else 16-bit
};

class Encoder {
 public:
  virtual ~Encoder() = default;
  /// The reading thread. `frames` interleaved frames of the channel's
  /// channel count, at most kMaxFrames. False once the output failed.
  virtual bool encode(const float* samples, uint32_t frames) = 0;
  /// Encodes what is held back, finalises headers, closes the output.
  /// False when anything failed since the start.
  virtual bool finish() = 0;

  static constexpr uint32_t kMaxFrames = 4096;
};

/// Why a start failed: a BASS error code.
struct StartError {
  int code = 0;
};

/// The WAV writer over any sink: header first (unless `header` is false),
/// samples as `out` says, sizes patched at finish() when the sink is seekable.
std::unique_ptr<Encoder> makeWavEncoder(std::unique_ptr<ByteSink> sink, const WavFormat& out,
                                        bool header, StartError& error);

/// The encoder libraries. `options` as in their headers; `bits` is the sample
/// width asked by the BASS_ENCODE_FP_* flags (0: none).
std::unique_ptr<Encoder> makeMp3Encoder(const StreamFormat& in, const std::string& options,
                                        std::unique_ptr<ByteSink> sink, StartError& error);
std::unique_ptr<Encoder> makeFlacEncoder(const StreamFormat& in, const std::string& options,
                                         uint32_t bits, std::unique_ptr<ByteSink> sink,
                                         StartError& error);
std::unique_ptr<Encoder> makeOggEncoder(const StreamFormat& in, const std::string& options,
                                        std::unique_ptr<ByteSink> sink, StartError& error);
std::unique_ptr<Encoder> makeOpusEncoder(const StreamFormat& in, const std::string& options,
                                         std::unique_ptr<ByteSink> sink, StartError& error);

}  // namespace platform::bass::enc
