// The WAV/RF64 writer (file and pipe).
#include <vector>

#include "Encoder.h"
#include "SampleConvert.h"
#include "bassenc.h"

namespace platform::bass::enc {
namespace {

class WavEncoder : public Encoder {
 public:
  WavEncoder(std::unique_ptr<ByteSink> sink, const WavFormat& format, bool header)
      : mSink(std::move(sink)), mFormat(format), mHeader(header),
        mBytes(std::size_t(kMaxFrames) * format.blockAlign()) {}

  bool start() {
    if (!mHeader) return true;
    const auto head = buildWavHeader(mFormat, mSink->seekable() ? 0 : kUnknownSize);
    mHeaderBytes = head.size();
    // A command may close its pipe before the header is through (one that
    // exits at once): the encoder starts and ends at its first block, as it
    // does when the command goes later, so the caller sees one behaviour
    // however the processes were scheduled. A file that refuses the header
    // is refused at the start.
    return mSink->write(head.data(), head.size()) || !mSink->seekable();
  }

  bool encode(const float* samples, uint32_t frames) override {
    const std::size_t count = std::size_t(frames) * mFormat.channels;
    convertSamples(samples, count, mFormat.bits, mFormat.isFloat, mBytes.data());
    const std::size_t bytes = std::size_t(frames) * mFormat.blockAlign();
    if (!mSink->write(mBytes.data(), bytes)) return false;
    mDataBytes += bytes;
    return true;
  }

  bool finish() override {
    bool ok = !mSink->failed();
    if (ok && mHeader && mSink->seekable()) {
      // RIFF chunks are word-aligned: an odd data chunk gets a pad byte.
      if (mDataBytes & 1) {
        const uint8_t zero = 0;
        ok = mSink->write(&zero, 1);
      }
      const auto head = buildWavHeader(mFormat, mDataBytes);
      ok = ok && mSink->patch(0, head.data(), head.size());
    }
    return mSink->close() && ok;
  }

 private:
  std::unique_ptr<ByteSink> mSink;
  WavFormat mFormat;
  bool mHeader;
  std::vector<uint8_t> mBytes;
  std::size_t mHeaderBytes = 0;
  uint64_t mDataBytes = 0;
};

}  // namespace

std::unique_ptr<Encoder> makeWavEncoder(std::unique_ptr<ByteSink> sink, const WavFormat& out,
                                        bool header, StartError& error) {
  auto encoder = std::make_unique<WavEncoder>(std::move(sink), out, header);
  if (!encoder->start()) {
    error.code = BASS_ERROR_FILEOPEN;
    encoder->finish();
    return nullptr;
  }
  return encoder;
}

}  // namespace platform::bass::enc
