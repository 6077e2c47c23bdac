/*
 * Tests a map from a processor's inputs and outputs to channels, with a reverse map from channel
 * to input or output on each side. A count of -1 means automatic, and setting a count builds the
 * side's map, which the mapping setters then change while the reverse map follows. Step tables run
 * the same edits on both sides and compare both maps after each one. The stored form holds the
 * counts, the maps and the mute flag but not the reverse maps, which reading rebuilds. Damaged XML
 * is read on complete and partial streams, whose answers differ when values are missing.
 */
#include "Wicker/Hosting/CProcessorIOMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StoredText.h"
#include "Wicker/Serialization/CMemDataObject.h"

namespace Wicker::Audio::DSP {
namespace {

using V = std::vector<std::int32_t>;

TEST(CProcessorIOMap, ANewMapIsAutomaticBothWays) {
  CProcessorIOMap map;
  EXPECT_FALSE(map.HasMap());
  EXPECT_EQ(map.GetInputsCount(), -1);
  EXPECT_EQ(map.GetOutputsCount(), -1);
  EXPECT_FALSE(map.GetMuteUnusedChannels());
  // An index outside the map, negative ones included, answers -1, the same as an entry without a
  // channel.
  for (int i : {-1, 0, 1, 1000}) {
    EXPECT_EQ(map.GetInputMapping(i), -1);
    EXPECT_EQ(map.GetOutputMapping(i), -1);
  }
}

// One step on the input side (the output side runs the same steps), with
// the map and its reverse after it.
struct SStep {
  enum { kCount, kMapping } kind;
  // For kCount, a is the count and b is unused; for kMapping, a is the index in the map and b the
  // channel, -1 for none.
  std::int32_t a, b;
  // The reverse map is indexed by channel and holds the input mapped to it, or -1 where there is
  // none.
  V map, reverse;
};

// The flag picks the setters and getters of one side, so a single step table proves that inputs
// and outputs behave alike.
void RunInputSteps(const std::vector<SStep>& steps, bool outputs) {
  CProcessorIOMap map;
  int n = 0;
  for (const SStep& s : steps) {
    SCOPED_TRACE(testing::Message() << (outputs ? "outputs" : "inputs") << " step " << n++);
    if (s.kind == SStep::kCount)
      outputs ? map.SetOutputsCount(s.a) : map.SetInputsCount(s.a);
    else
      outputs ? map.SetOutputMapping(s.a, s.b) : map.SetInputMapping(s.a, s.b);
    EXPECT_EQ(outputs ? map.GetOutputsMap() : map.GetInputsMap(), s.map);
    EXPECT_EQ(outputs ? map.GetReverseOutputsMap() : map.GetReverseInputsMap(), s.reverse);
    // The single getter must agree with the whole map at each index.
    for (std::size_t i = 0; i < s.map.size(); ++i)
      EXPECT_EQ(outputs ? map.GetOutputMapping(static_cast<int>(i)) : map.GetInputMapping(static_cast<int>(i)),
                s.map[i]);
  }
}

TEST(CProcessorIOMap, CountsMappingsAndReverseMapsInSequence) {
  // Growing from 2 to 4 adds entries of -1. When input 2 is mapped to channel 1, which input 1
  // already has, the reverse map names input 2; clearing input 1 afterwards leaves that alone, as
  // channel 1 is no longer its own. Shrinking to 2 then wipes inputs 2 and 3 from the reverse map,
  // yet its size stays 6. Only leaving an empty map for a positive count, as with 3 near the end,
  // sizes it anew.
  const std::vector<SStep> steps = {
      {SStep::kCount, 2, 0, {0, 1}, {0, 1}},                         // leaving automatic: identity
      {SStep::kCount, 4, 0, {0, 1, -1, -1}, {0, 1}},                 // the reverse keeps its size
      {SStep::kMapping, 3, 5, {0, 1, -1, 5}, {0, 1, -1, -1, -1, 3}}, // grows to cover channel 5
      {SStep::kMapping, 4, 2, {0, 1, -1, 5}, {0, 1, -1, -1, -1, 3}}, // index outside the map
      {SStep::kMapping, -1, 2, {0, 1, -1, 5}, {0, 1, -1, -1, -1, 3}},
      {SStep::kMapping, 2, 1, {0, 1, 1, 5}, {0, 2, -1, -1, -1, 3}}, // the last input mapped to 1
      {SStep::kMapping, 1, -1, {0, -1, 1, 5}, {0, 2, -1, -1, -1, 3}},
      {SStep::kMapping, 0, 1024, {0, -1, 1, 5}, {0, 2, -1, -1, -1, 3}}, // beyond the channels: ignored
      {SStep::kCount, 2, 0, {0, -1}, {0, -1, -1, -1, -1, -1}},
      {SStep::kCount, 2, 0, {0, -1}, {0, -1, -1, -1, -1, -1}},    // the same count: nothing
      {SStep::kCount, 1025, 0, {0, -1}, {0, -1, -1, -1, -1, -1}}, // too many: ignored
      {SStep::kCount, -1, 0, {}, {-1, -1, -1, -1, -1, -1}},       // automatic empties the map
      {SStep::kCount, 3, 0, {0, 1, 2}, {0, 1, 2}},                // identity again, reverse resized
      {SStep::kCount, 0, 0, {}, {-1, -1, -1}},
      {SStep::kCount, -5, 0, {}, {-1, -1, -1}},
  };
  RunInputSteps(steps, false);
  RunInputSteps(steps, true);
}

TEST(CProcessorIOMap, HasMapWhileEitherCountIsSetAndEqualityIgnoresTheReverseMaps) {
  CProcessorIOMap map;
  map.SetInputsCount(2);
  map.SetOutputsCount(1);
  // Inputs return to automatic while one output stays set, and that alone keeps HasMap true.
  map.SetInputsCount(-1);
  EXPECT_TRUE(map.HasMap());
  EXPECT_EQ(map.GetOutputsCount(), 1);

  // Same stored fields, reverse maps of different sizes.
  CProcessorIOMap a;
  a.SetInputsCount(2);
  // Channel 9 grows the reverse map to ten entries, and mapping back to 1 does not shrink it. The
  // other map never went past channel 1 and has two, though the stored fields of both are the
  // same.
  a.SetInputMapping(1, 9);
  a.SetInputMapping(1, 1);
  CProcessorIOMap b;
  b.SetInputsCount(2);
  ASSERT_NE(a.GetReverseInputsMap(), b.GetReverseInputsMap());
  EXPECT_TRUE(a == b);
  b.SetMuteUnusedChannels(true);
  EXPECT_TRUE(a != b);
  b.SetMuteUnusedChannels(false);
  // A count of 0 is not automatic: both give an empty map, but 0 and -1 compare as different.
  b.SetOutputsCount(0);
  EXPECT_FALSE(a == b);
  CProcessorIOMap copy(a);
  EXPECT_TRUE(copy == a);
  // A copy takes the reverse map as it is, unused tail included, and does not rebuild it.
  EXPECT_EQ(copy.GetReverseInputsMap(), a.GetReverseInputsMap());
}

// The inputs are automatic here, so the text has their count of -1 but no "inputsMap".
const char* const kStoredOutputs = "<Root><INTEGER name=\"inputsCount\">-1</INTEGER>"
                                   "<INTEGER name=\"outputsCount\">2</INTEGER>"
                                   "<OBJECT name=\"outputsMap\"><INTEGER name=\"outCount\">2</INTEGER>"
                                   "<INTEGER name=\"out0\">0</INTEGER><INTEGER name=\"out1\">1</INTEGER></OBJECT>"
                                   "<BOOL name=\"muteUnusedChannels\">1</BOOL></Root>";

TEST(CProcessorIOMap, StoredFormNamesEveryValueInOrder) {
  CProcessorIOMap map;
  map.SetOutputsCount(2);
  map.SetMuteUnusedChannels(true);
  bool written = false;
  EXPECT_EQ(StoredText(map, &written), kStoredOutputs);
  EXPECT_TRUE(written);

  CProcessorIOMap both;
  both.SetInputsCount(3);
  both.SetInputMapping(2, 7);
  // Zero outputs still write an "outputsMap" with a count of 0; only an automatic side leaves its
  // map out.
  both.SetOutputsCount(0);
  EXPECT_EQ(StoredText(both), "<Root><INTEGER name=\"inputsCount\">3</INTEGER>"
                              "<INTEGER name=\"outputsCount\">0</INTEGER>"
                              "<OBJECT name=\"inputsMap\"><INTEGER name=\"inCount\">3</INTEGER>"
                              "<INTEGER name=\"in0\">0</INTEGER><INTEGER name=\"in1\">1</INTEGER>"
                              "<INTEGER name=\"in2\">7</INTEGER></OBJECT>"
                              "<OBJECT name=\"outputsMap\"><INTEGER name=\"outCount\">0</INTEGER></OBJECT>"
                              "<BOOL name=\"muteUnusedChannels\">0</BOOL></Root>");
  EXPECT_EQ(StoredText(CProcessorIOMap()), "<Root><INTEGER name=\"inputsCount\">-1</INTEGER>"
                                           "<INTEGER name=\"outputsCount\">-1</INTEGER>"
                                           "<BOOL name=\"muteUnusedChannels\">0</BOOL></Root>");
}

TEST(CProcessorIOMap, ReadingEmptiesAnAutomaticMapAndRebuildsTheReverseMaps) {
  Serialization::CXmlDataObject xml("Root", 2);
  ASSERT_TRUE(ParseStored(xml, kStoredOutputs));
  CProcessorIOMap map;
  // Three inputs are set first so that reading -1 has something to clear. The reverse map ends up
  // empty, whereas SetInputsCount(-1) would have kept its size and filled it with -1.
  map.SetInputsCount(3);
  EXPECT_TRUE(map.DeSerialize(&xml));
  EXPECT_EQ(map.GetInputsCount(), -1);
  EXPECT_EQ(map.GetInputsMap(), V());
  EXPECT_EQ(map.GetReverseInputsMap(), V());
  EXPECT_EQ(map.GetOutputsMap(), V({0, 1}));
  EXPECT_EQ(map.GetReverseOutputsMap(), V({0, 1}));
  EXPECT_TRUE(map.GetMuteUnusedChannels());

  // Reverse maps sized to the largest value + 1.
  Serialization::CXmlDataObject sparse("Root", 2);
  ASSERT_TRUE(ParseStored(sparse, "<Root><INTEGER name=\"inputsCount\">2</INTEGER>"
                                  "<INTEGER name=\"outputsCount\">-1</INTEGER>"
                                  "<OBJECT name=\"inputsMap\"><INTEGER name=\"inCount\">2</INTEGER>"
                                  "<INTEGER name=\"in0\">4</INTEGER><INTEGER name=\"in1\">-1</INTEGER></OBJECT>"
                                  "<BOOL name=\"muteUnusedChannels\">0</BOOL></Root>"));
  CProcessorIOMap back;
  EXPECT_TRUE(back.DeSerialize(&sparse));
  EXPECT_EQ(back.GetInputsMap(), V({4, -1}));
  // Input 0 is on channel 4, so five entries are needed, with the 0 in the last; the -1 of input 1
  // takes no place.
  EXPECT_EQ(back.GetReverseInputsMap(), V({-1, -1, -1, -1, 0}));
  EXPECT_EQ(back.GetOutputsCount(), -1);
}

// Stored maps with parts missing, damaged or hostile: what is read and what
// the read answers on a complete and on a partial stream. The map starts
// with 1 input on channel 0, 1 output on channel 0 and mute on.
TEST(CProcessorIOMap, DamagedStoredMapsAreRefusedOrRead) {
  // A count out of range is refused and the old one stays, but reading goes on, as the outputs
  // count of -1 is still taken. With "inputsMap" missing, the old {0} is stretched to two entries,
  // {0, -1}. A channel out of range becomes -1. When "inCount" is 2 but the inputs count is 1, the
  // map is cut to {2}. Values that are merely missing fail at most the complete stream, while
  // those out of range fail both.
  struct {
    const char* name;
    std::string body;
    bool completeOk, partialOk;
    // The counts and the map come out the same on both kinds of stream; only the answer and the
    // mute flag can differ.
    std::int32_t inputs, outputs;
    V inputsMap;
    // Applies to the complete stream, where a missing flag is read as false. A partial stream
    // keeps the true set beforehand.
    bool muteComplete;
  } const cases[] = {
      {"no inputsCount",
       "<INTEGER name=\"outputsCount\">1</INTEGER>"
       "<OBJECT name=\"inputsMap\"><INTEGER name=\"inCount\">1</INTEGER><INTEGER name=\"in0\">3</INTEGER></OBJECT>"
       "<OBJECT name=\"outputsMap\"><INTEGER name=\"outCount\">1</INTEGER><INTEGER name=\"out0\">0</INTEGER></OBJECT>"
       "<BOOL name=\"muteUnusedChannels\">1</BOOL>",
       true,
       true,
       1,
       1,
       {3},
       true},
      {"no outputsCount",
       "<INTEGER name=\"inputsCount\">-1</INTEGER>"
       "<OBJECT name=\"outputsMap\"><INTEGER name=\"outCount\">1</INTEGER><INTEGER name=\"out0\">0</INTEGER></OBJECT>",
       false,
       true,
       -1,
       1,
       {},
       false},
      {"no inputsMap",
       "<INTEGER name=\"inputsCount\">2</INTEGER><INTEGER name=\"outputsCount\">-1</INTEGER>",
       false,
       true,
       2,
       -1,
       {0, -1},
       false},
      {"negative inputsCount",
       "<INTEGER name=\"inputsCount\">-7</INTEGER><INTEGER name=\"outputsCount\">-1</INTEGER>",
       false,
       false,
       1,
       -1,
       {0},
       false},
      {"huge inputsCount",
       "<INTEGER name=\"inputsCount\">2000000000</INTEGER><INTEGER name=\"outputsCount\">-1</INTEGER>",
       false,
       false,
       1,
       -1,
       {0},
       false},
      {"huge inCount",
       "<INTEGER name=\"inputsCount\">1</INTEGER><INTEGER name=\"outputsCount\">-1</INTEGER>"
       "<OBJECT name=\"inputsMap\"><INTEGER name=\"inCount\">2147483647</INTEGER></OBJECT>",
       false,
       false,
       1,
       -1,
       {0},
       false},
      {"negative inCount",
       "<INTEGER name=\"inputsCount\">1</INTEGER><INTEGER name=\"outputsCount\">-1</INTEGER>"
       "<OBJECT name=\"inputsMap\"><INTEGER name=\"inCount\">-2</INTEGER></OBJECT>",
       false,
       false,
       1,
       -1,
       {0},
       false},
      {"huge channel",
       "<INTEGER name=\"inputsCount\">1</INTEGER><INTEGER name=\"outputsCount\">-1</INTEGER>"
       "<OBJECT name=\"inputsMap\"><INTEGER name=\"inCount\">1</INTEGER><INTEGER "
       "name=\"in0\">1000000000</INTEGER></OBJECT>",
       false,
       false,
       1,
       -1,
       {-1},
       false},
      {"inCount beyond its items",
       "<INTEGER name=\"inputsCount\">3</INTEGER><INTEGER name=\"outputsCount\">-1</INTEGER>"
       "<OBJECT name=\"inputsMap\"><INTEGER name=\"inCount\">3</INTEGER><INTEGER name=\"in0\">2</INTEGER></OBJECT>",
       false,
       true,
       3,
       -1,
       {2, -1, -1},
       false},
      {"inCount unlike inputsCount",
       "<INTEGER name=\"inputsCount\">1</INTEGER><INTEGER name=\"outputsCount\">-1</INTEGER>"
       "<OBJECT name=\"inputsMap\"><INTEGER name=\"inCount\">2</INTEGER><INTEGER name=\"in0\">2</INTEGER><INTEGER "
       "name=\"in1\">3</INTEGER></OBJECT>",
       false,
       true,
       1,
       -1,
       {2},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool partial : {false, true}) {
      Serialization::CXmlDataObject xml("Root", 2);
      ASSERT_TRUE(ParseStored(xml, "<Root>" + c.body + "</Root>", partial));
      CProcessorIOMap map;
      // The starting state is set anew for each run, because the cases rely on old values showing
      // through where nothing valid is stored.
      map.SetInputsCount(1);
      map.SetOutputsCount(1);
      map.SetMuteUnusedChannels(true);
      EXPECT_EQ(map.DeSerialize(&xml), partial ? c.partialOk : c.completeOk) << "partial " << partial;
      EXPECT_EQ(map.GetInputsCount(), c.inputs);
      EXPECT_EQ(map.GetOutputsCount(), c.outputs);
      EXPECT_EQ(map.GetInputsMap(), c.inputsMap);
      EXPECT_EQ(map.GetMuteUnusedChannels(), partial ? true : c.muteComplete) << "partial " << partial;
      // The reverse map covers every value read and nothing beyond.
      std::int32_t largest = -1;
      for (std::int32_t v : map.GetInputsMap())
        largest = std::max(largest, v);
      EXPECT_EQ(map.GetReverseInputsMap().size(), static_cast<std::size_t>(largest + 1));
    }
  }
}

// Only the write of a bool is refused; the other writes are inherited unchanged.
struct CRefusingStream : Serialization::CMemDataObject {
  bool WriteBool(const char*, const bool&) override { return false; }
};

TEST(CProcessorIOMap, SerializeReportsTheWrites) {
  CRefusingStream stream;
  // A new map is automatic both ways and writes no nested maps, so the mute flag is the one write
  // that this stream turns down, and its failure has to reach the caller.
  EXPECT_FALSE(CProcessorIOMap().Serialize(&stream));
  EXPECT_FALSE(CProcessorIOMap().Serialize(nullptr));
}

} // namespace
} // namespace Wicker::Audio::DSP
