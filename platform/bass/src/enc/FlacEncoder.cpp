// FLAC through libFLAC's stream encoder over our sink; finish() lets libFLAC
// seek back and complete STREAMINFO (sample count, MD5).
#include <FLAC/stream_encoder.h>

#include <vector>

#include "CommandLine.h"
#include "Encoder.h"
#include "SampleConvert.h"
#include "bassenc.h"

namespace platform::bass::enc {
namespace {

// encode() pushes integer frames into libFLAC, which hands finished bytes back through the static
// callbacks; they find the sink through the `this` passed in init(). init() must succeed before
// encode(), and finish() comes last.
class FlacEncoder : public Encoder {
 public:
  // Takes over flac, so when init() fails in the factory the destructor frees it. mInts is sized
  // once for the largest block: 4096 stereo frames fill 8192 slots, and a longer block would run
  // past the end.
  FlacEncoder(FLAC__StreamEncoder* flac, std::unique_ptr<ByteSink> sink, uint32_t channels,
              uint32_t bits)
      : mFlac(flac), mSink(std::move(sink)), mChannels(channels), mBits(bits),
        mInts(std::size_t(kMaxFrames) * channels) {}
  ~FlacEncoder() override {
    if (mFlac) FLAC__stream_encoder_delete(mFlac);
  }

  bool init(int level) {
    FLAC__stream_encoder_set_compression_level(mFlac, unsigned(level));
    // The settings are fixed from here on, so channels, width and rate must be set before. The
    // null argument is the metadata callback, not needed because STREAMINFO is completed through
    // seekCb and writeCb.
    return FLAC__stream_encoder_init_stream(mFlac, &FlacEncoder::writeCb, &FlacEncoder::seekCb,
                                            &FlacEncoder::tellCb, nullptr,
                                            this) == FLAC__STREAM_ENCODER_INIT_STATUS_OK;
  }

  bool encode(const float* samples, uint32_t frames) override {
    const std::size_t count = std::size_t(frames) * mChannels;
    for (std::size_t i = 0; i < count; ++i) mInts[i] = floatToInt(samples[i], mBits);
    // libFLAC counts per channel, so it gets frames, not count: 1024 stereo frames are 2048 ints.
    return FLAC__stream_encoder_process_interleaved(mFlac, mInts.data(), frames) && !mSink->failed();
  }

  bool finish() override {
    // This still writes the last partial block and seeks back, so the sink has to be open until it
    // returns.
    const bool finished = FLAC__stream_encoder_finish(mFlac);
    // close() stands first so that && cannot skip it when libFLAC reported a failure.
    return mSink->close() && finished;
  }

 private:
  static FLAC__StreamEncoderWriteStatus writeCb(const FLAC__StreamEncoder*, const FLAC__byte buffer[],
                                                size_t bytes, uint32_t, uint32_t, void* user) {
    auto* self = static_cast<FlacEncoder*>(user);
    return self->mSink->write(buffer, bytes) ? FLAC__STREAM_ENCODER_WRITE_STATUS_OK
                                             : FLAC__STREAM_ENCODER_WRITE_STATUS_FATAL_ERROR;
  }
  static FLAC__StreamEncoderSeekStatus seekCb(const FLAC__StreamEncoder*, FLAC__uint64 offset,
                                              void* user) {
    auto* self = static_cast<FlacEncoder*>(user);
    // On a sink that cannot seek, this answer makes libFLAC leave STREAMINFO as first written
    // instead of failing.
    if (!self->mSink->seekable()) return FLAC__STREAM_ENCODER_SEEK_STATUS_UNSUPPORTED;
    return self->mSink->seek(offset) ? FLAC__STREAM_ENCODER_SEEK_STATUS_OK
                                     : FLAC__STREAM_ENCODER_SEEK_STATUS_ERROR;
  }
  static FLAC__StreamEncoderTellStatus tellCb(const FLAC__StreamEncoder*, FLAC__uint64* offset,
                                              void* user) {
    auto* self = static_cast<FlacEncoder*>(user);
    *offset = self->mSink->position();
    return FLAC__STREAM_ENCODER_TELL_STATUS_OK;
  }

  FLAC__StreamEncoder* mFlac;
  std::unique_ptr<ByteSink> mSink;
  uint32_t mChannels;
  uint32_t mBits;
  // One 32-bit slot per sample whatever mBits is; libFLAC expects the value right-aligned in it.
  std::vector<FLAC__int32> mInts;
};

}  // namespace

std::unique_ptr<Encoder> makeFlacEncoder(const StreamFormat& in, const std::string& options,
                                         uint32_t bits, std::unique_ptr<ByteSink> sink,
                                         StartError& error) {
  if (in.channels < 1 || in.channels > 8 || in.rate > 655350) {
    error.code = BASS_ERROR_FORMAT;
    return nullptr;
  }
  int level = 5;
  for (const std::string& arg : splitCommandLine(options)) {
    if (arg == "--best") {
      level = 8;
    } else if (arg == "--fast") {
      level = 0;
    } else if (arg.size() == 2 && arg[0] == '-' && arg[1] >= '0' && arg[1] <= '8') {
      // "-8" gives '8' - '0' = 8. With several level options the last one wins.
      level = arg[1] - '0';
    } else {
      error.code = BASS_ERROR_ILLPARAM;
      return nullptr;
    }
  }
  // Without a requested width, float channels get 24 bits and 16-bit channels keep 16.
  if (bits == 0) bits = in.isFloat ? 24 : 16;
  FLAC__StreamEncoder* flac = FLAC__stream_encoder_new();
  if (!flac) {
    error.code = BASS_ERROR_CREATE;
    return nullptr;
  }
  FLAC__stream_encoder_set_channels(flac, in.channels);
  FLAC__stream_encoder_set_bits_per_sample(flac, bits);
  FLAC__stream_encoder_set_sample_rate(flac, in.rate);
  auto encoder = std::make_unique<FlacEncoder>(flac, std::move(sink), in.channels, bits);
  if (!encoder->init(level)) {
    error.code = BASS_ERROR_FORMAT;
    return nullptr;
  }
  return encoder;
}

}  // namespace platform::bass::enc
