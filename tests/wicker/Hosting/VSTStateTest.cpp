// A hosted VST2 plug-in's state as named values: written and read back into
// the recorder and into Debian's Dragonfly reverbs (parameters and chunk),
// refused for another plug-in, an older version's chunk taken as a program,
// and the copy kept while a plug-in is missing.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "HostingFixtures.h"
#include "Wicker/Hosting/VST2/CVSTPluginAdapter.h"
#include "Wicker/Hosting/VST2/CVSTStateData.h"
#include "Wicker/Serialization/CMemDataObject.h"

namespace Wicker::Audio::VSTHost {
namespace {

using lmx::hosting_test::linesStartingWith;
using lmx::hosting_test::Recorder;
using Serialization::CMemDataObject;

// Goes straight to the effect's own dispatcher, so the tests can set up and read the plug-in
// without the adapter's state code. The float argument is 0 throughout, as no opcode used here
// needs it.
VstIntPtr dispatch(CVSTPluginAdapter& plugin, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr) {
  return plugin.GetEffect()->dispatcher(plugin.GetEffect(), opcode, index, value, ptr, 0.0f);
}

std::string programName(CVSTPluginAdapter& plugin) {
  // Zeroed first, so a plug-in that writes nothing gives an empty name rather than stray bytes.
  char name[256] = {};
  dispatch(plugin, effGetProgramName, 0, 0, name);
  return name;
}

TEST(VSTState, TheRecordersStateRoundTrips) {
  Recorder recorder;
  recorder.setCanDo("");
  auto plugin = LoadVSTPlugin(recorder.path(), 0);
  ASSERT_TRUE(plugin);
  AEffect* effect = plugin->GetEffect();
  // The program is chosen before the rename and the parameter change, so both belong to program 1
  // and not to the one the plug-in starts with.
  dispatch(*plugin, effSetProgram, 0, 1, nullptr);
  // A writable array, because the dispatcher takes a non-const pointer and a string literal would
  // not convert to one.
  char renamed[] = "Renamed";
  dispatch(*plugin, effSetProgramName, 0, 0, renamed);
  effect->setParameter(effect, 2, 0.625f);
  plugin->GetAudioProcessor().SetBypass(true);
  CMemDataObject state;
  ASSERT_TRUE(plugin->Serialize(&state));
  // The recorder was given no chunk, so its four parameters are stored one by one as p0 to p3 and
  // no "chunk" entry appears.
  EXPECT_EQ(state.GetSortedNames(), (std::vector<std::string>{"bypassed", "p0", "p1", "p2", "p3", "programName",
                                                              "programNumber", "uniqueID", "version"}));

  Recorder again;
  again.setCanDo("");
  // The first instance is gone before the second is loaded, so whatever the new one shows came
  // through the state object.
  plugin.reset();
  auto fresh = LoadVSTPlugin(again.path(), 0);
  ASSERT_TRUE(fresh);
  ASSERT_TRUE(fresh->DeSerialize(&state));
  EXPECT_TRUE(fresh->GetAudioProcessor().IsBypassed());
  // Name and value are read from the current program. A restore that set them before switching to
  // program 1 would leave them in program 0, and the next two checks would fail.
  EXPECT_EQ(dispatch(*fresh, effGetProgram, 0, 0, nullptr), 1);
  EXPECT_EQ(programName(*fresh), "Renamed");
  EXPECT_EQ(fresh->GetEffect()->getParameter(fresh->GetEffect(), 2), 0.625f);
  EXPECT_EQ(fresh->GetStateVersion(), 2);
}

TEST(VSTState, AnotherPluginsStateIsRefusedAfterTheBypass) {
  Recorder recorder;
  recorder.setCanDo("");
  auto plugin = LoadVSTPlugin(recorder.path(), 0);
  ASSERT_TRUE(plugin);
  CMemDataObject state;
  state.WriteInt("version", 2);
  state.WriteBool("bypassed", true);
  // An ID that is not the recorder's. The rest of the state is plausible, so the ID is the reason
  // for the refusal.
  state.WriteInt("uniqueID", 1234);
  state.WriteInt("programNumber", 1);
  state.WriteDouble("p0", 0.5);
  recorder.clear();
  EXPECT_FALSE(plugin->DeSerialize(&state));
  // The bypass is taken over before the ID is compared, so a false result does not mean that
  // nothing changed. The plug-in itself gets neither a dispatcher call nor a parameter.
  EXPECT_TRUE(plugin->GetAudioProcessor().IsBypassed());
  EXPECT_EQ(linesStartingWith(recorder.log(), "dispatch"), std::vector<std::string>{});
  EXPECT_EQ(linesStartingWith(recorder.log(), "setParameter"), std::vector<std::string>{});
}

TEST(VSTState, AProgramNumberBeyondThePluginsProgramsIsNotSent) {
  Recorder recorder;
  auto plugin = LoadVSTPlugin(recorder.path(), 0);
  ASSERT_TRUE(plugin);
  // The recorder has programs 0 and 1, so 2 is the first number past the end and -1 lies below the
  // range. The valid 1 shows that the filter would catch a call if one were made.
  for (const std::int32_t number : {2, -1, 1}) {
    SCOPED_TRACE(number);
    CMemDataObject state;
    state.WriteInt("version", 2);
    state.WriteBool("bypassed", false);
    state.WriteInt("uniqueID", plugin->GetEffect()->uniqueID);
    state.WriteInt("programNumber", number);
    recorder.clear();
    plugin->DeSerialize(&state);
    // Opcode 2 is effSetProgram. The trailing space keeps opcodes such as 20 out of the match.
    const auto sent = linesStartingWith(recorder.log(), "dispatch 2 ");
    if (number == 1)
      EXPECT_EQ(sent, std::vector<std::string>{"dispatch 2 0 1"});
    else
      EXPECT_TRUE(sent.empty());
  }
}

TEST(VSTState, ChunksGoAsABankOrForAnOlderStateAsAProgram) {
  // A state without "version" counts as the older kind: its chunk goes out as a program's (1)
  // instead of a bank's (0), and its program number is left alone, so the plug-in stays on program
  // 0.
  struct Case {
    bool withVersion;
    const char* sent;
    bool programApplied;
  };
  for (const Case& c : {Case{true, "chunk 0 stored", true}, Case{false, "chunk 1 stored", false}}) {
    SCOPED_TRACE(c.sent);
    Recorder recorder;
    recorder.setChunk("own");
    auto plugin = LoadVSTPlugin(recorder.path(), 0);
    ASSERT_TRUE(plugin);
    CMemDataObject state;
    if (c.withVersion)
      state.WriteInt("version", 2);
    state.WriteBool("bypassed", false);
    state.WriteInt("uniqueID", plugin->GetEffect()->uniqueID);
    // The length is passed separately, six bytes without the terminator, as a chunk is raw data.
    state.WriteData("chunk", "stored", 6);
    state.WriteInt("programNumber", 1);
    state.WriteString("programName", "Kept");
    recorder.clear();
    EXPECT_TRUE(plugin->DeSerialize(&state));
    EXPECT_EQ(linesStartingWith(recorder.log(), "chunk"), std::vector<std::string>{c.sent});
    EXPECT_EQ(dispatch(*plugin, effGetProgram, 0, 0, nullptr), c.programApplied ? 1 : 0);
    // An empty chunk is not sent.
    state.WriteData("chunk", "", 0);
    recorder.clear();
    // The "chunk" entry is still there, only with no bytes. That counts as success, not as a
    // damaged state.
    EXPECT_TRUE(plugin->DeSerialize(&state));
    EXPECT_TRUE(linesStartingWith(recorder.log(), "chunk").empty());
  }
}

TEST(VSTState, StateDataKeepsACopyAndDropsWhatAWholeStreamLacks) {
  CMemDataObject state;
  state.WriteInt("version", 2);
  state.WriteBool("bypassed", true);
  state.WriteInt("uniqueID", 77);
  state.WriteDouble("p0", 0.25);
  state.WriteDouble("p1", 0.75);
  state.WriteDouble("p3", 0.5); // after a gap: not part of the state
  state.WriteInt("programNumber", 3);
  state.WriteString("programName", "Three");
  // This object holds the values on its own, with no plug-in loaded, and can write them out again.
  CVSTStateData data;
  ASSERT_TRUE(data.DeSerialize(&state));
  CVSTStateData copy(data);
  CMemDataObject written;
  ASSERT_TRUE(copy.Serialize(&written));
  // Parameters are read from p0 upwards until a name is missing. The gap at p2 ends the list after
  // two values, so p3 is not carried over.
  EXPECT_EQ(written.GetSortedNames(),
            (std::vector<std::string>{"bypassed", "p0", "p1", "programName", "programNumber", "uniqueID", "version"}));
  double value = 0.0;
  EXPECT_TRUE(written.ReadDouble("p1", value));
  EXPECT_EQ(value, 0.75);

  // A whole state without parameters or a program name replaces them.
  CMemDataObject smaller;
  smaller.WriteInt("version", 2);
  smaller.WriteBool("bypassed", false);
  smaller.WriteInt("uniqueID", 77);
  smaller.WriteInt("programNumber", 0);
  // The result is false, yet the new state has been taken over, as the names below show. Callers
  // can't read false as "the old copy is still there".
  EXPECT_FALSE(copy.DeSerialize(&smaller));
  CMemDataObject rewritten;
  ASSERT_TRUE(copy.Serialize(&rewritten));
  // p0, p1 and the program name from the earlier state are gone. Keeping them would mix two states
  // into one.
  EXPECT_EQ(rewritten.GetSortedNames(), (std::vector<std::string>{"bypassed", "programNumber", "uniqueID", "version"}));
}

// Dragonfly Early Reflections has no chunks: its state is its parameters.
TEST(VSTStatePeers, DragonflyEarlyReflectionsParametersRoundTrip) {
  LMX_REQUIRE_PEER(lmx::hosting_test::kDragonflyEarlyReflections);
  lmx::hosting_test::keepPeerMapped(lmx::hosting_test::kDragonflyEarlyReflections);
  auto plugin = LoadVSTPlugin(lmx::hosting_test::kDragonflyEarlyReflections, 0);
  ASSERT_TRUE(plugin);
  AEffect* effect = plugin->GetEffect();
  // Guards the premise of the test: a plug-in with the chunk flag would not show whether
  // parameters are stored singly.
  ASSERT_EQ(effect->flags & effFlagsProgramChunks, 0);
  effect->setParameter(effect, 0, 0.3f);
  effect->setParameter(effect, 3, 0.7f);
  CMemDataObject state;
  ASSERT_TRUE(plugin->Serialize(&state));
  EXPECT_TRUE(state.Contains("p6"));
  EXPECT_FALSE(state.Contains("chunk"));
  // The comparison uses what the first instance reports after the changes, not the literals 0.3
  // and 0.7, so a plug-in that rounds its values still passes.
  std::vector<float> saved;
  for (int i = 0; i < effect->numParams; ++i)
    saved.push_back(effect->getParameter(effect, i));

  auto other = LoadVSTPlugin(lmx::hosting_test::kDragonflyEarlyReflections, 0);
  ASSERT_TRUE(other);
  ASSERT_TRUE(other->DeSerialize(&state));
  for (int i = 0; i < effect->numParams; ++i)
    EXPECT_EQ(other->GetEffect()->getParameter(other->GetEffect(), i), saved[static_cast<std::size_t>(i)]) << i;
}

// Dragonfly Hall keeps its state in a chunk.
TEST(VSTStatePeers, DragonflyHallChunkRoundTrips) {
  const char* path = "/usr/lib/lxvst/DragonflyHallReverb-vst.so";
  LMX_REQUIRE_PEER(path);
  lmx::hosting_test::keepPeerMapped(path);
  auto plugin = LoadVSTPlugin(path, 0);
  ASSERT_TRUE(plugin);
  AEffect* effect = plugin->GetEffect();
  ASSERT_NE(effect->flags & effFlagsProgramChunks, 0);
  effect->setParameter(effect, 1, 0.2f);
  effect->setParameter(effect, 5, 0.9f);
  CMemDataObject state;
  ASSERT_TRUE(plugin->Serialize(&state));
  void* data = nullptr;
  std::uint64_t size = 0;
  ASSERT_TRUE(state.ReadData("chunk", data, size));
  // ReadData hands over a buffer that the caller must free, so the pointer is wrapped at once,
  // before an assertion can leave the test early.
  std::unique_ptr<char[]> chunk(static_cast<char*>(data));
  // Without this, two empty chunks would compare as equal and the test would prove nothing.
  ASSERT_GT(size, 0u);

  auto other = LoadVSTPlugin(path, 0);
  ASSERT_TRUE(other);
  ASSERT_TRUE(other->DeSerialize(&state));
  CMemDataObject again;
  ASSERT_TRUE(other->Serialize(&again));
  void* data2 = nullptr;
  std::uint64_t size2 = 0;
  ASSERT_TRUE(again.ReadData("chunk", data2, size2));
  std::unique_ptr<char[]> chunk2(static_cast<char*>(data2));
  // The sizes must agree before memcmp, which reads that many bytes from both buffers.
  ASSERT_EQ(size2, size);
  EXPECT_EQ(std::memcmp(chunk.get(), chunk2.get(), size), 0);
  // Equal chunks alone could come from a plug-in that merely hands back what it was given; the
  // parameter shows that the chunk took effect.
  EXPECT_EQ(other->GetEffect()->getParameter(other->GetEffect(), 5), effect->getParameter(effect, 5));
}

} // namespace
} // namespace Wicker::Audio::VSTHost
