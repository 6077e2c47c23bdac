/*
 * Fills a block of MIDI event records up to its capacity, reads the records back through both the
 * VstEvents view and at(), then clears and refills a block. Together the tests pin the accepted
 * count, the fields add() sets and what a reused record holds. Each test builds its own block, so
 * no state passes between them.
 */
#include "platform/vst2/MidiEventBlock.h"

#include <gtest/gtest.h>

namespace platform::vst2 {
namespace {

TEST(MidiEventBlock, HoldsUpToItsCapacityAndRefusesTheNext) {
  MidiEventBlock block;
  EXPECT_TRUE(block.empty());
  const uint8_t note[3] = {0x90, 60, 100};
  for (VstInt32 i = 0; i < MidiEventBlock::kCapacity; ++i) ASSERT_TRUE(block.add(i, note, 3)) << i;
  EXPECT_FALSE(block.add(0, note, 3));
  EXPECT_EQ(block.size(), MidiEventBlock::kCapacity);
  VstEvents* events = block.events();
  EXPECT_EQ(events->numEvents, MidiEventBlock::kCapacity);
  for (VstInt32 i : {0, 1, 2, 1000, MidiEventBlock::kCapacity - 1}) {
    SCOPED_TRACE(i);
    const auto* e = reinterpret_cast<const VstMidiEvent*>(vstEventAt(events, i));
    EXPECT_EQ(e, &block.at(i));
    EXPECT_EQ(e->type, kVstMidiType);
    EXPECT_EQ(e->byteSize, 32);
    EXPECT_EQ(e->deltaFrames, i);
    // midiData holds plain char, where 0x90 can read back as a negative number; the cast compares
    // it as a byte.
    EXPECT_EQ(static_cast<uint8_t>(e->midiData[0]), 0x90);
    EXPECT_EQ(e->midiData[1], 60);
    EXPECT_EQ(e->midiData[2], 100);
    EXPECT_EQ(e->midiData[3], 0);
  }
}

TEST(MidiEventBlock, ReusedRecordsAreClearedAndBytesCutToFour) {
  MidiEventBlock block;
  const uint8_t five[5] = {0xb0, 7, 64, 9, 9};
  ASSERT_TRUE(block.add(5, five, 5));
  // add() takes neither field, so these stale values would survive into the reused record unless
  // it is cleared.
  block.at(0).detune = 12;
  block.at(0).noteLength = 99;
  block.clear();
  EXPECT_TRUE(block.empty());
  struct Case {
    int count;
    char expected[4];
  };
  // From the same five bytes, 5 stores the first four, 2 leaves two zeros, and 0 or -3 stores
  // nothing.
  const Case cases[] = {{5, {char(0xb0), 7, 64, 9}}, {2, {char(0xb0), 7, 0, 0}},
                        {0, {0, 0, 0, 0}},          {-3, {0, 0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    block.clear();
    ASSERT_TRUE(block.add(1, five, c.count));
    const VstMidiEvent& e = block.at(0);
    EXPECT_EQ(e.detune, 0);
    EXPECT_EQ(e.noteLength, 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(e.midiData[i], c.expected[i]) << i;
  }
  EXPECT_TRUE(block.add(0, nullptr, 3));
}

}  // namespace
}  // namespace platform::vst2
