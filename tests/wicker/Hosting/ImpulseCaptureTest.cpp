// Impulse responses of hosted plug-ins written as WAV files into the user's
// documents folder (a private one here): LSP's pure delay, Dragonfly's
// stereo room, the numbering past earlier files, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "HostedValueFixtures.h"
#include "HostingFixtures.h"
#include "Wicker/Hosting/ImpulseCapture.h"
#include "Wicker/Hosting/VST2/CVSTPluginPropertyValue.h"

namespace Wicker::Audio::PluginHost {
namespace {

namespace fs = std::filesystem;
using lmx::hosting_test::kDragonflyRoom;
using lmx::hosting_test::kLspFolder;
using lmx::hosting_test::PreferencesModel;
using VSTHost::CVSTPluginAdapter;
using VSTHost::CVSTPluginPropertyValue;

/// HOME and the XDG documents folder pointed into a temporary folder.
class PrivateDocuments {
public:
  // The Docs folder is named but not created, so a test that puts a file there before the first
  // capture has to make it first. Both variables are saved before either is overwritten, because
  // the destructor restores from those copies.
  PrivateDocuments() : mDocuments(mTemp.path() + "/Docs") {
    Save("HOME");
    Save("XDG_CONFIG_HOME");
    setenv("HOME", mTemp.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (mTemp.path() + "/.config").c_str(), 1);
    fs::create_directories(mTemp.path() + "/.config");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before a capture can look for it. $HOME is written literally; whoever reads the entry
    // expands it with the HOME set above, which gives the same path as mDocuments.
    std::ofstream(mTemp.path() + "/.config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n";
  }
  ~PrivateDocuments() {
    // Save records an unset variable as an empty string, so an empty value here means removing the
    // variable, not setting it to nothing.
    for (auto& [name, value] : mSaved)
      if (value.empty())
        unsetenv(name.c_str());
      else
        setenv(name.c_str(), value.c_str(), 1);
  }
  const std::string& folder() const { return mDocuments; }

private:
  // Copies the text into a string, since a later setenv may invalidate the pointer that getenv
  // returned.
  void Save(const char* name) {
    const char* value = std::getenv(name);
    mSaved.emplace_back(name, value != nullptr ? value : "");
  }
  // Must stay declared ahead of mDocuments: members are initialised in declaration order and the
  // constructor builds mDocuments from mTemp.path().
  lmx::test::TempFolder mTemp{"documents"};
  std::string mDocuments;
  std::vector<std::pair<std::string, std::string>> mSaved;
};

/// Reads the 32-bit float samples of a WAV file we wrote (44-byte header).
std::vector<float> readSamples(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A missing file reads as zero bytes and ends up here too, so callers see an empty vector for
  // both a missing and a truncated file. The check also keeps the unsigned subtraction below from
  // wrapping.
  if (bytes.size() < 44)
    return {};
  // The division drops an incomplete last sample. A 304-byte file gives (304 - 44) / 4 = 65
  // samples.
  std::vector<float> samples((bytes.size() - 44) / 4);
  std::memcpy(samples.data(), bytes.data() + 44, samples.size() * 4);
  return samples;
}

// Returns what sox prints for one header field, without the line end. If the pipe can't be opened
// or sox prints nothing, the result is empty and the caller's comparison fails.
std::string soxInfo(const std::string& path, const char* option) {
  // sox warns on stderr that the float format chunk has no extension part.
  const std::string command = "sox --i " + std::string(option) + " '" + path + "' 2>/dev/null";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, pipe))
      out += line;
    pclose(pipe);
  }
  // sox ends its answer with a newline, which would make "48000\n" differ from the expected
  // "48000".
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
    out.pop_back();
  return out;
}

// Has an independent reader confirm the header. The values are compared as text because that is
// how sox reports them.
void expectFloatWav(const std::string& path, const char* rate, const char* channels) {
  if (!fs::exists("/usr/bin/sox"))
    return; // the samples are still read back by hand
  EXPECT_EQ(soxInfo(path, "-r"), rate);
  EXPECT_EQ(soxInfo(path, "-c"), channels);
  EXPECT_EQ(soxInfo(path, "-b"), "32");
  EXPECT_EQ(soxInfo(path, "-e"), "Floating Point PCM");
}

// The value from load() is a local of the test body, so it is destroyed before preferences and
// config, to which load() connected it. documents is the first member and so the last destroyed:
// the environment is restored after the rest has gone.
class ImpulseCapture : public ::testing::Test {
protected:
  /// A value holding path, its folder as the plug-in folder.
  std::unique_ptr<CVSTPluginPropertyValue> load(const std::string& path) {
    // The preferences have to exist and be connected before LoadPlugin runs. A second load() in
    // the same test would replace the model that the first value is connected to.
    preferences = std::make_unique<PreferencesModel>(fs::path(path).parent_path().string());
    auto value = std::make_unique<CVSTPluginPropertyValue>();
    preferences->connect(*value, &config);
    // An ASSERT can't be used in a function that returns a value, so a failed load still returns
    // here. That is why the tests check GetPlugin() for null before they go on.
    EXPECT_TRUE(value->LoadPlugin(path, 0));
    return value;
  }
  // Needs a loaded plug-in, as GetPlugin() is dereferenced unchecked. The reference cast throws
  // std::bad_cast if the instance is not a VST2 adapter.
  static AEffect* effectOf(CVSTPluginPropertyValue& value) {
    return dynamic_cast<CVSTPluginAdapter&>(value.GetPlugin()->Get()).GetEffect();
  }

  PrivateDocuments documents;
  AudioConfig config{48000.0, 512, -1, -1, 0, 0};
  std::unique_ptr<PreferencesModel> preferences;
};

// An impulse at frame 0 leaves a 64-sample delay at frame 64. Frames 0 to 64 make 65, so the
// capture has to stop right after the last sound instead of padding up to a block of 512.
TEST_F(ImpulseCapture, APureDelayOf64SamplesGives65FramesEndingInOne) {
  const std::string path = std::string(kLspFolder) + "comp-delay-mono.so";
  LMX_REQUIRE_PEER(path);
  lmx::hosting_test::keepPeerMapped(path);
  auto value = load(path);
  ASSERT_NE(value->GetPlugin(), nullptr);
  AEffect* effect = effectOf(*value);
  effect->setParameter(effect, 3, 0.0064f); // "samp": 64 samples
  std::string file, error;
  ASSERT_TRUE(CaptureValueAsImpulse(*value, config, &preferences->model, &file, &error)) << error;
  EXPECT_EQ(fs::path(file).parent_path().string(), documents.folder());
  const std::vector<float> samples = readSamples(file);
  // Fatal on purpose: back() on an empty vector is undefined.
  ASSERT_EQ(samples.size(), 65u);
  EXPECT_EQ(samples.back(), 1.0f);
  // The bound leaves out the last sample, checked above. Exact comparison is right because a pure
  // delay moves samples without computing new ones.
  for (std::size_t i = 0; i + 1 < samples.size(); ++i)
    EXPECT_EQ(samples[i], 0.0f) << i;
  expectFloatWav(file, "48000", "1");
}

TEST_F(ImpulseCapture, DragonflysRoomGivesTwoDifferentChannels) {
  LMX_REQUIRE_PEER(kDragonflyRoom);
  lmx::hosting_test::keepPeerMapped(kDragonflyRoom);
  auto value = load(kDragonflyRoom);
  ASSERT_NE(value->GetPlugin(), nullptr);
  std::string file, error;
  // Changed after loading, so the header checked at the end must carry the rate passed to the
  // capture, not the 48000 the value was loaded with.
  config.sampleRate = 44100.0;
  ASSERT_TRUE(CaptureValueAsImpulse(*value, config, &preferences->model, &file, &error)) << error;
  const std::vector<float> samples = readSamples(file);
  ASSERT_GT(samples.size(), 2u);
  // Samples are interleaved left, right. An even count keeps samples[i + 1] in range in the loop
  // below.
  ASSERT_EQ(samples.size() % 2, 0u);
  bool differ = false;
  for (std::size_t i = 0; i < samples.size(); i += 2)
    differ = differ || samples[i] != samples[i + 1];
  EXPECT_TRUE(differ);
  expectFloatWav(file, "44100", "2");
}

TEST_F(ImpulseCapture, NumberingContinuesPastEarlierFilesAndFailuresDoNotAdvanceIt) {
  const std::string path = std::string(kLspFolder) + "comp-delay-mono.so";
  LMX_REQUIRE_PEER(path);
  lmx::hosting_test::keepPeerMapped(path);
  auto value = load(path);
  ASSERT_NE(value->GetPlugin(), nullptr);
  fs::create_directories(documents.folder());
  // Read instead of assumed to be 1, because other captures in the same process advance the
  // counter. With first = 1, IRCapture1 is taken, the capture writes IRCapture2 and the counter
  // moves to 3; the refusal leaves it at 3 and the last capture writes IRCapture3.
  const int first = ImpulseCaptureCounter();
  const std::string earlier = documents.folder() + "/IRCapture" + std::to_string(first) + ".wav";
  std::ofstream(earlier) << "an earlier session's capture";

  std::string file, error;
  ASSERT_TRUE(CaptureValueAsImpulse(*value, config, &preferences->model, &file, &error)) << error;
  EXPECT_EQ(fs::path(file).filename(), "IRCapture" + std::to_string(first + 1) + ".wav");
  EXPECT_EQ(fs::file_size(earlier), std::strlen("an earlier session's capture"));

  // A rate of 0 is refused: no file, the number stays.
  AudioConfig none = config;
  none.sampleRate = 0.0;
  EXPECT_FALSE(CaptureValueAsImpulse(*value, none, &preferences->model, &file, &error));
  EXPECT_EQ(ImpulseCaptureCounter(), first + 2);
  ASSERT_TRUE(CaptureValueAsImpulse(*value, config, &preferences->model, &file, &error)) << error;
  EXPECT_EQ(fs::path(file).filename(), "IRCapture" + std::to_string(first + 2) + ".wav");
}

// LSP's delay with its wet and dry levels at their minimum gives silence
// from the first block. The file is there with its headers and no samples,
// the capture says so, and the next capture (the wet level back) takes that
// file's name over.
TEST_F(ImpulseCapture, ASilentPluginLeavesAHeaderOnlyFileThatTheNextCaptureReplaces) {
  const std::string path = std::string(kLspFolder) + "comp-delay-mono.so";
  LMX_REQUIRE_PEER(path);
  lmx::hosting_test::keepPeerMapped(path);
  auto value = load(path);
  ASSERT_NE(value->GetPlugin(), nullptr);
  AEffect* effect = effectOf(*value);
  constexpr int kDry = 8, kWet = 9;
  // Kept so that the level can be put back for the second capture. The dry level stays at 0 there,
  // so the wet path alone must give the sound.
  const float wet = effect->getParameter(effect, kWet);
  effect->setParameter(effect, kDry, 0.0f);
  effect->setParameter(effect, kWet, 0.0f);
  const int first = ImpulseCaptureCounter();
  // Worked out before the call, since the capture returns false although it leaves a file behind.
  const std::string expected = documents.folder() + "/IRCapture" + std::to_string(first) + ".wav";
  std::string file, error;
  EXPECT_FALSE(CaptureValueAsImpulse(*value, config, &preferences->model, &file, &error));
  EXPECT_EQ(error, "The plug-in gave no sound");
  ASSERT_TRUE(fs::exists(expected)) << "no file for a silent plug-in";
  std::ifstream in(expected, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Guards the fixed offsets below, the last of which reads bytes 40 to 43.
  ASSERT_EQ(bytes.size(), 44u);
  // WAV numbers are little-endian. Bytes 0x80 0xBB give 0x80 | 0xBB << 8 = 48000; the shift binds
  // tighter than the or.
  const auto u16 = [&](std::size_t at) { return static_cast<std::uint32_t>(bytes[at] | bytes[at + 1] << 8); };
  const auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 when there are no samples.
  EXPECT_EQ(u32(4), 36u);
  EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(u16(20), 3u) << "IEEE float";
  EXPECT_EQ(u16(22), 1u) << "one channel";
  EXPECT_EQ(u32(24), 48000u);
  EXPECT_EQ(u16(34), 32u);
  EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
  EXPECT_EQ(u32(40), 0u) << "no samples";
  EXPECT_EQ(ImpulseCaptureCounter(), first) << "a failed capture keeps the number";

  effect->setParameter(effect, kWet, wet);
  ASSERT_TRUE(CaptureValueAsImpulse(*value, config, &preferences->model, &file, &error)) << error;
  // Unlike the earlier session's file in the numbering test, this existing file is not skipped.
  EXPECT_EQ(file, expected) << "the silent capture's file is overwritten";
  EXPECT_GT(readSamples(file).size(), 0u);
  EXPECT_EQ(ImpulseCaptureCounter(), first + 1);
}

TEST_F(ImpulseCapture, RatesOfZeroOrLessAreRefusedWithoutAFile) {
  const std::string path = std::string(kLspFolder) + "comp-delay-mono.so";
  LMX_REQUIRE_PEER(path);
  lmx::hosting_test::keepPeerMapped(path);
  auto value = load(path);
  ASSERT_NE(value->GetPlugin(), nullptr);
  Plugin::IAudioProcessor& processor = value->GetPlugin()->Get().GetAudioProcessor();
  // Made beforehand so that the absence of the target can't be put down to a missing folder.
  fs::create_directories(documents.folder());
  const std::string target = documents.folder() + "/refused.wav";
  // NaN is in the list because it compares false with everything: a check written as rate <= 0
  // would let it through.
  for (double rate : {0.0, -48000.0, std::nan("")}) {
    std::string error;
    EXPECT_FALSE(CaptureImpulseResponse(processor, rate, 512, target, &error)) << rate;
    EXPECT_EQ(error, "The sample rate must be above 0");
    EXPECT_FALSE(fs::exists(target));
  }
}

TEST(ImpulseCaptureFiles, TheNextNumberSkipsExistingFiles) {
  lmx::test::TempFolder temp("captures");
  std::ofstream(temp.file("IRCapture1.wav")) << "x";
  std::ofstream(temp.file("IRCapture2.wav")) << "x";
  int number = 1;
  EXPECT_EQ(NextImpulseCaptureFile(temp.path(), number), temp.file("IRCapture3.wav"));
  EXPECT_EQ(number, 3);
  // No IRCapture0.wav exists, yet starting from 0 does not yield that name: numbering begins at 1
  // and then skips 1 and 2 as before.
  number = 0;
  EXPECT_EQ(NextImpulseCaptureFile(temp.path(), number), temp.file("IRCapture3.wav"));
}

} // namespace
} // namespace Wicker::Audio::PluginHost
