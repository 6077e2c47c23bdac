// Ogg Vorbis through libvorbisenc: "--bitrate=N" is managed average bit rate
// (as oggenc -b), "-q N" quality mode. Pages go to our sink.
#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <random>

#include "CommandLine.h"
#include "Encoder.h"
#include "bassenc.h"

namespace platform::bass::enc {
namespace {

// Samples go through libvorbis as blocks, then packets, then Ogg pages, and drain() moves whatever
// is ready along that chain to the sink. init() builds the chain and writes the headers, so it
// must succeed before encode(); finish() marks the end and empties the chain.
class OggEncoder : public Encoder {
 public:
  OggEncoder(std::unique_ptr<ByteSink> sink, uint32_t channels) : mSink(std::move(sink)), mChannels(channels) {
    vorbis_info_init(&mInfo);
    vorbis_comment_init(&mComment);
  }
  ~OggEncoder() override {
    // Torn down in reverse order of setup, since the block refers to the DSP state and that to
    // mInfo. The flags skip the stages an early return from init() never reached.
    if (mStreamReady) ogg_stream_clear(&mStream);
    if (mBlockReady) vorbis_block_clear(&mBlock);
    if (mDspReady) vorbis_dsp_clear(&mDsp);
    vorbis_comment_clear(&mComment);
    vorbis_info_clear(&mInfo);
  }

  bool init(uint32_t rate, long bitrate, double quality) {
    // A bit rate above 0 selects managed mode and quality is ignored: 128 becomes 128000 bit/s
    // nominal, with -1 leaving minimum and maximum open. Otherwise the 0 to 10 style quality is
    // scaled for libvorbis, 3.0 becoming 0.3.
    const int rc = bitrate > 0
                       ? vorbis_encode_init(&mInfo, long(mChannels), long(rate), -1, bitrate * 1000, -1)
                       : vorbis_encode_init_vbr(&mInfo, long(mChannels), long(rate), float(quality / 10.0));
    if (rc != 0) return false;
    vorbis_comment_add_tag(&mComment, "ENCODER", "Lanternmix");
    if (vorbis_analysis_init(&mDsp, &mInfo) != 0) return false;
    mDspReady = true;
    vorbis_block_init(&mDsp, &mBlock);
    mBlockReady = true;
    std::random_device seed;
    // The serial number identifies this logical stream, so a random one keeps streams that are
    // joined together apart. The mask keeps the int non-negative.
    ogg_stream_init(&mStream, int(seed() & 0x7FFFFFFF));
    mStreamReady = true;
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&mDsp, &mComment, &header, &comments, &codebooks);
    // Vorbis decoders need these three packets in this order before audio.
    ogg_stream_packetin(&mStream, &header);
    ogg_stream_packetin(&mStream, &comments);
    ogg_stream_packetin(&mStream, &codebooks);
    // The headers end a page of their own, so audio starts on a fresh page.
    ogg_page page;
    while (ogg_stream_flush(&mStream, &page) != 0)
      if (!writePage(page)) return false;
    return true;
  }

  bool encode(const float* samples, uint32_t frames) override {
    float** buffer = vorbis_analysis_buffer(&mDsp, int(frames));
    // libvorbis wants one plane per channel: in stereo, frame 1 of channel 0 comes from
    // samples[2].
    for (uint32_t f = 0; f < frames; ++f)
      for (uint32_t c = 0; c < mChannels; ++c) buffer[c][f] = samples[std::size_t(f) * mChannels + c];
    // frames must be above 0 here, because a count of 0 marks the end of the stream, as finish()
    // does on purpose.
    vorbis_analysis_wrote(&mDsp, int(frames));
    return drain();
  }

  bool finish() override {
    vorbis_analysis_wrote(&mDsp, 0);  // end of stream
    const bool ok = drain();
    return mSink->close() && ok;
  }

 private:
  bool writePage(const ogg_page& page) {
    return mSink->write(page.header, std::size_t(page.header_len)) &&
           mSink->write(page.body, std::size_t(page.body_len));
  }
  bool drain() {
    while (vorbis_analysis_blockout(&mDsp, &mBlock) == 1) {
      // No packet is taken here; the bitrate manager receives the block and hands out packets
      // below, in both modes.
      vorbis_analysis(&mBlock, nullptr);
      vorbis_bitrate_addblock(&mBlock);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&mDsp, &packet) == 1) {
        ogg_stream_packetin(&mStream, &packet);
        ogg_page page;
        // pageout gives a page once enough data has gathered, so a packet may wait in mStream for
        // a later call.
        while (ogg_stream_pageout(&mStream, &page) != 0)
          if (!writePage(page)) return false;
      }
    }
    // After the end mark the remaining packets are forced out, even as a short page.
    if (mDsp.eofflag) {
      ogg_page page;
      while (ogg_stream_flush(&mStream, &page) != 0)
        if (!writePage(page)) return false;
    }
    return !mSink->failed();
  }

  std::unique_ptr<ByteSink> mSink;
  uint32_t mChannels;
  vorbis_info mInfo;
  vorbis_comment mComment;
  vorbis_dsp_state mDsp{};
  vorbis_block mBlock{};
  ogg_stream_state mStream{};
  bool mDspReady = false, mBlockReady = false, mStreamReady = false;
};

// Accepts "flag value", moving i on to the value, and for long flags "flag=value": "--bitrate=128"
// is cut after 10 characters and gives "128". On false, i is unchanged.
bool takeValue(const std::vector<std::string>& args, std::size_t& i, const std::string& flag,
               std::string& value) {
  const std::string& a = args[i];
  if (a == flag) {
    if (i + 1 >= args.size()) return false;
    value = args[++i];
    return true;
  }
  if (flag.size() > 2 && a.rfind(flag + "=", 0) == 0) {
    value = a.substr(flag.size() + 1);
    return true;
  }
  return false;
}

}  // namespace

std::unique_ptr<Encoder> makeOggEncoder(const StreamFormat& in, const std::string& options,
                                        std::unique_ptr<ByteSink> sink, StartError& error) {
  if (in.channels < 1 || in.channels > 255) {
    error.code = BASS_ERROR_FORMAT;
    return nullptr;
  }
  long bitrate = 0;
  double quality = 3.0;
  const auto args = splitCommandLine(options);
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string value;
    long n = 0;
    double q = 0;
    if ((takeValue(args, i, "--bitrate", value) || takeValue(args, i, "-b", value)) &&
        parseInt(value, n) && n >= 8 && n <= 10000) {
      bitrate = n;
    } else if ((takeValue(args, i, "--quality", value) || takeValue(args, i, "-q", value)) &&
               parseReal(value, q) && q >= -1.0 && q <= 10.0) {
      quality = q;
    } else {
      error.code = BASS_ERROR_ILLPARAM;
      return nullptr;
    }
  }
  auto encoder = std::make_unique<OggEncoder>(std::move(sink), in.channels);
  // False covers both a setup libvorbis refuses and a header write that failed.
  if (!encoder->init(in.rate, bitrate, quality)) {
    error.code = BASS_ERROR_FORMAT;
    return nullptr;
  }
  return encoder;
}

}  // namespace platform::bass::enc
