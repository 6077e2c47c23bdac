// MP3 through libmp3lame: "-b N" is constant bit rate (no VBR tag, so the
// stream is plain CBR frames), "-V N" variable bit rate, "-q N" quality.
#include <lame/lame.h>

#include <vector>

#include "CommandLine.h"
#include "Encoder.h"
#include "bassenc.h"

namespace platform::bass::enc {
namespace {

// Each call lets lame fill mOut and passes on the bytes it returned. Frames may stay inside lame
// across calls, so the end of the audio reaches the sink only through finish().
class Mp3Encoder : public Encoder {
 public:
  // Takes over the lame handle, already configured by lame_init_params(). For 4096 frames mOut has
  // 5120 + 7200 = 12320 bytes.
  Mp3Encoder(lame_t lame, std::unique_ptr<ByteSink> sink, uint32_t channels)
      : mLame(lame), mSink(std::move(sink)), mChannels(channels),
        // lame's own bound for one call: 1.25 x samples + 7200.
        mOut(kMaxFrames * 5 / 4 + 7200) {}
  ~Mp3Encoder() override {
    if (mLame) lame_close(mLame);
  }

  bool encode(const float* samples, uint32_t frames) override {
    int n;
    if (mChannels == 2) {
      n = lame_encode_buffer_interleaved_ieee_float(mLame, samples, int(frames), mOut.data(),
                                                    int(mOut.size()));
    } else {
      // Mono passes the same plane as left and right; lame was set to one input channel.
      n = lame_encode_buffer_ieee_float(mLame, samples, samples, int(frames), mOut.data(),
                                        int(mOut.size()));
    }
    // A negative n is a lame error; 0 means that lame is still collecting a frame, so there is
    // nothing to write.
    return n >= 0 && (n == 0 || mSink->write(mOut.data(), std::size_t(n)));
  }

  bool finish() override {
    bool ok = !mSink->failed();
    // The flush runs even after a sink failure, but its bytes are then not written, as ok is
    // tested first.
    const int n = lame_encode_flush(mLame, mOut.data(), int(mOut.size()));
    ok = ok && n >= 0 && (n == 0 || mSink->write(mOut.data(), std::size_t(n)));
    return mSink->close() && ok;
  }

 private:
  lame_t mLame;
  std::unique_ptr<ByteSink> mSink;
  uint32_t mChannels;
  std::vector<unsigned char> mOut;
};

}  // namespace

std::unique_ptr<Encoder> makeMp3Encoder(const StreamFormat& in, const std::string& options,
                                        std::unique_ptr<ByteSink> sink, StartError& error) {
  if (in.channels < 1 || in.channels > 2) {
    error.code = BASS_ERROR_FORMAT;
    return nullptr;
  }
  long bitrate = 0, quality = -1, vbr = -1;
  const auto args = splitCommandLine(options);
  for (std::size_t i = 0; i < args.size(); i += 2) {
    // Options come as flag and value pairs: "-b 192 -q 2" sets bitrate on the first pass and
    // quality on the second. A flag without a value is refused.
    long* target = args[i] == "-b" ? &bitrate : args[i] == "-q" ? &quality : args[i] == "-V" ? &vbr : nullptr;
    long value = 0;
    if (!target || i + 1 >= args.size() || !parseInt(args[i + 1], value)) {
      error.code = BASS_ERROR_ILLPARAM;
      return nullptr;
    }
    *target = value;
  }
  if ((bitrate != 0 && (bitrate < 8 || bitrate > 320)) || quality > 9 || vbr > 9 || quality < -1 ||
      vbr < -1) {
    error.code = BASS_ERROR_ILLPARAM;
    return nullptr;
  }
  lame_t lame = lame_init();
  if (!lame) {
    error.code = BASS_ERROR_CREATE;
    return nullptr;
  }
  lame_set_in_samplerate(lame, int(in.rate));
  lame_set_num_channels(lame, int(in.channels));
  lame_set_mode(lame, in.channels == 1 ? MONO : JOINT_STEREO);
  // Off for variable bit rate too: the tag frame would have to be rewritten at the end, and this
  // encoder never seeks back.
  lame_set_bWriteVbrTag(lame, 0);
  if (quality >= 0) lame_set_quality(lame, int(quality));
  // -V takes precedence: a -b given with it is ignored. With neither, the stream is 128 kbit/s.
  if (vbr >= 0) {
    lame_set_VBR(lame, vbr_default);
    lame_set_VBR_quality(lame, float(vbr));
  } else {
    lame_set_VBR(lame, vbr_off);
    lame_set_brate(lame, int(bitrate ? bitrate : 128));
  }
  if (lame_init_params(lame) < 0) {
    // No Mp3Encoder owns the handle yet, so it is closed by hand here.
    lame_close(lame);
    error.code = BASS_ERROR_FORMAT;
    return nullptr;
  }
  return std::make_unique<Mp3Encoder>(lame, std::move(sink), in.channels);
}

}  // namespace platform::bass::enc
