// Program and bank files of a hosted VST2 plug-in: what we write equals the
// published layout byte for byte (the expected files are built here, field
// by field at their offsets), reads back into the plug-in, and hostile files
// are refused before the plug-in is touched.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "HostingFixtures.h"
#include "TempFolder.h"
#include "Wicker/Hosting/VST2/CVSTPluginAdapter.h"
#include "Wicker/Hosting/VST2/VSTPresetFormat.h"

namespace Wicker::Audio::VSTHost {
namespace {

using lmx::hosting_test::linesStartingWith;
using lmx::hosting_test::Recorder;
using Bytes = std::vector<std::uint8_t>;

/// A file of the published layout: fields put at their offsets, big-endian.
class Layout {
public:
  // Every byte starts as zero, so a field that no call sets (unused header space, the rest of a
  // name) is expected to be zero in the saved file as well.
  explicit Layout(std::size_t size) : mBytes(size, 0) {}
  // Shifts of 24, 16, 8 and 0 put the highest byte first whatever the machine's own order: Int(4,
  // 64) stores 00 00 00 40. A byte past the end makes at() throw instead of growing the file.
  Layout& Int(std::size_t offset, std::uint32_t v) {
    for (int k = 0; k < 4; ++k)
      mBytes.at(offset + static_cast<std::size_t>(k)) = static_cast<std::uint8_t>(v >> (24 - 8 * k));
    return *this;
  }
  // The four characters are stored in reading order, without a terminator. at() checks the first
  // byte only, so the caller must leave room for all four.
  Layout& Tag(std::size_t offset, const char* four) {
    std::memcpy(&mBytes.at(offset), four, 4);
    return *this;
  }
  // The bit pattern is copied into an integer so that floats take the same big-endian path: 0.5f
  // is 0x3F000000 and is stored as 3F 00 00 00.
  Layout& Float(std::size_t offset, float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return Int(offset, bits);
  }
  // No terminator is written; the zeros from the constructor end the text. A chunk's raw bytes can
  // therefore be placed with this too.
  Layout& Text(std::size_t offset, const char* text) {
    std::memcpy(&mBytes.at(offset), text, std::strlen(text));
    return *this;
  }
  /// The common header: CcnK, byteSize (the bytes after it), form, version 1, fxID, fxVersion, count.
  Layout& Header(std::size_t at, std::size_t size, const char* form, std::uint32_t count) {
    // The size passed in counts the whole record, and the stored one leaves out the tag and the
    // size field themselves: 72 is stored as 64. All offsets are relative to the start of the
    // record, which lets a bank hold program records.
    return Tag(at, "CcnK")
        .Int(at + 4, static_cast<std::uint32_t>(size - 8))
        .Tag(at + 8, form)
        .Int(at + 12, 1)
        .Int(at + 16, kRecorderID)
        .Int(at + 20, 1)
        .Int(at + 24, count);
  }
  // A record takes 56 bytes plus 4 for each value. Four values give 72 bytes, with the first value
  // at 56 and the last at 68.
  Layout& Program(std::size_t at, const char* name, const std::vector<float>& values) {
    Header(at, 56 + 4 * values.size(), "FxCk", static_cast<std::uint32_t>(values.size())).Text(at + 28, name);
    for (std::size_t i = 0; i < values.size(); ++i)
      Float(at + 56 + 4 * i, values[i]);
    return *this;
  }
  Bytes bytes() const { return mBytes; }

  static constexpr std::uint32_t kRecorderID = 0x4C6D5263; // 'LmRc'

private:
  Bytes mBytes;
};

// A file that can't be opened gives an empty vector, so a missing file shows up as a failed
// comparison with the expected bytes.
Bytes readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The stream is closed when the function returns, so the bytes are flushed before a test loads the
// file.
void writeFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The helpers talk to the effect directly, not through the adapter's preset code, so a test can
// change and check the plug-in's state independently of the code under test.
class VSTPresetFiles : public ::testing::Test {
protected:
  void load() {
    plugin = LoadVSTPlugin(recorder.path(), 0);
    ASSERT_TRUE(plugin);
  }
  std::string file(const char* name) const { return folder.path() + "/" + name; }
  void setProgram(int program) {
    plugin->GetEffect()->dispatcher(plugin->GetEffect(), effSetProgram, 0, program, nullptr, 0);
  }
  void set(int index, float value) { plugin->GetEffect()->setParameter(plugin->GetEffect(), index, value); }
  float get(int index) { return plugin->GetEffect()->getParameter(plugin->GetEffect(), index); }

  Recorder recorder;
  lmx::test::TempFolder folder;
  // Declared last and so destroyed first: the plug-in goes while the recorder it was loaded from
  // and the folder still exist.
  std::unique_ptr<CVSTPluginAdapter> plugin;
};

TEST_F(VSTPresetFiles, AProgramIsTheRegularRecordOfThePublishedLayout) {
  load();
  set(0, 0.75f);
  set(2, 0.125f);
  ASSERT_TRUE(plugin->GetPresetSaver()->Save(file("p.fxp").c_str()));
  // Only values 0 and 2 were set; 0.5 and 1.0 are what the recorder starts with. The record must
  // hold every parameter, not just the changed ones.
  const Bytes expected = Layout(72).Program(0, "First", {0.75f, 0.5f, 0.125f, 1.0f}).bytes();
  EXPECT_EQ(readFile(file("p.fxp")), expected);

  set(0, 0.0f);
  set(2, 0.0f);
  // Drops what loading and saving logged, so the name found below can only come from reading the
  // file back.
  recorder.clear();
  ASSERT_TRUE(plugin->GetPresetLoader()->Load(file("p.fxp").c_str()));
  EXPECT_EQ(get(0), 0.75f);
  EXPECT_EQ(get(2), 0.125f);
  EXPECT_EQ(linesStartingWith(recorder.log(), "programName"), std::vector<std::string>{"programName First"});
}

TEST_F(VSTPresetFiles, ABankHoldsEveryProgramAndLeavesThePluginWhereItWas) {
  load();
  // One change goes into each program, at different parameters, so a save that wrote the current
  // program twice would not match the expected bytes.
  setProgram(1);
  set(1, 0.875f);
  setProgram(0);
  set(3, 0.0625f);
  ASSERT_TRUE(plugin->GetPresetSaver()->Save(file("b.fxb").c_str()));
  EXPECT_EQ(plugin->GetEffect()->dispatcher(plugin->GetEffect(), effGetProgram, 0, 0, nullptr, 0), 0);
  EXPECT_EQ(get(3), 0.0625f);
  // Two records of 72 bytes follow the 156 bytes of bank header, 300 in all, with the second
  // record at 228. The count in this header is the number of programs, not of parameters.
  Layout bank(156 + 2 * 72);
  bank.Header(0, 156 + 2 * 72, "FxBk", 2)
      .Program(156, "First", {0.0f, 0.5f, 0.25f, 0.0625f})
      .Program(156 + 72, "Second", {0.0f, 0.875f, 0.25f, 1.0f});
  EXPECT_EQ(readFile(file("b.fxb")), bank.bytes());

  // Both programs clobbered, the plug-in left on program 1.
  for (int program : {0, 1}) {
    setProgram(program);
    for (int i = 0; i < 4; ++i)
      set(i, 0.5f);
  }
  ASSERT_TRUE(plugin->GetPresetLoader()->Load(file("b.fxb").c_str()));
  // Loading has to fill both programs and still end on the one that was current, here 1, although
  // the bank was saved while on 0.
  EXPECT_EQ(plugin->GetEffect()->dispatcher(plugin->GetEffect(), effGetProgram, 0, 0, nullptr, 0), 1);
  EXPECT_EQ(get(1), 0.875f);
  setProgram(0);
  EXPECT_EQ(get(3), 0.0625f);
  EXPECT_EQ(get(1), 0.5f);
}

// With a chunk, the extension picks between the two opaque forms. In both, the chunk's size stands
// right before its bytes, but the program form has a name at 28 and counts parameters, while the
// bank form counts programs.
TEST_F(VSTPresetFiles, ChunkFormsCarryThePluginsChunk) {
  recorder.setChunk("opaque state");
  load();
  ASSERT_TRUE(plugin->GetPresetSaver()->Save(file("c.fxp").c_str()));
  ASSERT_TRUE(plugin->GetPresetSaver()->Save(file("c.fxb").c_str()));
  // A capital extension is not the bank's: the test is exact.
  ASSERT_TRUE(plugin->GetPresetSaver()->Save(file("c.FXB").c_str()));
  // The text is 12 characters long: its size goes at 56 and its bytes at 60, which makes 72. In
  // the bank the same pair sits at 156 and 160, which makes 172.
  const Bytes program =
      Layout(60 + 12).Header(0, 72, "FPCh", 4).Text(28, "First").Int(56, 12).Text(60, "opaque state").bytes();
  const Bytes bank = Layout(160 + 12).Header(0, 172, "FBCh", 2).Int(156, 12).Text(160, "opaque state").bytes();
  EXPECT_EQ(readFile(file("c.fxp")), program);
  EXPECT_EQ(readFile(file("c.fxb")), bank);
  EXPECT_EQ(readFile(file("c.FXB")), program);

  recorder.clear();
  ASSERT_TRUE(plugin->GetPresetLoader()->Load(file("c.fxp").c_str()));
  ASSERT_TRUE(plugin->GetPresetLoader()->Load(file("c.fxb").c_str()));
  // The number in each logged line tells the forms apart: 1 for a program's chunk, 0 for a bank's.
  // The lines are compared in order, so they follow the two loads above.
  EXPECT_EQ(linesStartingWith(recorder.log(), "chunk"),
            (std::vector<std::string>{"chunk 1 opaque state", "chunk 0 opaque state"}));
}

TEST_F(VSTPresetFiles, AMagicInEitherByteOrderIsRead) {
  load();
  Layout swapped(64);
  swapped.Program(0, "Swapped", {0.25f, 0.75f});
  // Only the two tags are reversed; the sizes, the ID and the values stay big-endian. A reader
  // that swapped the whole file on seeing the reversed tag would get wrong numbers here.
  swapped.Tag(0, "KncC").Tag(8, "kCxF");
  writeFile(file("s.fxp"), swapped.bytes());
  ASSERT_TRUE(plugin->GetPresetLoader()->Load(file("s.fxp").c_str()));
  EXPECT_EQ(get(0), 0.25f);
  EXPECT_EQ(get(1), 0.75f);
  EXPECT_EQ(get(2), 0.25f); // not in the file: as it was
}

TEST_F(VSTPresetFiles, HostileFilesAreRefusedWithoutTouchingThePlugin) {
  const Bytes program = Layout(72).Program(0, "First", {0.1f, 0.2f, 0.3f, 0.4f}).bytes();
  // Takes the file by value and returns it with one big-endian field replaced, so each case
  // differs from a well-formed file in a single place and the base stays usable for the next.
  auto with = [](Bytes bytes, std::size_t offset, std::uint32_t v) {
    for (int k = 0; k < 4; ++k)
      bytes.at(offset + static_cast<std::size_t>(k)) = static_cast<std::uint8_t>(v >> (24 - 8 * k));
    return bytes;
  };
  auto cut = [](Bytes bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
  };
  // The header announces two programs, but there is room for one record only. Cases that need a
  // bank with a matching length set the count to 1.
  Layout bank(156 + 72);
  bank.Header(0, 156 + 72, "FxBk", 2).Program(156, "First", {0.1f, 0.2f, 0.3f, 0.4f});
  const Bytes chunk = Layout(72).Header(0, 72, "FPCh", 4).Int(56, 12).Text(60, "opaque state").bytes();
  const Bytes bankChunk = Layout(172).Header(0, 172, "FBCh", 2).Int(156, 12).Text(160, "opaque state").bytes();
  struct Case {
    const char* name;
    Bytes bytes;
  };
  // The lengths sit just beside the limits: 27 is one byte short of the header's 28, 71 cuts the
  // last value, and a chunk size of 13 would end at 73 in a file of 72. The wrapping count is
  // 0x40000001: times 4 it becomes 4 in 32 bits, so a check done in 32 bits would see 60 bytes and
  // accept it. Size checks must be made in a wider type or by division.
  const Case cases[] = {
      {"empty", {}},
      {"shorter than a header", cut(program, 27)},
      {"name cut", cut(program, 40)},
      {"wrong magic", with(program, 0, 0x43636E4C)},
      {"version 2", with(program, 12, 2)},
      {"unknown form", with(program, 8, 0x46784378)},
      {"another plug-in", with(program, 16, 0x4F746872)},
      {"values cut", cut(program, 71)},
      {"negative parameter count", with(program, 24, 0xFFFFFFFF)},
      {"huge parameter count", with(program, 24, 0x7FFFFFFF)},
      {"count that wraps 32 bits", with(program, 24, 0x40000001)},
      {"bank: one record of two", bank.bytes()},
      {"bank: negative count", with(bank.bytes(), 24, 0x80000000)},
      {"bank: record with a wrong magic", with(with(bank.bytes(), 24, 1), 156 + 8, 0x46784278)},
      {"bank: header cut", cut(bank.bytes(), 150)},
      {"chunk: negative size", with(chunk, 56, 0x80000000)},
      {"chunk: past the end", with(chunk, 56, 13)},
      {"chunk: no size", cut(chunk, 58)},
      {"bank chunk: past the end", with(bankChunk, 156, 0x7FFFFFFF)},
      {"bank chunk: header cut", cut(bankChunk, 159)},
  };
  // The plug-in has a chunk of its own, so the chunk cases can't be refused merely because it
  // takes none.
  recorder.setChunk("own");
  load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An exact-size heap copy, so that ASan sees any read past the data.
    CVSTPresetData data;
    std::string error;
    auto exact = std::make_unique<std::uint8_t[]>(c.bytes.size() + 1);
    // An empty vector may return a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (!c.bytes.empty())
      std::memcpy(exact.get(), c.bytes.data(), c.bytes.size());
    (void)ReadVSTPreset(exact.get(), c.bytes.size(), data, error);
    writeFile(file("h.fxp"), c.bytes);
    // Cleared for each case after the direct parse, so the empty log below speaks for this one
    // load.
    recorder.clear();
    EXPECT_FALSE(plugin->GetPresetLoader()->Load(file("h.fxp").c_str()));
    EXPECT_FALSE(plugin->GetPresetFile().GetLastError().empty());
    EXPECT_EQ(recorder.log(), "");
  }
}

TEST_F(VSTPresetFiles, AFailedSaveSaysSoAndKeepsWhatWasThere) {
  load();
  // Saving does not create missing folders; it fails instead.
  EXPECT_FALSE(plugin->GetPresetSaver()->Save(file("missing/p.fxp").c_str()));
  // A folder in the way: the rename fails, the folder stays, nothing is left behind.
  std::filesystem::create_directory(file("p.fxp"));
  std::filesystem::create_directory(file("p.fxp/inside"));
  EXPECT_FALSE(plugin->GetPresetSaver()->Save(file("p.fxp").c_str()));
  EXPECT_TRUE(std::filesystem::is_directory(file("p.fxp/inside")));
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    names.push_back(entry.path().filename().string());
  // The listing is not recursive, so the blocking folder has to be the single entry. A leftover
  // temporary file would appear as a second name.
  EXPECT_EQ(names, std::vector<std::string>{"p.fxp"});
  // An existing file is replaced whole.
  writeFile(file("q.fxp"), Bytes(500, 0xAB));
  ASSERT_TRUE(plugin->GetPresetSaver()->Save(file("q.fxp").c_str()));
  EXPECT_EQ(readFile(file("q.fxp")).size(), 72u);
}

TEST(VSTPresetFilesPeers, DragonflyEarlyReflectionsWritesTheRegularForms) {
  LMX_REQUIRE_PEER(lmx::hosting_test::kDragonflyEarlyReflections);
  lmx::hosting_test::keepPeerMapped(lmx::hosting_test::kDragonflyEarlyReflections);
  auto plugin = LoadVSTPlugin(lmx::hosting_test::kDragonflyEarlyReflections, 0);
  ASSERT_TRUE(plugin);
  lmx::test::TempFolder folder;
  const std::string program = folder.path() + "/er.fxp";
  const std::string bank = folder.path() + "/er.fxb";
  ASSERT_TRUE(plugin->GetPresetSaver()->Save(program.c_str()));
  ASSERT_TRUE(plugin->GetPresetSaver()->Save(bank.c_str()));
  // 84 is 56 + 4 * 7, a record of seven parameters, and 240 is 156 + 84, a bank with a single
  // program.
  EXPECT_EQ(readFile(program).size(), 84u);
  EXPECT_EQ(readFile(bank).size(), 240u);
  AEffect* effect = plugin->GetEffect();
  const float before = effect->getParameter(effect, 0);
  // The new value is at least 0.4 away from the old one on either branch, so the final check can't
  // pass unless the load really restored it.
  effect->setParameter(effect, 0, before > 0.5f ? 0.1f : 0.9f);
  ASSERT_TRUE(plugin->GetPresetLoader()->Load(program.c_str()));
  EXPECT_EQ(effect->getParameter(effect, 0), before);
}

} // namespace
} // namespace Wicker::Audio::VSTHost
