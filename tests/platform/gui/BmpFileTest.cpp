/*
 * Encodes small reference images in memory, decodes them with decodeBmp and compares the result
 * pixel by pixel. A RefImage holds 32-bit ARGB values in top-down row order; test::writeBmp turns
 * it into file bytes for a given BmpLayout, and expectPixels checks the decoded picture against
 * the same kind of reference. The failure tests damage such bytes and expect an image whose pixels
 * are empty. One test sends the bytes through a temporary file and loadBmpFile.
 */
#include <platform/gui/BmpFile.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ImageFixtures.h"

namespace platform::gui {
namespace {

using test::BmpLayout;
using test::RefImage;

// Reads one pixel as a native 32-bit word. There is no bounds check and the cast assumes 32 bits
// per pixel, so the image and its size must be checked first.
std::uint32_t pixelAt(const BmpImage& image, int x, int y) {
  return reinterpret_cast<const std::uint32_t*>(image.pixels.row(y))[x];
}

// Colours every depth of the table holds exactly: 132 and 66 are 5-bit
// fields widened (16 and 8); green stays 0 or 255 for the 6-bit masks.
RefImage colourImage() {
  const std::uint32_t c[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF84FF42, 0xFF000000, 0xFFFFFFFF};
  RefImage image{5, 3, {}};
  // Appends row by row, so pixel (x, y) sits at index y * width + x, as expectPixels reads it. The
  // three rows start with colours 0, 2 and 4, so a picture decoded upside down does not match.
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      image.argb.push_back(c[(x + 2 * y) % 6]);
  return image;
}

// Eleven pixels end inside the second byte of a 1-bit row, which is then padded to 4 bytes. White
// falls at x = 0, 4, 8 in row 0, at 1, 5, 9 in row 1 and at 2, 6, 10 in row 2, so flipped rows
// show.
RefImage twoColourImage() {
  RefImage image{11, 3, {}};
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      image.argb.push_back(((x * 3 + y) % 4) == 0 ? 0xFFFFFFFF : 0xFF000000);
  return image;
}

void expectPixels(const BmpImage& decoded, const RefImage& ref, const std::string& what) {
  ASSERT_FALSE(decoded.pixels.isEmpty()) << what;
  ASSERT_EQ(decoded.pixels.width(), ref.width) << what;
  ASSERT_EQ(decoded.pixels.height(), ref.height) << what;
  EXPECT_EQ(decoded.pixels.bitsPerPixel(), 32);
  EXPECT_EQ(decoded.pixels.rowOrder(), RowOrder::TopDown);
  for (int y = 0; y < ref.height; ++y)
    for (int x = 0; x < ref.width; ++x)
      ASSERT_EQ(pixelAt(decoded, x, y), ref.argb[std::size_t(y * ref.width + x)]) << what << " at " << x << "," << y;
}

TEST(BmpFile, EveryDepthAndRowOrderLoadsTheSamePixels) {
  struct Case {
    const char* name;
    BmpLayout layout;
    bool twoColours;
  };
  const Case cases[] = {
      {"1-bit", {1, false, false, 40, {}}, true},
      {"1-bit top down", {1, false, true, 40, {}}, true},
      {"1-bit core header", {1, false, false, 12, {}}, true},
      {"4-bit", {4, false, false, 40, {}}, false},
      {"4-bit top down", {4, false, true, 40, {}}, false},
      {"8-bit", {8, false, false, 40, {}}, false},
      {"8-bit top down", {8, false, true, 40, {}}, false},
      {"8-bit v5 header", {8, false, false, 124, {}}, false},
      {"16-bit x1R5G5B5", {16, false, false, 40, {}}, false},
      {"16-bit top down", {16, false, true, 40, {}}, false},
      {"16-bit 565 masks", {16, true, false, 40, {0xF800, 0x07E0, 0x001F, 0}}, false},
      {"16-bit 565 masks top down", {16, true, true, 108, {0xF800, 0x07E0, 0x001F, 0}}, false},
      {"24-bit", {24, false, false, 40, {}}, false},
      {"24-bit top down", {24, false, true, 40, {}}, false},
      {"24-bit core header", {24, false, false, 12, {}}, false},
      {"32-bit, alpha all 0", {32, false, false, 40, {}}, false},
      {"32-bit masks", {32, true, false, 40, {0xFF0000, 0xFF00, 0xFF, 0}}, false},
      {"32-bit masks top down", {32, true, true, 56, {0xFF0000, 0xFF00, 0xFF, 0}}, false},
  };
  for (const Case& c : cases) {
    const RefImage ref = c.twoColours ? twoColourImage() : colourImage();
    RefImage written = ref;
    // A 32-bit file without masks whose fourth bytes are all zero must load as opaque: red is
    // written as 0x00FF0000 and expected back as 0xFFFF0000. So the cleared copy is written while
    // ref keeps its alpha.
    if (c.layout.depth == 32 && !c.layout.bitfields)
      for (std::uint32_t& p : written.argb)
        p &= 0xFFFFFFu; // what most writers do: the fourth byte unused
    const auto bytes = test::writeBmp(written, c.layout);
    const BmpImage decoded = decodeBmp(bytes.data(), bytes.size());
    expectPixels(decoded, ref, c.name);
    EXPECT_FALSE(decoded.hasAlpha) << c.name;
  }
}

TEST(BmpFile, ThirtyTwoBitAlphaIsPremultiplied) {
  RefImage ref{2, 2, {0x80FF8040, 0xFF102030, 0x00FFFFFF, 0x40C8C8C8}};
  struct Case {
    const char* name;
    BmpLayout layout;
  };
  for (const Case& c : {Case{"BI_RGB", {32, false, false, 40, {}}},
                        Case{"alpha mask", {32, true, true, 108, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}}}}) {
    const auto bytes = test::writeBmp(ref, c.layout);
    const BmpImage decoded = decodeBmp(bytes.data(), bytes.size());
    ASSERT_FALSE(decoded.pixels.isEmpty()) << c.name;
    EXPECT_TRUE(decoded.hasAlpha) << c.name;
    // c x a / 255, truncated: 255 x 128 / 255 = 128, 128 x 128 / 255 = 64, 64 x 128 / 255 = 32.
    EXPECT_EQ(pixelAt(decoded, 0, 0), 0x80804020u) << c.name;
    EXPECT_EQ(pixelAt(decoded, 1, 0), 0xFF102030u) << c.name;
    EXPECT_EQ(pixelAt(decoded, 0, 1), 0x00000000u) << c.name;
    // 200 x 64 / 255 is 50.2, truncated to 50, which is 0x32.
    EXPECT_EQ(pixelAt(decoded, 1, 1), 0x40323232u) << c.name;
  }
}

TEST(BmpFile, PaletteIndexPastThePaletteIsBlack) {
  RefImage ref{4, 1, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFF0000}};
  auto bytes = test::writeBmp(ref, {8, false, false, 40, {}});
  // Byte 10 is the low byte of the little-endian offset of the pixel data. Reading it alone is
  // enough while that offset is below 256; here it is 14 + 40 + 3 x 4 = 66.
  const std::size_t pixels = bytes[10];
  bytes[pixels + 3] = 200; // the palette has 3 entries
  const BmpImage decoded = decodeBmp(bytes.data(), bytes.size());
  ASSERT_FALSE(decoded.pixels.isEmpty());
  EXPECT_EQ(pixelAt(decoded, 2, 0), 0xFF0000FFu);
  EXPECT_EQ(pixelAt(decoded, 3, 0), 0xFF000000u);
}

TEST(BmpFile, BadFilesGiveNothing) {
  const auto good = test::writeBmp(colourImage(), {24, false, false, 40, {}});
  ASSERT_FALSE(decodeBmp(good.data(), good.size()).pixels.isEmpty());
  // A case either cuts the file (size not 0) or overwrites one field (size 0). Since 0 stands for
  // the whole file, the case named empty passes 1 byte.
  struct Case {
    const char* name;
    std::size_t offset; // where a 32-bit field is replaced
    std::uint32_t value;
    std::size_t size; // bytes handed to the reader (0: all)
  };
  // Offsets count from the start of the file: 10 is the pixel offset, 14 the info header size, 18
  // the width, 22 the height and 30 the compression. 0xFFFFFFFB is -5 as a signed width; a
  // negative height means top-down rows, but a negative width is refused.
  const Case cases[] = {
      {"truncated pixels", 0, 0, good.size() - 1},
      {"header only", 0, 0, 30},
      {"empty", 0, 0, 1},
      {"zero width", 18, 0, 0},
      {"zero height", 22, 0, 0},
      {"negative width", 18, 0xFFFFFFFB, 0},
      {"enormous", 18, 100000, 0},
      {"above the cap", 22, 0x7FFFFFFF, 0},
      {"pixels past the end", 10, 0x7FFFFFF0, 0},
      {"pixels inside the header", 10, 4, 0},
      {"run-length compression", 30, 1, 0},
      {"unknown header size", 14, 41000, 0},
      {"odd depth", 28, 0x00010007, 0},
  };
  for (const Case& c : cases) {
    auto bytes = good;
    if (c.size == 0)
      test::put32(bytes, c.offset, c.value);
    const BmpImage decoded = decodeBmp(bytes.data(), c.size == 0 ? bytes.size() : c.size);
    EXPECT_TRUE(decoded.pixels.isEmpty()) << c.name;
    EXPECT_FALSE(decoded.hasAlpha) << c.name;
  }
  EXPECT_TRUE(decodeBmp(nullptr, 100).pixels.isEmpty());
}

TEST(BmpFile, PaletteThatDoesNotFitGivesNothing) {
  auto bytes = test::writeBmp(twoColourImage(), {1, false, false, 40, {}});
  // 58 bytes hold the headers and one 4-byte entry, while two entries need 62.
  bytes.resize(14 + 40 + 4); // one of the two palette entries
  EXPECT_TRUE(decodeBmp(bytes.data(), bytes.size()).pixels.isEmpty());
}

TEST(BmpFile, LoadsFromAFile) {
  const RefImage ref = colourImage();
  const auto bytes = test::writeBmp(ref, {24, false, false, 40, {}});
  const char* tmp = std::getenv("TMPDIR");
  const std::string path = std::string(tmp != nullptr ? tmp : "/tmp") + "/bmp-file-test.bmp";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  // Closing writes out the buffered bytes, so it has to come before the load.
  std::fclose(f);
  expectPixels(loadBmpFile(path), ref, "file");
  std::remove(path.c_str());
  EXPECT_TRUE(loadBmpFile(path).pixels.isEmpty());
}

} // namespace
} // namespace platform::gui
