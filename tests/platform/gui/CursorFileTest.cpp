/*
 * Checks the decoding of .cur files: cursors from test::writeCur or openHandCursorFile go through
 * decodeCursorFile, and size, hot spot and pixels are compared with what went in. Damaged copies
 * have to come back empty. The patched offsets follow the CUR layout of a 6-byte file header,
 * 16-byte directory entries and then the image with its own header, so the image of a single-entry
 * file starts at byte 22. The last tests cover loading from disk and the range of cursor kinds.
 */
#include <platform/gui/Cursor.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "ImageFixtures.h"

namespace platform::gui {
namespace {

using test::RefImage;

// Row 0 is the top row. x is not checked here, so callers must keep it below the width.
std::uint32_t pixelAt(const CursorImage& image, int x, int y) {
  return reinterpret_cast<const std::uint32_t*>(image.pixels.row(y))[x];
}

// 32 x 32: transparent outside a square, an opaque red-green gradient inside,
// a half-transparent white row.
RefImage squareCursor() {
  RefImage image{32, 32, {}};
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const bool inside = x >= 4 && x < 28 && y >= 4 && y < 28;
      // Red follows x and green follows y, so swapped axes or flipped rows change the value: (5,
      // 6) gives 0xFF283000, its mirror (6, 5) 0xFF302800. The largest step, 27 * 8 = 216, still
      // fits in a byte.
      std::uint32_t c = inside ? 0xFF000000u | (std::uint32_t(x * 8) << 16) | (std::uint32_t(y * 8) << 8) : 0;
      if (y == 20 && inside)
        c = 0x80FFFFFF;
      image.argb.push_back(c);
    }
  return image;
}

TEST(CursorFile, ThirtyTwoBitCursorLoadsWithItsHotSpot) {
  const RefImage ref = squareCursor();
  const auto bytes = test::writeCur(ref, 32, 15, 15);
  const CursorImage cursor = decodeCursorFile(bytes.data(), bytes.size());
  ASSERT_FALSE(cursor.isEmpty());
  EXPECT_EQ(cursor.pixels.width(), 32);
  EXPECT_EQ(cursor.pixels.height(), 32);
  EXPECT_EQ(cursor.hotX, 15);
  EXPECT_EQ(cursor.hotY, 15);
  EXPECT_EQ(pixelAt(cursor, 0, 0), 0u);
  EXPECT_EQ(pixelAt(cursor, 5, 6), ref.argb[6 * 32 + 5]); // top row first
  EXPECT_EQ(pixelAt(cursor, 27, 27), ref.argb[27 * 32 + 27]);
  // The reference pixel is 0x80FFFFFF, and each colour channel becomes 255 * 128 / 255 = 128, or
  // 0x80.
  EXPECT_EQ(pixelAt(cursor, 10, 20), 0x80808080u); // premultiplied
}

TEST(CursorFile, MonochromeCursorUsesItsMask) {
  RefImage ref{16, 16, {}};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      ref.argb.push_back(x < 4 ? 0u : (x < 10 ? 0xFFFFFFFFu : 0xFF000000u));
  // The hot spot's y of 40 lies below the 16 rows on purpose; the decoder is expected to bring it
  // back to the last row, 15.
  const auto bytes = test::writeCur(ref, 1, 3, 40);
  const CursorImage cursor = decodeCursorFile(bytes.data(), bytes.size());
  ASSERT_FALSE(cursor.isEmpty());
  EXPECT_EQ(cursor.hotX, 3);
  EXPECT_EQ(cursor.hotY, 15); // held inside the image
  // Columns 2, 6 and 12 hit the clear, white and black bands once each. A 16-pixel row takes 2
  // bytes at one bit per pixel but is padded to 4, so a wrong stride would show in the later rows.
  for (int y : {0, 7, 15}) {
    EXPECT_EQ(pixelAt(cursor, 2, y), 0u);
    EXPECT_EQ(pixelAt(cursor, 6, y), 0xFFFFFFFFu);
    EXPECT_EQ(pixelAt(cursor, 12, y), 0xFF000000u);
  }
}

TEST(CursorFile, OpenHandIsBuiltFromItsBytes) {
  const auto file = openHandCursorFile();
  ASSERT_EQ(file.size(), 328u);
  const CursorImage hand = decodeCursorFile(file.data(), file.size());
  ASSERT_FALSE(hand.isEmpty());
  EXPECT_EQ(hand.pixels.width(), 32);
  EXPECT_EQ(hand.pixels.height(), 32);
  EXPECT_EQ(hand.hotX, 15);
  EXPECT_EQ(hand.hotY, 15);
  // White inside, a black outline, transparent around it.
  EXPECT_EQ(pixelAt(hand, 15, 15), 0xFFFFFFFFu);
  EXPECT_EQ(pixelAt(hand, 0, 0), 0u);
  EXPECT_EQ(pixelAt(hand, 31, 31), 0u);
  int white = 0, black = 0, clear = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const std::uint32_t p = pixelAt(hand, x, y);
      white += p == 0xFFFFFFFFu;
      black += p == 0xFF000000u;
      clear += p == 0u;
    }
  // A full sum means that no pixel has any fourth value, such as a partly transparent edge.
  EXPECT_EQ(white + black + clear, 32 * 32);
  EXPECT_GT(white, 150);
  EXPECT_GT(black, 60);
  EXPECT_GT(clear, 32 * 32 / 2);
}

TEST(CursorFile, PicksTheImageNearestThirtyTwo) {
  // Two files' images joined under one directory: 16 x 16 first, then 32 x 32.
  RefImage small{16, 16, std::vector<std::uint32_t>(256, 0xFF0000FFu)};
  const auto a = test::writeCur(small, 32, 1, 1);
  const auto b = test::writeCur(squareCursor(), 32, 15, 15);
  // Room for the file header and two directory entries, zero-filled; the two put16 calls then set
  // the type, 2 for a cursor, and the entry count.
  std::vector<std::uint8_t> both(6 + 32);
  test::put16(both, 2, 2);
  test::put16(both, 4, 2);
  // Bytes 6 to 21 of each file are its single directory entry, which carries the size and the hot
  // spot.
  std::copy(a.begin() + 6, a.begin() + 22, both.begin() + 6);
  std::copy(b.begin() + 6, b.begin() + 22, both.begin() + 22);
  const std::size_t firstAt = both.size();
  both.insert(both.end(), a.begin() + 22, a.end());
  const std::size_t secondAt = both.size();
  both.insert(both.end(), b.begin() + 22, b.end());
  // Byte 12 of an entry holds the offset of its image. Both copied entries still say 22, which now
  // falls inside the directory, so they are pointed at 38 and at the end of the first image.
  test::put32(both, 6 + 12, std::uint32_t(firstAt));
  test::put32(both, 22 + 12, std::uint32_t(secondAt));
  const CursorImage cursor = decodeCursorFile(both.data(), both.size());
  ASSERT_FALSE(cursor.isEmpty());
  EXPECT_EQ(cursor.pixels.width(), 32);
  EXPECT_EQ(cursor.hotX, 15);
  // With the larger image broken, the smaller one is taken.
  test::put32(both, secondAt + 4, 0);
  // The zeroed field is the width in the larger image's own header; its directory entry is
  // unchanged, so the decoder has to move on after the failure. A hot spot of 1 shows that the
  // smaller image's entry was used.
  const CursorImage fallback = decodeCursorFile(both.data(), both.size());
  ASSERT_FALSE(fallback.isEmpty());
  EXPECT_EQ(fallback.pixels.width(), 16);
  EXPECT_EQ(fallback.hotX, 1);
}

TEST(CursorFile, BadFilesGiveNothing) {
  const auto good = test::writeCur(squareCursor(), 32, 15, 15);
  // Proves the untouched file decodes, so an empty result below comes from the damage alone.
  ASSERT_FALSE(decodeCursorFile(good.data(), good.size()).isEmpty());
  struct Case {
    const char* name;
    std::size_t offset;
    std::uint32_t value;
    // In size, 0 stands for the whole file, not for an empty one.
    int width; // 2 or 4 bytes written; 0: only the size cut
    std::size_t size;
  };
  // Offsets below 6 lie in the file header; 14 and 18 are the entry's image size and image offset.
  // From 22 on it is the image header: +4 width, +8 height, +14 bits per pixel, +16 compression.
  // The stored height counts the colour rows and the mask rows together, 64 for this cursor, so 63
  // cannot be halved, and 0xFFFFFFC0 is -64 as a signed number.
  const Case cases[] = {
      {"truncated mask", 0, 0, 0, good.size() - 1},
      {"directory only", 0, 0, 0, 22},
      {"no entries", 4, 0, 2, 0},
      {"not a cursor", 2, 3, 2, 0},
      {"reserved set", 0, 1, 2, 0},
      {"image past the end", 18, 0xFFFFFF00, 4, 0},
      {"entry size past the end", 14, 0x7FFFFFFF, 4, 0},
      {"entry size too small", 14, 8, 4, 0},
      {"zero width", 22 + 4, 0, 4, 0},
      {"enormous width", 22 + 4, 100000, 4, 0},
      {"negative height", 22 + 8, 0xFFFFFFC0, 4, 0},
      {"odd height", 22 + 8, 63, 4, 0},
      {"compressed", 22 + 16, 1, 4, 0},
      {"sixteen bits", 22 + 14, 16, 2, 0},
      {"header larger than the entry", 22, 0x10000, 4, 0},
      {"many entries", 4, 0xFFFF, 2, 0},
  };
  for (const Case& c : cases) {
    // A fresh copy each time, so the cases do not add up.
    auto bytes = good;
    if (c.width == 2)
      test::put16(bytes, c.offset, c.value);
    else if (c.width == 4)
      test::put32(bytes, c.offset, c.value);
    const CursorImage cursor = decodeCursorFile(bytes.data(), c.size == 0 ? bytes.size() : c.size);
    EXPECT_TRUE(cursor.isEmpty()) << c.name;
  }
  auto png = good;
  // Puts the start of a PNG signature where the image header's size field was; an image stored as
  // PNG is expected to be refused.
  png[22] = 0x89;
  png[23] = 'P';
  png[24] = 'N';
  png[25] = 'G';
  EXPECT_TRUE(decodeCursorFile(png.data(), png.size()).isEmpty());
  EXPECT_TRUE(decodeCursorFile(nullptr, 10).isEmpty());
}

TEST(CursorFile, LoadsFromAFile) {
  const auto bytes = test::writeCur(squareCursor(), 32, 15, 15);
  const char* tmp = std::getenv("TMPDIR");
  const std::string path = std::string(tmp != nullptr ? tmp : "/tmp") + "/cursor-file-test.cur";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  std::fclose(f);
  // Loaded before the file is removed, so that the second load below meets a missing path and has
  // to return an empty image.
  const CursorImage cursor = loadCursorFile(path);
  std::remove(path.c_str());
  ASSERT_FALSE(cursor.isEmpty());
  EXPECT_EQ(cursor.hotX, 15);
  EXPECT_TRUE(loadCursorFile(path).isEmpty());
}

TEST(CursorKinds, ThemeNamesForTheSystemKindsOnly) {
  std::set<std::string> names;
  for (int kind = 0; kind <= 12; ++kind) {
    // Has to stop the test on null, as the next line builds a std::string from the pointer.
    ASSERT_NE(cursorThemeName(kind), nullptr) << kind;
    names.insert(cursorThemeName(kind));
    EXPECT_TRUE(isCursorKind(kind));
  }
  // A set drops duplicates, so 13 entries mean that kinds 0 to 12 all have different names.
  EXPECT_EQ(names.size(), 13u);
  EXPECT_STREQ(cursorThemeName(int(CursorKind::Arrow)), "left_ptr");
  EXPECT_STREQ(cursorThemeName(int(CursorKind::IBeam)), "xterm");
  // 13 is the edge case: a valid kind without a theme name, whereas 14 and -1 are not kinds at
  // all.
  EXPECT_EQ(cursorThemeName(13), nullptr);
  EXPECT_TRUE(isCursorKind(13));
  for (int kind : {14, -1, 1000}) {
    EXPECT_EQ(cursorThemeName(kind), nullptr) << kind;
    EXPECT_FALSE(isCursorKind(kind)) << kind;
  }
}

} // namespace
} // namespace platform::gui
