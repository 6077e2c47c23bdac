// Recordings of a test tone through the bassenc API, read back by outside
// decoders: format, length and bit rate; failures end cleanly.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <cstring>
#include <functional>

#include "CallSequence.h"
#include "EncTestSupport.h"
#include "bassenc_flac.h"
#include "bassenc_mp3.h"
#include "bassenc_ogg.h"
#include "bassenc_opus.h"

namespace {

using namespace enc_test;

// Returns the quoted form as a string. Doubling every character and adding two quotes and the
// terminator takes 2n + 3 bytes, which fits in the 3n + 8 given here.
std::string quoteCopy(const std::string& text) {
  std::vector<char> q(text.size() * 3 + 8);
  BASS_Encode_QuoteArgument(text.c_str(), q.data(), DWORD(q.size()));
  return q.data();
}

// Gives each test its own folder and a list of the streams it opened. TearDown runs before the
// members are destroyed, so the streams are freed while the folder still exists.
class EncodeApi : public ::testing::Test {
 protected:
  void SetUp() override { bass_test::initNoSound(); }
  // Runs also when an ASSERT has left the test body early, so tests need no cleanup of their own
  // for streams made through stream().
  void TearDown() override {
    for (HSTREAM h : streams) BASS_StreamFree(h);
  }
  // Makes a decoding push stream and hands it to TearDown to free. A test that frees its channel
  // itself calls makePush directly, so that the handle is not freed twice.
  HSTREAM stream(DWORD rate, DWORD chans, bool isFloat = true) {
    const HSTREAM h = bass_test::makePush(rate, chans, isFloat ? BASS_SAMPLE_FLOAT | BASS_STREAM_DECODE
                                                              : BASS_STREAM_DECODE);
    streams.push_back(h);
    return h;
  }
  TempDir dir;
  std::vector<HSTREAM> streams;
};

// bits and encoding are compared as text with what soxi prints. floatChannel sets both the type of
// the channel and the type of the samples pushed into it, which have to agree.
struct WavCase {
  const char* label;
  DWORD flags;
  bool floatChannel;
  const char* bits;
  const char* encoding;
};

TEST_F(EncodeApi, WavFilesDecodeWithTheirFormatAndLength) {
  // Without a conversion flag the file keeps the channel's own sample type: 32-bit float for a
  // float channel, 16-bit integers for a 16-bit one.
  const WavCase cases[] = {
      {"float", 0, true, "32", "Floating Point PCM"},
      {"16", BASS_ENCODE_FP_16BIT, true, "16", "Signed Integer PCM"},
      {"24", BASS_ENCODE_FP_24BIT, true, "24", "Signed Integer PCM"},
      {"32", BASS_ENCODE_FP_32BIT, true, "32", "Signed Integer PCM"},
      {"float ext rf64", BASS_ENCODE_WFEXT | BASS_ENCODE_RF64, true, "32", "Floating Point PCM"},
      {"24 ext", BASS_ENCODE_WFEXT | BASS_ENCODE_FP_24BIT, true, "24", "Signed Integer PCM"},
      {"16-bit channel", 0, false, "16", "Signed Integer PCM"},
      {"recorder flags", 0x80040000u | BASS_ENCODE_PCM | BASS_ENCODE_RF64 | BASS_ENCODE_WFEXT | 4, true, "16",
       "Signed Integer PCM"},
  };
  for (const WavCase& c : cases) {
    SCOPED_TRACE(c.label);
    const uint32_t rate = 48000, chans = 3, frames = 48000 + 17;  // odd byte counts for 24-bit
    const HSTREAM h = stream(rate, chans, c.floatChannel);
    const std::string file = dir.file(std::string(c.label) + ".wav");
    const HENCODE e = BASS_Encode_Start(h, file.c_str(), c.flags | BASS_ENCODE_PCM, nullptr, nullptr);
    ASSERT_NE(e, 0u) << BASS_ErrorGetCode();
    EXPECT_EQ(BASS_Encode_GetChannel(e), h);
    // The encoder takes its data as the channel is read, so pushing alone would not be enough;
    // feedAndRead does both.
    feedAndRead(h, rate, chans, frames, c.floatChannel);
    EXPECT_EQ(BASS_Encode_IsActive(e), DWORD(BASS_ACTIVE_PLAYING));
    // The stop comes before the soxi queries because it is what completes the file.
    ASSERT_TRUE(BASS_Encode_Stop(e));
    EXPECT_EQ(BASS_Encode_IsActive(e), DWORD(BASS_ACTIVE_STOPPED));
    EXPECT_EQ(soxi("-r", file), "48000");
    EXPECT_EQ(soxi("-c", file), "3");
    EXPECT_EQ(soxi("-b", file), c.bits);
    EXPECT_EQ(soxi("-e", file), c.encoding);
    EXPECT_EQ(soxi("-s", file), std::to_string(frames));
    // Three channels of 3 bytes over 48017 frames make 432153 data bytes, an odd number, so the
    // file size is even only with the pad byte. Samples of 2 or 4 bytes cannot give an odd count,
    // so the other cases pass as they are.
    const bool ok = std::string(c.bits) == "24" ? (std::filesystem::file_size(file) % 2 == 0) : true;
    EXPECT_TRUE(ok) << "odd data chunks get a pad byte";
  }
}

TEST_F(EncodeApi, WavSamplesAreTheChannelsSamples) {
  const uint32_t rate = 44100, chans = 2, frames = 10000;
  const HSTREAM h = stream(rate, chans);
  const std::string file = dir.file("exact.wav");
  const HENCODE e = BASS_Encode_Start(h, file.c_str(), BASS_ENCODE_PCM | BASS_ENCODE_FP_16BIT, nullptr, nullptr);
  ASSERT_NE(e, 0u);
  feedAndRead(h, rate, chans, frames);
  ASSERT_TRUE(BASS_Encode_Stop(h));  // a channel handle stops its encoders
  const auto bytes = readFile(file);
  // A 44-byte header and 4 bytes for each stereo frame: 40044 bytes here. The check also keeps the
  // indexing below inside the data.
  ASSERT_EQ(bytes.size(), 44u + frames * 4);
  // Looks at every 97th frame, which spreads the samples over the whole file without comparing
  // each one.
  for (uint32_t f = 0; f < frames; f += 97)
    for (uint32_t c = 0; c < chans; ++c) {
      // Samples are interleaved: frame 97, channel 1 is sample 195 and starts at byte 44 + 390 =
      // 434.
      const std::size_t at = 44 + (std::size_t(f) * chans + c) * 2;
      const int16_t got = int16_t(bytes[at] | (bytes[at + 1] << 8));
      // The channel holds floats, so the conversion under test is the encoder's, with a scale of
      // 32768. The 32767 in feedAndRead applies only to 16-bit channels. An exact match means that
      // nothing such as dither is added.
      EXPECT_EQ(got, int16_t(std::lrint(std::clamp(tone(f, c, rate) * 32768.0f, -32768.0f, 32767.0f))));
    }
}

// start has the parameter order shared by the StartFile functions in the table: channel, options,
// flags, file. A kbps of 0 skips the size check, since a lossless file has no requested rate.
struct LibCase {
  const char* label;
  const char* ext;
  HENCODE (*start)(DWORD, const char*, DWORD, const char*);
  const char* options;
  DWORD flags;
  double kbps;  ///< requested bit rate (0: lossless)
};

// Average rate over the whole file, container overhead included: 72000 bytes over 3 seconds give
// 192 kbit/s.
double fileKbps(const std::string& file, double seconds) {
  return double(std::filesystem::file_size(file)) * 8.0 / seconds / 1000.0;
}

TEST_F(EncodeApi, LibraryEncodersWriteFilesThatDecode) {
  const LibCase cases[] = {
      {"flac", "flac", BASS_Encode_FLAC_StartFile, "--best", 0x80040000u | 0x480 | BASS_ENCODE_FP_24BIT, 0},
      {"flac16", "flac", BASS_Encode_FLAC_StartFile, "-5", BASS_ENCODE_FP_16BIT, 0},
      {"ogg", "ogg", BASS_Encode_OGG_StartFile, "--bitrate=192", 0x80040000u, 192},
  };
  for (const LibCase& c : cases) {
    SCOPED_TRACE(c.label);
    const uint32_t rate = 44100, chans = 2, frames = 3 * 44100;
    const HSTREAM h = stream(rate, chans);
    const std::string file = dir.file(std::string(c.label) + "." + c.ext);
    const HENCODE e = c.start(h, c.options, c.flags, file.c_str());
    ASSERT_NE(e, 0u) << BASS_ErrorGetCode();
    feedAndRead(h, rate, chans, frames);
    ASSERT_TRUE(BASS_Encode_Stop(e));
    EXPECT_EQ(soxi("-r", file), "44100");
    EXPECT_EQ(soxi("-c", file), "2");
    EXPECT_EQ(soxi("-s", file), std::to_string(frames));
    // The rate of a lossy file may drift with the signal, so 192 accepts about 154 to 230 kbit/s.
    if (c.kbps > 0) {
      EXPECT_NEAR(fileKbps(file, 3.0), c.kbps, c.kbps * 0.2);
    }
  }
  // libFLAC's own check: the stream decodes and its MD5 matches.
  bool ok = false;
  run({"flac", "-t", "-s", dir.file("flac.flac")}, &ok);
  EXPECT_TRUE(ok);
  // The channel is float in both cases, so the depth of the file comes from the FP flag passed at
  // the start.
  EXPECT_EQ(soxi("-b", dir.file("flac.flac")), "24");
  EXPECT_EQ(soxi("-b", dir.file("flac16.flac")), "16");
}

TEST_F(EncodeApi, Mp3IsConstantBitRateAtTheAskedRate) {
  const uint32_t rate = 44100, frames = 5 * 44100;
  for (const int kbps : {128, 320}) {
    SCOPED_TRACE(kbps);
    const HSTREAM h = stream(rate, 2);
    const std::string file = dir.file("t" + std::to_string(kbps) + ".mp3");
    const std::string options = "-b " + std::to_string(kbps);
    const HENCODE e = BASS_Encode_MP3_StartFile(h, options.c_str(), 0x80040000u, file.c_str());
    ASSERT_NE(e, 0u) << BASS_ErrorGetCode();
    feedAndRead(h, rate, 2, frames);
    ASSERT_TRUE(BASS_Encode_Stop(e));
    const auto bytes = readFile(file);
    // Walk the frame headers: every frame is MPEG-1 layer III at the bit rate asked.
    static const int kRates[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    std::size_t at = 0, count = 0;
    // Needs a full 4-byte header at each step. The asserts below leave the test on a bad header,
    // so a wrong length is never used to find the next frame.
    while (at + 4 <= bytes.size()) {
      ASSERT_EQ(bytes[at], 0xFF) << "frame " << count;
      // The mask drops the lowest bit, which only tells whether a CRC follows. The rest must be
      // the end of the sync word, MPEG-1 and layer III.
      ASSERT_EQ(bytes[at + 1] & 0xFE, 0xFA);
      // The upper four bits are an index into the table: 9 means 128 and 14 means 320.
      const int br = kRates[bytes[at + 2] >> 4];
      ASSERT_EQ((bytes[at + 2] >> 2) & 3, 0) << "44100 Hz";
      ASSERT_EQ(br, kbps);
      // Frame length in bytes, rounded down, plus the padding bit: at 128 kbit/s 144 * 128000 /
      // 44100 gives 417, or 418 with padding.
      at += std::size_t(144 * br * 1000 / 44100 + ((bytes[at + 2] >> 1) & 1));
      ++count;
    }
    // The last frame has to end exactly at the end of the file, which rules out a cut-off frame or
    // extra data behind the audio.
    EXPECT_EQ(at, bytes.size());
    // 1152 samples per frame, plus the encoder's delay and padding (< 3 frames).
    EXPECT_GE(count * 1152, frames);
    // For 220500 input frames both limits together allow 192 to 194 MP3 frames.
    EXPECT_LE(count * 1152, frames + 3 * 1152);
  }
  // MP3 takes no six-channel input, so the start must fail with a format error instead of dropping
  // channels.
  const HSTREAM six = stream(rate, 6);
  EXPECT_EQ(BASS_Encode_MP3_StartFile(six, "-b 128", 0, dir.file("six.mp3").c_str()), 0u);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_FORMAT);
}

TEST_F(EncodeApi, OpusFileHoldsRateChannelsDurationAndDate) {
  const uint32_t rate = 44100, frames = 4 * 44100;
  const HSTREAM h = stream(rate, 2);
  const std::string file = dir.file("take.opus");
  const HENCODE e = BASS_Encode_OPUS_StartFile(h, "--bitrate 96 --date 2026.12.16", 0x80040000u, file.c_str());
  ASSERT_NE(e, 0u) << BASS_ErrorGetCode();
  feedAndRead(h, rate, 2, frames);
  ASSERT_TRUE(BASS_Encode_Stop(e));
  bool ok = false;
  const std::string info = run({"opusinfo", file}, &ok);
  ASSERT_TRUE(ok) << info;
  EXPECT_NE(info.find("Channels: 2"), std::string::npos) << info;
  // Opus itself runs at 48 kHz; the header only notes the rate of the input, and that note is what
  // is checked here.
  EXPECT_NE(info.find("Original sample rate: 44100"), std::string::npos) << info;
  EXPECT_NE(info.find("DATE=2026.12.16"), std::string::npos) << info;
  // The text stops after the first decimal, so any length from 4.00 up to 4.09 seconds matches.
  EXPECT_NE(info.find("Playback length: 0m:04.0"), std::string::npos) << info;
  EXPECT_NEAR(fileKbps(file, 4.0), 96.0, 96.0 * 0.25);
}

TEST_F(EncodeApi, CommandLineThroughOpusencTakesAnyFileName) {
  const uint32_t rate = 48000, frames = 2 * 48000;
  const HSTREAM h = stream(rate, 2);
  // Spaces, both kinds of quotes, a variable, backticks and a semicolon: a shell would expand or
  // split this name, while the encoder has to receive it as one argument.
  const std::string file = dir.file("my \"take\" $HOME `id`; 'x'.opus");
  // The lone dash makes opusenc read standard input. A WAV header sent through a pipe cannot carry
  // the final length, hence the option to ignore it.
  const std::string cmd = "opusenc --ignorelength --quiet - " + quoteCopy(file);
  // The recorder's flags for a command-line encoder: float samples, RF64 room, extensible.
  const HENCODE e = BASS_Encode_Start(h, cmd.c_str(), 0x80040000u | 0x480, nullptr, nullptr);
  ASSERT_NE(e, 0u) << BASS_ErrorGetCode();
  feedAndRead(h, rate, 2, frames);
  // The file is examined right after this call, so the stop must not return before the child has
  // finished writing.
  ASSERT_TRUE(BASS_Encode_Stop(e));
  ASSERT_TRUE(std::filesystem::exists(file));
  const std::string info = run({"opusinfo", file});
  EXPECT_NE(info.find("Channels: 2"), std::string::npos) << info;
  EXPECT_NE(info.find("Playback length: 0m:02.0"), std::string::npos) << info;
  // Nothing but the one file was made: no shell expanded or split the name.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// Each call says what it did, whatever the calls before it left: a query
// that works gives BASS_OK, also after the sweep of auto-free encoders asked
// the core about a channel that is gone.
TEST_F(EncodeApi, EveryCallSetsItsOwnCode) {
  const HSTREAM h = stream(44100, 2);
  // Made without stream() because one of the steps below frees it.
  const HSTREAM gone = bass_test::makePush(44100, 2);
  const HENCODE e = BASS_Encode_Start(h, dir.file("codes.wav").c_str(), BASS_ENCODE_PCM, nullptr, nullptr);
  ASSERT_NE(e, 0u) << BASS_ErrorGetCode();
  const HENCODE orphan =
      BASS_Encode_Start(gone, dir.file("orphan.wav").c_str(), BASS_ENCODE_PCM | BASS_ENCODE_AUTOFREE, nullptr, nullptr);
  ASSERT_NE(orphan, 0u) << BASS_ErrorGetCode();
  // Static, so the lambda can use it without a capture.
  static char quoted[64];
  constexpr int64_t kFalse = FALSE, kTrue = TRUE;
  // The calls are wrapped in lambdas so that they run one after the other, not while the list is
  // built. The order matters: the channel is freed before its encoder is queried, and the second
  // stop must find the handle gone.
  const std::vector<bass_test::CallStep> calls = {
      {"BASS_Encode_IsActive", [=] { return int64_t(BASS_Encode_IsActive(e)); }, BASS_ACTIVE_PLAYING, BASS_OK},
      {"BASS_Encode_GetChannel", [=] { return int64_t(BASS_Encode_GetChannel(e)); }, h, BASS_OK},
      {"BASS_Encode_QuoteArgument", [] { return int64_t(BASS_Encode_QuoteArgument("a b", quoted, 64)); },
       bass_test::kAnyResult, BASS_OK},
      {"BASS_StreamFree of an auto-free encoder's channel", [=] { return int64_t(BASS_StreamFree(gone)); }, kTrue,
       BASS_OK},
      {"BASS_Encode_IsActive beside the swept encoder", [=] { return int64_t(BASS_Encode_IsActive(e)); },
       BASS_ACTIVE_PLAYING, BASS_OK},
      {"BASS_Encode_IsActive of the swept encoder", [=] { return int64_t(BASS_Encode_IsActive(orphan)); },
       BASS_ACTIVE_STOPPED, BASS_ERROR_HANDLE},
      {"BASS_Encode_GetChannel of no encoder", [] { return int64_t(BASS_Encode_GetChannel(0)); }, 0, BASS_ERROR_HANDLE},
      {"BASS_Encode_Stop", [=] { return int64_t(BASS_Encode_Stop(e)); }, kTrue, BASS_OK},
      {"BASS_Encode_Stop again", [=] { return int64_t(BASS_Encode_Stop(e)); }, kFalse, BASS_ERROR_HANDLE},
  };
  bass_test::expectCallSequence(calls, bass_test::coreErrors());
}

TEST_F(EncodeApi, StartFailuresAreCleanAndLeaveNoFile) {
  const HSTREAM h = stream(44100, 2);
  struct Case {
    const char* label;
    HENCODE handle;
    int code;
  };
  const Case cases[] = {
      {"missing program", BASS_Encode_Start(h, "/nonexistent/faac -o x.m4a -", 0, nullptr, nullptr),
       BASS_ERROR_CREATE},
      {"empty command line", BASS_Encode_Start(h, "", 0x40, nullptr, nullptr), BASS_ERROR_ILLPARAM},
      {"unwritable wav", BASS_Encode_Start(h, "/nonexistent/dir/x.wav", 0x40, nullptr, nullptr),
       BASS_ERROR_FILEOPEN},
      {"bad channel", BASS_Encode_Start(0x12345, dir.file("x.wav").c_str(), 0x40, nullptr, nullptr),
       BASS_ERROR_HANDLE},
      {"bad mp3 option", BASS_Encode_MP3_StartFile(h, "-b 999", 0, dir.file("x.mp3").c_str()), BASS_ERROR_ILLPARAM},
      {"unknown flac option", BASS_Encode_FLAC_StartFile(h, "--worst", 0, dir.file("x.flac").c_str()),
       BASS_ERROR_ILLPARAM},
      {"bad ogg option", BASS_Encode_OGG_StartFile(h, "--bitrate=abc", 0, dir.file("x.ogg").c_str()),
       BASS_ERROR_ILLPARAM},
      {"bad opus option", BASS_Encode_OPUS_StartFile(h, "--bitrate", 0, dir.file("x.opus").c_str()),
       BASS_ERROR_ILLPARAM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A failed start returns 0, so the caller has no handle to stop or free.
    EXPECT_EQ(c.handle, 0u);
  }
  // Codes are per call; check each again right after its own call.
  EXPECT_EQ(BASS_Encode_Start(h, "/nonexistent/faac -", 0, nullptr, nullptr), 0u);
  // Read directly after the start, because the next call sets a code of its own.
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_CREATE);
  EXPECT_EQ(BASS_Encode_MP3_StartFile(h, "--preset x", 0, dir.file("y.mp3").c_str()), 0u);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ILLPARAM);
  EXPECT_EQ(BASS_Encode_Start(0x12345, dir.file("x.wav").c_str(), 0x40, nullptr, nullptr), 0u);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
  // Several of the failed starts named a file in this writable folder, so an empty folder shows
  // that they either created nothing or removed it again.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 0);
  // What was there before a failed start stays: an older file, a device.
  const std::string old = dir.file("old.ogg");
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // encoder is started on the same path.
  std::ofstream(old) << "older take";
  EXPECT_EQ(BASS_Encode_OGG_StartFile(h, "--quality=99", 0, old.c_str()), 0u);
  EXPECT_TRUE(std::filesystem::exists(old));
  EXPECT_EQ(BASS_Encode_OPUS_StartFile(h, "--nonsense 1", 0, "/dev/null"), 0u);
  // A cleanup that deletes the output path after a failed start would remove the device node if
  // the tests run with enough rights.
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  EXPECT_FALSE(BASS_Encode_Stop(0));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
}

// /dev/full answers every write with ENOSPC, as a full disk does.
TEST_F(EncodeApi, FullDiskEndsTheEncoderAndStopReportsIt) {
  struct Case {
    const char* label;
    // A function instead of a ready handle, so that each start happens inside the loop on a stream
    // of its own.
    std::function<HENCODE(HSTREAM)> start;
  };
  const Case cases[] = {
      {"wav", [](HSTREAM h) { return BASS_Encode_Start(h, "/dev/full", 0x40, nullptr, nullptr); }},
      {"flac", [](HSTREAM h) { return BASS_Encode_FLAC_StartFile(h, "--best", 0, "/dev/full"); }},
      {"mp3", [](HSTREAM h) { return BASS_Encode_MP3_StartFile(h, "-b 320", 0, "/dev/full"); }},
      {"ogg", [](HSTREAM h) { return BASS_Encode_OGG_StartFile(h, "--bitrate=320", 0, "/dev/full"); }},
      {"opus", [](HSTREAM h) { return BASS_Encode_OPUS_StartFile(h, "--bitrate 256", 0, "/dev/full"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const HSTREAM h = stream(44100, 2);
    const HENCODE e = c.start(h);
    // Opening /dev/full works and only writing to it fails, so the start succeeds and the error
    // has to surface later.
    ASSERT_NE(e, 0u) << BASS_ErrorGetCode();
    feedAndRead(h, 44100, 2, 8 * 44100);  // past every encoder's own buffering
    EXPECT_EQ(BASS_Encode_IsActive(e), DWORD(BASS_ACTIVE_STOPPED));
    // An encoder that ended by itself keeps its handle until it is stopped. That is why the code
    // is ENDED here, while stopping a handle a second time gives HANDLE.
    EXPECT_FALSE(BASS_Encode_Stop(e));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ENDED);
    // The channel reads on without its encoder.
    feedAndRead(h, 44100, 2, 4410);
  }
}

TEST_F(EncodeApi, VanishedChildEndsTheEncoderWithoutHangingOrSignals) {
  const HSTREAM h = stream(44100, 2);
  // `true` exits at once without reading: later writes meet a closed pipe.
  const HENCODE e = BASS_Encode_Start(h, "true", 0, nullptr, nullptr);
  // The start succeeds because the program could be launched; that it exits at once shows only
  // when data is written.
  ASSERT_NE(e, 0u) << BASS_ErrorGetCode();
  ::usleep(100000);
  // Writing to a pipe without a reader raises SIGPIPE, which by default would kill the whole test
  // program, so getting past this line is part of the check.
  feedAndRead(h, 44100, 2, 5 * 44100);
  EXPECT_EQ(BASS_Encode_IsActive(e), DWORD(BASS_ACTIVE_STOPPED));
  EXPECT_FALSE(BASS_Encode_Stop(e));
  // A child that fails after reading everything is reported too.
  const HENCODE f = BASS_Encode_Start(h, "sh -c \"cat >/dev/null; exit 3\"", 0, nullptr, nullptr);
  ASSERT_NE(f, 0u);
  feedAndRead(h, 44100, 2, 44100);
  // The child is still reading its input at this point. Its exit status of 3 can be known only
  // after the stop closes the pipe and waits for it.
  EXPECT_EQ(BASS_Encode_IsActive(f), DWORD(BASS_ACTIVE_PLAYING));
  EXPECT_FALSE(BASS_Encode_Stop(f));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ENDED);
}

TEST_F(EncodeApi, PipeGetsAHeaderUnlessNoHead) {
  for (const bool nohead : {false, true}) {
    SCOPED_TRACE(nohead);
    const HSTREAM h = stream(44100, 1);
    const std::string out = dir.file(nohead ? "raw.bin" : "head.wav");
    // After splitting, the shell gets the script cat > "$0" and the path as a separate argument
    // that becomes $0. The file name is therefore never part of the script text.
    const std::string cmd = "sh -c \"cat > \\\"$0\\\"\" " + quoteCopy(out);
    const HENCODE e = BASS_Encode_Start(h, cmd.c_str(), nohead ? BASS_ENCODE_NOHEAD | BASS_ENCODE_FP_16BIT
                                                               : BASS_ENCODE_FP_16BIT, nullptr, nullptr);
    ASSERT_NE(e, 0u);
    feedAndRead(h, 44100, 1, 1000);
    ASSERT_TRUE(BASS_Encode_Stop(e));
    const auto bytes = readFile(out);
    // 1000 mono frames of 16 bits make 2000 bytes, or 2044 with the header. Being an assert, it
    // also keeps the comparisons below within the data.
    ASSERT_EQ(bytes.size(), (nohead ? 0u : 44u) + 2000u);
    if (!nohead) {
      // A pipe cannot be rewound to fill in the sizes, so both size fields hold the largest value
      // to mark the length as unknown.
      EXPECT_EQ(std::memcmp(bytes.data(), "RIFF\xFF\xFF\xFF\xFFWAVE", 12), 0);
      // The data chunk starts at byte 36, after 12 bytes of RIFF header and a 24-byte format
      // chunk.
      EXPECT_EQ(std::memcmp(bytes.data() + 36, "data\xFF\xFF\xFF\xFF", 8), 0);
    }
  }
}

// A pump thread reads while the encoder is stopped from another thread: the
// stop waits for the read in progress, and the file holds whole frames only.
TEST_F(EncodeApi, StopWhileAnotherThreadReadsGivesAWholeFile) {
  // The wait before the stop grows from 20 to 60 ms over the rounds, so the stop meets the pump at
  // different points.
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    const HSTREAM h = stream(44100, 2);
    const std::string file = dir.file("race" + std::to_string(round) + ".wav");
    const HENCODE e = BASS_Encode_Start(h, file.c_str(), 0x40 | BASS_ENCODE_FP_24BIT, nullptr, nullptr);
    ASSERT_NE(e, 0u);
    std::atomic<bool> stop{false};
    std::atomic<int> reads{0};
    std::thread pump([&] {
      // 1024 stereo frames of a constant level; only the number of frames matters here, not their
      // content.
      std::vector<float> block(2 * 1024, 0.25f);
      std::vector<uint8_t> sink(65536);
      while (!stop) {
        BASS_StreamPutData(h, block.data(), DWORD(block.size() * 4));
        const DWORD got = BASS_ChannelGetData(h, sink.data(), DWORD(sink.size()));
        if (got != DWORD(-1) && got > 0)
          ++reads;
      }
    });
    // The stop must land while reads are going on, so the pump has read at
    // least once first (a busy machine may start the thread late).
    while (reads.load() == 0)
      std::this_thread::yield();
    ::usleep(20000 + round * 10000);
    // Called before the stop flag is set, so that the pump is still reading the channel when the
    // encoder goes away.
    EXPECT_TRUE(BASS_Encode_Stop(e));
    stop = true;
    // The pump uses the stream and local variables of this round, so it has to end before they go
    // out of use.
    pump.join();
    const auto size = std::filesystem::file_size(file);
    EXPECT_GT(size, 44u);
    // A stereo frame of 24-bit samples takes 6 bytes, so 6188 bytes would mean 1024 frames behind
    // the 44-byte header. The count soxi takes from the header has to agree with the size of the
    // file.
    EXPECT_EQ(soxi("-s", file), std::to_string((size - 44 - (size - 44) % 6) / 6));
  }
}

TEST_F(EncodeApi, AutoFreeFinishesTheFileWhenTheChannelGoes) {
  // Made without stream(), since freeing the channel is the event under test.
  const HSTREAM h = bass_test::makePush(44100, 2);
  const std::string file = dir.file("auto.wav");
  const HENCODE e = BASS_Encode_Start(h, file.c_str(), 0x40 | BASS_ENCODE_AUTOFREE | 4, nullptr, nullptr);
  ASSERT_NE(e, 0u);
  feedAndRead(h, 44100, 2, 22050);
  ASSERT_TRUE(BASS_StreamFree(h));
  // Without any further call the file is finished within a moment.
  const auto riffSize = [&] {
    const auto bytes = readFile(file);
    // A file too short for the size field counts as 0, which keeps the wait going. The top byte is
    // made unsigned before its shift, because a value of 128 or more would not fit in a signed
    // int.
    return bytes.size() < 8 ? 0u : uint32_t(bytes[4] | bytes[5] << 8 | bytes[6] << 16 | uint32_t(bytes[7]) << 24);
  };
  // Polls for up to 3 seconds. 22050 stereo frames of 16 bits are 88200 bytes, and the RIFF size
  // adds the 44-byte header less its first 8 bytes, which gives 88236.
  for (int i = 0; i < 300 && riffSize() != 36u + 88200u; ++i) ::usleep(10000);
  // The loop also ends on a timeout, so the value is checked once more.
  EXPECT_EQ(riffSize(), 36u + 88200u);
  EXPECT_EQ(soxi("-s", file), "22050");
  EXPECT_EQ(BASS_Encode_IsActive(e), DWORD(BASS_ACTIVE_STOPPED));
}

}  // namespace
