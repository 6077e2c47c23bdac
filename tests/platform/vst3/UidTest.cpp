/*
 * Checks that a Uid keeps the same 16 bytes whether it is built from words, raw bytes or text, and
 * that only exactly 32 hex digits parse.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/vst3/Vst3Processor.h"

using platform::vst3::Uid;

TEST(Vst3Uid, WordsGoBigEndianWordByWord) {
  const Uid id = Uid::fromWords(0x01234567, 0x89ABCDEF, 0xFEDCBA98, 0x76543210);
  const uint8_t expected[16] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF,
                                0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10};
  EXPECT_EQ(0, std::memcmp(expected, id.bytes, 16));
  // Word 1 is put together again from bytes 4 to 7.
  EXPECT_EQ(0x89ABCDEFu, id.word(1));
  EXPECT_TRUE(id.matches(expected));
  EXPECT_TRUE(Uid::fromBytes(expected) == id);
}

TEST(Vst3Uid, TextIsThe32HexDigitsOfItsWords) {
  // Room for 32 digits and the terminator.
  char text[33];
  platform::vst3::IComponent::iid.toString(text);
  EXPECT_STREQ("E831FF31F2D54301928EBBEE25697802", text);
  platform::vst3::FUnknown::iid.toString(text);
  EXPECT_STREQ("0000000000000000C000000000000046", text);
}

TEST(Vst3Uid, ParsesExactly32HexDigits) {
  struct Case {
    const char* text;
    bool ok;
  };
  const Case cases[] = {
      {"E831FF31F2D54301928EBBEE25697802", true},
      {"e831ff31f2d54301928ebbee25697802", true},
      {"E831FF31F2D54301928EBBEE2569780", false},   // 31 digits
      {"E831FF31F2D54301928EBBEE256978021", false}, // 33 digits
      {"E831FF31-F2D5-4301-928E-BBEE25697802", false},
      {"G831FF31F2D54301928EBBEE25697802", false},
      {"", false},
  };
  for (const Case& c : cases) {
    // Starts from a value that is not zero, so a parse that fails halfway and leaves some bytes
    // behind is caught below.
    Uid id = Uid::fromWords(1, 2, 3, 4);
    EXPECT_EQ(c.ok, id.fromString(c.text)) << c.text;
    if (c.ok) {
      EXPECT_TRUE(id == platform::vst3::IComponent::iid) << c.text;
    } else {
      EXPECT_TRUE(id == Uid::fromWords(1, 2, 3, 4)) << "changed by " << c.text;
    }
  }
  // A null text is refused like a bad one, and a default Uid stays zero.
  Uid id;
  EXPECT_FALSE(id.fromString(nullptr));
  EXPECT_TRUE(id.isZero());
}
