// A saved song's slot through the build's wrenfold.so in the test host,
// with plug-ins of one file name in both home folders (~/.vst, then
// ~/.lxvst) and no folder setting: the hosting tests' recording plug-in
// (which adds 1 to every sample and logs its calls) and their list plug-in
// (another ID). A fresh instance given the saved chunk gets the song's
// plug-in with its saved parameters: the one in the folder it was saved
// from, not a namesake of another ID or another copy earlier in the list;
// an older song that names the file alone finds it by the saved ID. A
// plug-in whose file is missing leaves the slot empty, and its record
// (path, ID, name, saved state) stays in the song through two save/open
// cycles; once the file is back, the plug-in and its state come back.
#include "editor/SlotChunks.h"

#include "platform/os/SharedLibrary.h"
#include "platform/vst2/host/Plugin.h"
#include "platform/vst2/host/RecordingHost.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using platform::vst2::host::PlanarBuffer;
using platform::vst2::host::Plugin;
using platform::vst2::host::RecordingHost;

namespace {

namespace fs = std::filesystem;

const std::string kModule = WRENFOLD_MODULE;
constexpr float kRate = 48000.0f;
constexpr int kBlock = 256;
constexpr std::int32_t kRecorderID = ('L' << 24) | ('m' << 16) | ('R' << 8) | 'c';
// The recorder's parameters as the song saved them (its defaults are 0).
const std::vector<std::pair<int, double>> kSaved = {{1, 0.25}, {2, 0.625}};

/// A plug-in copied into a folder of the home, held open by the test so
/// that its log and values are the ones the slot's loads see.
class CPlacedPlugin {
public:
  CPlacedPlugin(const std::string& source, const fs::path& target) : mPath(target.string()) {
    fs::create_directories(target.parent_path());
    fs::copy_file(source, target, fs::copy_options::overwrite_existing);
    std::string error;
    EXPECT_TRUE(mLibrary.open(mPath, error)) << error;
  }
  const std::string& path() const { return mPath; }
  /// The recorder's log of calls ("" for another plug-in).
  std::string log() const {
    auto read = reinterpret_cast<int (*)(char*, int)>(mLibrary.symbol("lmx_recorder_log"));
    if (read == nullptr)
      return {};
    std::vector<char> text(static_cast<std::size_t>(read(nullptr, 0)) + 1);
    read(text.data(), static_cast<int>(text.size()));
    return text.data();
  }
  /// Forgets the calls and the parameter values the recorder was given.
  void reset() const {
    if (auto clear = reinterpret_cast<void (*)()>(mLibrary.symbol("lmx_recorder_clear")))
      clear();
    if (auto values = reinterpret_cast<void (*)()>(mLibrary.symbol("lmx_recorder_reset_values")))
      values();
  }

private:
  std::string mPath;
  platform::os::SharedLibrary mLibrary;
};

/// Each case in a home of its own with ~/.vst and ~/.lxvst (a module file
/// is never written over while a case before may hold it mapped), and no
/// folder named by the environment.
class SlotRecord : public ::testing::Test {
protected:
  SlotRecord() {
    unsetenv("VST_PATH");
    unsetenv("LXVST_PATH");
  }
  /// Makes name's home the current one.
  void useHome(const std::string& name) {
    current = home.subdir(name);
    setenv("HOME", current.c_str(), 1);
    fs::create_directories(vst());
    fs::create_directories(lxvst());
  }
  fs::path vst() const { return fs::path(current) / ".vst"; }
  fs::path lxvst() const { return fs::path(current) / ".lxvst"; }

  std::unique_ptr<Plugin> load() {
    std::string error;
    auto plugin = Plugin::load(kModule, *hosts.emplace_back(std::make_unique<RecordingHost>()), error);
    EXPECT_TRUE(plugin) << error;
    if (plugin) {
      plugin->setup(kRate, kBlock);
      plugin->resume();
    }
    return plugin;
  }
  /// A fresh instance given chunk.
  std::unique_ptr<Plugin> opened(const std::vector<std::uint8_t>& chunk) {
    auto plugin = load();
    if (plugin) {
      EXPECT_TRUE(plugin->setChunk(chunk, false));
    }
    return plugin;
  }
  /// The song: a fresh instance's state with the recorder at file in its
  /// slot, given kSaved; the recorder then forgets those values, so that
  /// only the song can bring them back.
  std::vector<std::uint8_t> song(const CPlacedPlugin& file) {
    auto empty = load();
    if (!empty)
      return {};
    const std::string element = lmx::test::slotElement(file.path(), kSaved);
    EXPECT_FALSE(element.empty());
    file.reset();
    return lmx::test::withSlot(empty->getChunk(false), element);
  }
  /// Largest |slotted - (alone + 1)| over blocks of a signal: 0 when the
  /// recorder runs in the slot, about 1 when the slot is empty.
  double offsetByOne(Plugin& slotted) {
    auto alone = load();
    PlanarBuffer<float> in(2, kBlock), a(2, kBlock), b(2, kBlock);
    double worst = 0.0;
    for (int block = 0; block < 8; ++block) {
      for (int c = 0; c < 2; ++c)
        for (int k = 0; k < kBlock; ++k)
          in.channel(c)[static_cast<std::size_t>(k)] =
              static_cast<float>(0.5 * std::sin((block * kBlock + k) * (0.031 + 0.007 * c)));
      slotted.process(in.data(), a.data(), kBlock);
      alone->process(in.data(), b.data(), kBlock);
      for (int c = 0; c < 2; ++c)
        for (int k = 0; k < kBlock; ++k)
          worst = std::max(worst, std::fabs(static_cast<double>(a.channel(c)[static_cast<std::size_t>(k)]) -
                                            (b.channel(c)[static_cast<std::size_t>(k)] + 1.0)));
    }
    return worst;
  }

  lmx::test::TempFolder home{"slot-record-homes"};
  std::string current;
  std::vector<std::unique_ptr<RecordingHost>> hosts;
};

/// The slot's record holds the recorder with kSaved.
void ExpectRecorderRecord(const std::string& slot) {
  EXPECT_NE(slot.find("pluginID=\"" + std::to_string(kRecorderID) + "\""), std::string::npos) << slot;
  EXPECT_NE(slot.find("pluginName=\"Recording Plug-In\""), std::string::npos) << slot;
  EXPECT_NE(slot.find("p1=\"0.25\""), std::string::npos) << slot;
  EXPECT_NE(slot.find("p2=\"0.625\""), std::string::npos) << slot;
}

/// The song as a version that stored the file name alone wrote it.
std::vector<std::uint8_t> WithoutFolder(const std::vector<std::uint8_t>& chunk) {
  std::string text = lmx::test::chunkText(chunk);
  const std::size_t at = text.find(" folder=\"");
  EXPECT_NE(at, std::string::npos) << "the song names its folder";
  if (at != std::string::npos)
    text.erase(at, text.find('"', at + 9) + 1 - at);
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  bytes.push_back(0);
  return bytes;
}

TEST_F(SlotRecord, TheSongsPluginComesBackFromTheFolderItWasSavedFromWithItsParameters) {
  struct Case {
    const char* what;
    const char* earlier; // what ~/.vst/dup.so is
    bool oldSong;        // the song names the file alone
    const char* home;
  } cases[] = {
      {"another plug-in of the same name earlier in the list", LMX_HOSTING_LISTS, false, "namesake"},
      {"another build of the same plug-in earlier in the list", LMX_HOSTING_RECORDER, false, "build"},
      {"an older song, another plug-in of the same name earlier in the list", LMX_HOSTING_LISTS, true, "old"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    useHome(c.home);
    CPlacedPlugin earlier(c.earlier, vst() / "dup.so");
    CPlacedPlugin songs(LMX_HOSTING_RECORDER, lxvst() / "dup.so");
    std::vector<std::uint8_t> saved = song(songs);
    ASSERT_FALSE(saved.empty());
    // Named below the folder it was found in, and by that folder.
    const std::string stored = lmx::test::slotOf(saved);
    EXPECT_NE(stored.find("path=\"dup\""), std::string::npos) << stored;
    EXPECT_NE(stored.find("folder=\"" + lxvst().lexically_normal().generic_string() + "\""), std::string::npos)
        << stored;
    if (c.oldSong)
      saved = WithoutFolder(saved);
    earlier.reset();

    auto fresh = opened(saved);
    ASSERT_TRUE(fresh);
    EXPECT_LT(offsetByOne(*fresh), 1e-5) << "the recorder runs in the slot";
    EXPECT_NE(songs.log().find("process"), std::string::npos) << "the song's copy runs";
    EXPECT_EQ(earlier.log().find("process"), std::string::npos) << "not the one earlier in the list";
    const std::string again = lmx::test::slotOf(fresh->getChunk(false));
    ExpectRecorderRecord(again);
    EXPECT_NE(again.find("path=\"dup\""), std::string::npos) << again;
  }
}

TEST_F(SlotRecord, AMissingPluginsRecordSurvivesTwoSaveOpenCyclesAndComesBackWithItsFile) {
  struct Case {
    const char* what;
    bool namesake; // ~/.vst/dup.so is another plug-in of the same name
    const char* home;
  } cases[] = {{"no file of its name", false, "gone"}, {"only a namesake of another ID", true, "namesake"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    useHome(c.home);
    std::unique_ptr<CPlacedPlugin> namesake;
    if (c.namesake)
      namesake = std::make_unique<CPlacedPlugin>(LMX_HOSTING_LISTS, vst() / "dup.so");
    CPlacedPlugin songs(LMX_HOSTING_RECORDER, lxvst() / "dup.so");
    const std::vector<std::uint8_t> saved = song(songs);
    ASSERT_FALSE(saved.empty());
    const std::string record = lmx::test::slotOf(saved);
    const fs::path aside = fs::path(current) / "aside.so";
    fs::rename(songs.path(), aside);

    // Opened and saved twice without the file: an empty slot each time,
    // the record as the song had it.
    std::vector<std::uint8_t> chunk = saved;
    for (int cycle = 1; cycle <= 2; ++cycle) {
      SCOPED_TRACE("cycle " + std::to_string(cycle));
      auto missing = opened(chunk);
      ASSERT_TRUE(missing);
      EXPECT_GT(offsetByOne(*missing), 0.5) << "an empty slot";
      chunk = missing->getChunk(false);
      EXPECT_EQ(lmx::test::slotOf(chunk), record);
    }
    ExpectRecorderRecord(lmx::test::slotOf(chunk));

    fs::rename(aside, songs.path());
    songs.reset();
    auto back = opened(chunk);
    ASSERT_TRUE(back);
    EXPECT_LT(offsetByOne(*back), 1e-5) << "the recorder is back in the slot";
    EXPECT_NE(songs.log().find("process"), std::string::npos);
    ExpectRecorderRecord(lmx::test::slotOf(back->getChunk(false)));
  }
}

} // namespace
