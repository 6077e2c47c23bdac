// MIDI events, their field accessors and the fixed-capacity event buffer.

#include "Wicker/Audio/Plugin/MIDI/CBufferMIDITarget.h"
#include "Wicker/Audio/Plugin/MIDI/MIDIAccessors.h"

#include <gtest/gtest.h>

using namespace Wicker::Audio::MIDI;

TEST(MIDIAccessors, TypesOfStatusBytes) {
  // Type numbers do not follow the order of the status bytes: 0xB0 gives 2 and 0xE0 gives 4, while
  // 0xA0 gives 5. The channel nibble plays no part, so 0x93 is still 1. A system byte (0xF8) and a
  // byte without the status bit (0x45) both end as 7.
  const struct {
    std::uint8_t status;
    int type;
  } cases[] = {{0x80, 0}, {0x93, 1}, {0xB0, 2}, {0xCF, 3}, {0xE1, 4}, {0xA0, 5}, {0xD2, 6}, {0xF8, 7}, {0x45, 7}};
  for (const auto& c : cases)
    EXPECT_EQ(GetType(CMIDIEvent(c.status, 0, 0)), c.type) << int(c.status);
  // With no bytes there is no status to read. Channel 0 then means none, because real channels
  // count from 1: 0x9F gives 15 + 1 = 16.
  CMIDIEvent none;
  none.SetSize(0);
  EXPECT_EQ(GetType(none), 7);
  EXPECT_EQ(GetChannel(none), 0);
  EXPECT_EQ(GetChannel(CMIDIEvent(0x9F, 0, 0)), 16);
}

TEST(MIDIAccessors, ShortMessagesReadMissingBytesAsMinusOne) {
  // The size decides what can be read, not the stored bytes: the 99 is passed in, but a size of 2
  // hides it.
  const CMIDIEvent program(0xC0, 7, 99, 2);
  EXPECT_EQ(GetData1(program), 7);
  EXPECT_EQ(GetData2(program), -1);
  EXPECT_EQ(GetPitchBend(program), 0);
  const CMIDIEvent one(0xC0, 7, 99, 1);
  EXPECT_EQ(GetData1(one), -1);
}

TEST(MIDIAccessors, PitchBendRange) {
  // The bend is data2 * 128 + data1 - 8192, so 0x40 * 128 = 8192 is the centre and 0x7F, 0x7F
  // gives 16383 - 8192 = 8191.
  EXPECT_EQ(GetPitchBend(CMIDIEvent(0xE0, 0x00, 0x40)), 0);
  EXPECT_EQ(GetPitchBend(CMIDIEvent(0xE0, 0x7F, 0x7F)), 8191);
  EXPECT_EQ(GetPitchBend(CMIDIEvent(0xE0, 0x00, 0x00)), -8192);
}

TEST(MIDIAccessors, WritersKeepTheOtherNibble) {
  CMIDIEvent e(0x95, 1, 2);
  SetType(e, 2);
  EXPECT_EQ(e.GetData()[0], 0xB5);
  // A type without a status nibble leaves the event as it was.
  SetType(e, 9);
  EXPECT_EQ(e.GetData()[0], 0xB5);
  SetChannel(e, 16);
  EXPECT_EQ(e.GetData()[0] & 0x0F, 15);
  SetChannel(e, 17);
  EXPECT_EQ(e.GetData()[0] & 0x0F, 0);
  // Masking 0 - 1 would give nibble 15; channel 0 has to land on 0 instead.
  SetChannel(e, 0);
  EXPECT_EQ(e.GetData()[0] & 0x0F, 0);
  SetData1(e, 0xFF);
  SetData2(e, 0x80);
  EXPECT_EQ(e.GetData()[1], 0x7F);
  EXPECT_EQ(e.GetData()[2], 0x00);
}

TEST(CMIDIEvent, DefaultsAndCopies) {
  CMIDIEvent d;
  EXPECT_EQ(d.GetSize(), 3);
  EXPECT_EQ(d.GetTime(), 0.0);
  EXPECT_EQ(d.GetData()[0] | d.GetData()[1] | d.GetData()[2], 0);
  CMIDIEvent e(0xC1, 5, 0, 2, 17.5);
  e.GetData()[3] = 0xAB;
  const CMIDIEvent copy(static_cast<const IConstMIDIEvent&>(e));
  EXPECT_EQ(copy.GetSize(), 2);
  EXPECT_EQ(copy.GetTime(), 17.5);
  EXPECT_EQ(copy.GetData()[3], 0xAB);
}

TEST(CBufferMIDITarget, FixedCapacityRefusesAndCuts) {
  CBufferMIDITarget buffer(2048);
  for (int i = 0; i < 2048; ++i)
    ASSERT_TRUE(buffer.ReceiveEvent(CMIDIEvent(0x90, i & 0x7F, 1)));
  EXPECT_FALSE(buffer.ReceiveEvent(CMIDIEvent(0x80, 1, 1)));
  EXPECT_EQ(buffer.GetCount(), 2048);

  buffer.Clear();
  // 2045 events leave three free slots, so ReceiveEvents stores events 0, 1 and 2 of the ten and
  // still returns false.
  for (int i = 0; i < 2045; ++i)
    buffer.ReceiveEvent(CMIDIEvent(0x90, 1, 1));
  CBufferMIDITarget ten(10);
  for (int i = 0; i < 10; ++i)
    ten.ReceiveEvent(CMIDIEvent(0xB0, static_cast<std::uint8_t>(i), 0, 3, i));
  EXPECT_FALSE(buffer.ReceiveEvents(ten));
  EXPECT_EQ(buffer.GetCount(), 2048);
  EXPECT_EQ(buffer.GetItem(2047).GetData()[1], 2); // the first three, in order
  EXPECT_EQ(buffer.GetItem(2045).GetTime(), 0.0);
}

TEST(CBufferMIDITarget, GrowableTakesEverything) {
  CBufferMIDITarget buffer(1);
  buffer.SetGrowable(true);
  CBufferMIDITarget five(5);
  for (int i = 0; i < 5; ++i)
    five.ReceiveEvent(CMIDIEvent(0x90, 1, 1));
  EXPECT_TRUE(buffer.ReceiveEvents(five));
  EXPECT_TRUE(buffer.ReceiveEvent(CMIDIEvent(0x90, 2, 1)));
  EXPECT_EQ(buffer.GetCount(), 6);
}
