// Opus through libopusenc (Ogg Opus with its own resampler to 48 kHz):
// "--bitrate N" kbit/s, "--date" and other tag options as comments.
#include <opus/opusenc.h>

#include "CommandLine.h"
#include "Encoder.h"
#include "bassenc.h"

namespace platform::bass::enc {
namespace {

// libopusenc writes finished pages through writeCb while encode() or finish() runs. It keeps
// `this` as user data from init(), so the object must stay at one address; the factory creates it
// on the heap.
class OpusEncoder : public Encoder {
 public:
  explicit OpusEncoder(std::unique_ptr<ByteSink> sink) : mSink(std::move(sink)) {}
  ~OpusEncoder() override {
    // Either handle is still null when init() stopped early.
    if (mEncoder) ope_encoder_destroy(mEncoder);
    if (mComments) ope_comments_destroy(mComments);
  }

  bool init(const StreamFormat& in, long bitrate, const std::vector<std::pair<std::string, std::string>>& tags) {
    mComments = ope_comments_create();
    if (!mComments) return false;
    // Tags are added before the encoder is created, because the stream's comment header is made
    // from them.
    for (const auto& [key, value] : tags)
      if (ope_comments_add(mComments, key.c_str(), value.c_str()) != OPE_OK) return false;
    OpusEncCallbacks callbacks{&OpusEncoder::writeCb, &OpusEncoder::closeCb};
    // Mapping family 0 holds one or two channels, 1 up to eight (Vorbis order).
    const int family = in.channels <= 2 ? 0 : in.channels <= 8 ? 1 : 255;
    int err = 0;
    mEncoder = ope_encoder_create_callbacks(&callbacks, this, mComments, opus_int32(in.rate),
                                            int(in.channels), family, &err);
    if (!mEncoder || err != OPE_OK) return false;
    // 96 becomes 96000 bit/s; 0 leaves libopusenc's own default in place.
    if (bitrate > 0 && ope_encoder_ctl(mEncoder, OPUS_SET_BITRATE(opus_int32(bitrate * 1000))) != OPE_OK)
      return false;
    return true;
  }

  bool encode(const float* samples, uint32_t frames) override {
    return ope_encoder_write_float(mEncoder, samples, int(frames)) == OPE_OK && !mSink->failed();
  }

  bool finish() override {
    // The drain still writes the last pages, so the sink is closed after it, and closed even if
    // the drain failed.
    const bool drained = ope_encoder_drain(mEncoder) == OPE_OK;
    return mSink->close() && drained;
  }

 private:
  static int writeCb(void* user, const unsigned char* ptr, opus_int32 len) {
    // The callback's convention is the reverse of write()'s: 0 is success, anything else stops the
    // encoder.
    return static_cast<OpusEncoder*>(user)->mSink->write(ptr, std::size_t(len)) ? 0 : 1;
  }
  // Leaves the sink open: finish() closes it itself, since it needs the result of close().
  static int closeCb(void*) { return 0; }

  std::unique_ptr<ByteSink> mSink;
  OggOpusComments* mComments = nullptr;
  OggOpusEnc* mEncoder = nullptr;
};

}  // namespace

std::unique_ptr<Encoder> makeOpusEncoder(const StreamFormat& in, const std::string& options,
                                         std::unique_ptr<ByteSink> sink, StartError& error) {
  if (in.channels < 1 || in.channels > 255) {
    error.code = BASS_ERROR_FORMAT;
    return nullptr;
  }
  long bitrate = 0;
  std::vector<std::pair<std::string, std::string>> tags;
  const auto args = splitCommandLine(options);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Every option here takes a value, so a flag at the end of the line is refused.
    if (i + 1 >= args.size()) {
      error.code = BASS_ERROR_ILLPARAM;
      return nullptr;
    }
    const std::string& value = args[++i];
    long n = 0;
    // The upper limit grows with the channels: 256 kbit/s for mono, 512 for stereo.
    if (a == "--bitrate" && parseInt(value, n) && n >= 6 && n <= 256 * long(in.channels)) {
      bitrate = n;
    } else if (a == "--date" || a == "--title" || a == "--artist" || a == "--album" || a == "--genre") {
      std::string key = a.substr(2);
      // The five flags above are lower-case ASCII, so the shift suffices: "--date" gives "DATE". A
      // repeated flag adds a second tag.
      for (char& c : key) c = char(c - 'a' + 'A');
      tags.emplace_back(key, value);
    } else if (a == "--comment" && value.find('=') != std::string::npos && value.find('=') > 0) {
      // Split at the first '=', so "MOOD=a=b" gives key "MOOD" and value "a=b". An empty key is
      // refused, an empty value is accepted.
      tags.emplace_back(value.substr(0, value.find('=')), value.substr(value.find('=') + 1));
    } else {
      error.code = BASS_ERROR_ILLPARAM;
      return nullptr;
    }
  }
  auto encoder = std::make_unique<OpusEncoder>(std::move(sink));
  if (!encoder->init(in, bitrate, tags)) {
    error.code = BASS_ERROR_FORMAT;
    return nullptr;
  }
  return encoder;
}

}  // namespace platform::bass::enc
