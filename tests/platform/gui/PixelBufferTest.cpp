/*
 * Checks the pixel memory layout of PixelBuffer at depths 1, 8, 16, 24 and 32, and its conversion
 * to and from a 32-bit ARGB shadow. Most tests write through setPixel, which takes display
 * coordinates, and then inspect raw bytes through data() or row(), so a matching error in setPixel
 * and getPixel can't hide. The shadow tests go through toArgb32 and fromArgb32, whose stride
 * argument is in bytes. Expected values are worked out by hand or come from getPixel.
 */
#include <platform/gui/PixelBuffer.h>

#include <gtest/gtest.h>

#include <SimdForms.h>

#include <cstring>
#include <vector>

namespace platform::gui {
namespace {

// Copies the bytes with memcpy because a byte pointer can't be read as a 32-bit word without
// breaking aliasing rules. The row comes from row(y), so y is a display row.
std::uint32_t word32(const PixelBuffer& b, int x, int y) {
  std::uint32_t w;
  std::memcpy(&w, b.row(y) + 4 * x, 4);
  return w;
}

// Builds the word low byte first, so the result doesn't depend on the byte order of the host.
std::uint16_t word16(const std::uint8_t* p) {
  return std::uint16_t(p[0] | (p[1] << 8));
}

TEST(PixelBuffer, StridesAreDwordAligned) {
  struct Case {
    int width, depth, stride;
  };
  // A stride is the row's bits rounded up to whole 32-bit words: 33 pixels of 1 bit need two
  // words, 8 bytes, and 5 pixels of 24 bits are 120 bits, so 16 bytes. Zero width and the
  // unsupported depth 4 give 0, and those two cases skip the allocation below.
  for (const Case& c : {Case{1, 1, 4}, Case{33, 1, 8}, Case{3, 8, 4}, Case{5, 8, 8}, Case{3, 16, 8}, Case{2, 16, 4},
                        Case{1, 24, 4}, Case{5, 24, 16}, Case{3, 32, 12}, Case{0, 32, 0}, Case{4, 4, 0}}) {
    EXPECT_EQ(PixelBuffer::strideFor(c.width, c.depth), c.stride) << c.width << " x " << c.depth;
    if (c.stride != 0) {
      const PixelBuffer b = PixelBuffer::allocate(c.width, 3, c.depth);
      ASSERT_FALSE(b.isEmpty());
      EXPECT_EQ(b.strideBytes(), c.stride);
      EXPECT_EQ(b.byteSize(), std::size_t(3 * c.stride));
    }
  }
}

TEST(PixelBuffer, RefusesBadSizesBeforeAllocating) {
  EXPECT_TRUE(PixelBuffer::allocate(0, 5, 32).isEmpty());
  EXPECT_TRUE(PixelBuffer::allocate(5, -1, 32).isEmpty());
  EXPECT_TRUE(PixelBuffer::allocate(5, 5, 4).isEmpty());
  EXPECT_TRUE(PixelBuffer::allocate(5, 5, 0).isEmpty());
  // 16384 x 4097 x 4 is just above 256 MiB, whatever the depth.
  EXPECT_TRUE(PixelBuffer::allocate(16384, 4097, 1).isEmpty());
  // The product of these sides is far beyond 32 bits, so a size check done in int would overflow
  // here.
  EXPECT_TRUE(PixelBuffer::allocate(0x7FFFFFFF, 0x7FFFFFFF, 8).isEmpty());
  // 16384 x 4096 x 4 is exactly 256 MiB, so the limit itself is still allowed; one more row is
  // refused.
  EXPECT_TRUE(PixelBuffer::sizeAllowed(16384, 4096));
  EXPECT_FALSE(PixelBuffer::sizeAllowed(16384, 4097));
}

TEST(PixelBuffer, ThirtyTwoBitPixelReadsBackOpaque) {
  PixelBuffer b = PixelBuffer::allocate(4, 3, 32);
  b.setPixel(2, 1, {10, 20, 30});
  EXPECT_EQ(b.getPixel(2, 1), (Rgb{10, 20, 30}));
  // 10, 20, 30 are 0x0A, 0x14, 0x1E, and setPixel fills the top byte with 0xFF. The neighbour
  // checked next stays 0, top byte included, so allocate hands out zeroed memory.
  EXPECT_EQ(word32(b, 2, 1), 0xFF0A141Eu);
  EXPECT_EQ(word32(b, 1, 1), 0u);
}

TEST(PixelBuffer, SixteenBitAddressesTheLastMemoryRowFirstWhenBottomUp) {
  PixelBuffer b = PixelBuffer::allocate(3, 4, 16, RowOrder::BottomUp);
  b.setPixel(0, 0, {255, 128, 8});
  const std::uint8_t* lastRow = b.data() + 3 * b.strideBytes();
  // Each channel keeps its top five bits: 255, 128, 8 become 31, 16, 1, and 31 << 10 | 16 << 5 | 1
  // is 0x7E01. getPixel returns these bare 5-bit fields without widening them to 0..255.
  EXPECT_EQ(word16(lastRow), 0x7E01);
  EXPECT_EQ(word16(b.data()), 0);
  EXPECT_EQ(b.getPixel(0, 0), (Rgb{31, 16, 1}));
}

TEST(PixelBuffer, EightBitStoresBrightness) {
  PixelBuffer b = PixelBuffer::allocate(5, 2, 8);
  b.setPixel(4, 1, {100, 50, 10});
  // Brightness is (r + 2g + b) / 4 rounded down: (100 + 100 + 10) / 4 = 52. The colour is lost, so
  // getPixel answers a grey.
  EXPECT_EQ(b.row(1)[4], 52);
  EXPECT_EQ(b.getPixel(4, 1), (Rgb{52, 52, 52}));
}

TEST(PixelBuffer, OneBitIsMsbFirstByBrightness) {
  PixelBuffer b = PixelBuffer::allocate(10, 2, 1);
  struct Case {
    int x;
    Rgb colour;
    bool set;
  };
  // (r + 2g + b) / 4: 128 exactly sets, 127 does not.
  const Case cases[] = {{0, {255, 255, 255}, true},  {1, {0, 0, 0}, false},  {2, {128, 128, 128}, true},
                        {3, {127, 128, 128}, false}, {7, {0, 255, 2}, true}, {8, {200, 200, 200}, true},
                        {9, {255, 0, 0}, false}};
  for (const Case& c : cases)
    b.setPixel(c.x, 1, c.colour);
  // Pixel 3 sums to 511, giving 127, and stays clear; pixel 7 sums to 512, giving 128, and is set.
  EXPECT_EQ(b.row(1)[0], 0xA1); // bits of x = 0, 2 and 7, the first pixel in the top bit
  EXPECT_EQ(b.row(1)[1], 0x80);
  for (const Case& c : cases) {
    const std::uint8_t v = c.set ? 255 : 0;
    EXPECT_EQ(b.getPixel(c.x, 1), (Rgb{v, v, v})) << c.x;
  }
  // Clearing a pixel must leave the other bits of its byte alone: 0xA1 without the top bit is
  // 0x21.
  b.setPixel(0, 1, {0, 0, 0});
  EXPECT_EQ(b.row(1)[0], 0x21);
}

TEST(PixelBuffer, RowOrderPlacesDisplayRows) {
  for (RowOrder order : {RowOrder::TopDown, RowOrder::BottomUp}) {
    PixelBuffer b = PixelBuffer::allocate(2, 3, 24, order);
    b.setPixel(1, 0, {1, 2, 3});
    // Display row 0 is the first memory row when top-down and the last of the three when
    // bottom-up. Pixel 1 starts at byte 3 and is stored blue, green, red.
    const std::uint8_t* memoryRow = b.data() + (order == RowOrder::TopDown ? 0 : 2 * b.strideBytes());
    EXPECT_EQ(memoryRow[3], 3);
    EXPECT_EQ(memoryRow[4], 2);
    EXPECT_EQ(memoryRow[5], 1);
  }
}

TEST(PixelBuffer, TwentyFourBitShadowRoundTripIsExact) {
  const int w = 7, h = 5;
  for (RowOrder order : {RowOrder::TopDown, RowOrder::BottomUp}) {
    PixelBuffer b = PixelBuffer::allocate(w, h, 24, order);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        b.setPixel(x, y, {std::uint8_t(x * 37 + y), std::uint8_t(y * 51 + 3), std::uint8_t(x * y * 11)});
    // The snapshot covers the row padding too: 7 pixels take 21 of 24 bytes, and the last three
    // must also come back unchanged.
    std::vector<std::uint8_t> before(b.data(), b.data() + b.byteSize());
    std::vector<std::uint32_t> shadow(std::size_t(w * h));
    b.toArgb32(shadow.data(), w * 4);
    // The shadow is top-down for both row orders, so display pixel (3, 2) is at index 17. Its
    // channels are 113, 105 and 66, giving 0xFF716942.
    EXPECT_EQ(shadow[std::size_t(2 * w + 3)], 0xFF000000u | (std::uint32_t(3 * 37 + 2) << 16) |
                                                  (std::uint32_t(2 * 51 + 3) << 8) | std::uint32_t(3 * 2 * 11));
    b.clear();
    EXPECT_EQ(b.getPixel(3, 2), (Rgb{0, 0, 0}));
    b.fromArgb32(shadow.data(), w * 4);
    EXPECT_EQ(std::vector<std::uint8_t>(b.data(), b.data() + b.byteSize()), before);
  }
}

// Both forms of the 24-bit conversion, at widths around the vector steps
// (eight pixels, two more read ahead) and their tails.
TEST(PixelBuffer, TwentyFourBitShadowIsTheSameInEveryForm) {
  for (bool generic : {true, false}) {
    lmx::test::forceGenericSimd(generic);
    // 10 is the first width that holds one step of eight with its two pixels of read-ahead, and 18
    // the first that holds two steps.
    for (int w : {1, 3, 4, 7, 8, 9, 10, 11, 17, 18, 33, 800}) {
      PixelBuffer b = PixelBuffer::allocate(w, 2, 24);
      // Fills the padding with the pattern as well, so a conversion that strays into it yields
      // visibly wrong pixels.
      for (std::size_t i = 0; i < b.byteSize(); ++i)
        b.data()[i] = std::uint8_t(i * 29 + 7);
      // The one extra word at the end is a guard that must keep its value.
      std::vector<std::uint32_t> shadow(std::size_t(w) * 2 + 1, 0x12345678u);
      b.toArgb32(shadow.data(), w * 4);
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < w; ++x) {
          const Rgb c = b.getPixel(x, y);
          const std::uint32_t expected = 0xFF000000u | std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b;
          ASSERT_EQ(shadow[std::size_t(y * w + x)], expected)
              << "width " << w << " at " << x << (generic ? " generic" : "");
        }
      EXPECT_EQ(shadow.back(), 0x12345678u) << "width " << w; // nothing written past the rows
    }
  }
  lmx::test::forceGenericSimd(false);
}

TEST(PixelBuffer, ShadowConversionsOfEveryDepth) {
  struct Case {
    int depth;
    Rgb set;
    std::uint32_t argb; // what toArgb32 gives for it
    Rgb afterRoundTrip; // getPixel after fromArgb32 of that word
  };
  const Case cases[] = {
      {32, {10, 20, 30}, 0xFF0A141E, {10, 20, 30}}, {24, {10, 20, 30}, 0xFF0A141E, {10, 20, 30}},
      {16, {255, 128, 8}, 0xFFFF8408, {31, 16, 1}}, // 5-bit fields widened: 16 -> 132, 1 -> 8
      {8, {100, 50, 10}, 0xFF343434, {52, 52, 52}}, {1, {200, 200, 200}, 0xFFFFFFFF, {255, 255, 255}},
      {1, {20, 20, 20}, 0xFF000000, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    PixelBuffer b = PixelBuffer::allocate(3, 2, c.depth);
    b.setPixel(2, 1, c.set);
    std::uint32_t shadow[6] = {};
    b.toArgb32(shadow, 12);
    EXPECT_EQ(shadow[5], c.argb) << c.depth;
    // Pixel 0 was never set. At 32 bits its stored zero alpha passes through, while the other
    // depths have no alpha and read as opaque.
    EXPECT_EQ(shadow[0] >> 24, c.depth == 32 ? 0u : 255u) << c.depth;
    b.clear();
    b.fromArgb32(shadow, 12);
    EXPECT_EQ(b.getPixel(2, 1), c.afterRoundTrip) << c.depth;
  }
}

TEST(PixelBuffer, ViewSharesOutsidePixels) {
  std::vector<std::uint8_t> pixels(2 * 8, 0);
  PixelBuffer v = PixelBuffer::view(pixels.data(), 2, 2, 32, 8, RowOrder::BottomUp);
  ASSERT_FALSE(v.isEmpty());
  v.setPixel(1, 0, {1, 2, 3});
  // Bottom-up, display row 0 is the second memory row, at byte 8; pixel 1 adds 4, and blue is its
  // lowest byte. The write lands in the caller's vector, which must outlive the view.
  EXPECT_EQ(pixels[8 + 4], 3);
  // Two 32-bit pixels need 8 bytes, so a stride of 7 is refused.
  EXPECT_TRUE(PixelBuffer::view(pixels.data(), 2, 2, 32, 7, RowOrder::TopDown).isEmpty());
  EXPECT_TRUE(PixelBuffer::view(nullptr, 2, 2, 32, 8, RowOrder::TopDown).isEmpty());
}

} // namespace
} // namespace platform::gui
