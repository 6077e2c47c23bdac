// The bitmap helpers: an image with a separate mask, an alpha-only mask, a
// scaled copy, opacity blits and a pixel read.
#include <gtest/gtest.h>

#include "../../Graphics/GraphicsTestSupport.h"

#include "Wicker/Graphics/BitmapHelpers.h"
#include "Wicker/Graphics/CBitmap.h"

#include <cstring>
#include <memory>

namespace Wicker::Graphics {
namespace {

// Fills every pixel with one word, laid out as alpha, red, green, blue from the top byte, with the
// colour already multiplied by alpha. The caller owns the result.
CDIBBitmap* Solid(int w, int h, std::uint32_t word) {
  auto* b = new CDIBBitmap(Core::C2DSize(w, h), 32);
  for (int i = 0; i < w * h; ++i)
    std::memcpy(b->GetData() + std::ptrdiff_t(i) * 4, &word, 4);
  return b;
}

// Reads a pixel of a 32-bit bitmap whose rows follow each other without padding. There is no range
// check, so x and y must lie inside.
std::uint32_t Word(const IBitmap& b, int x, int y) {
  std::uint32_t w = 0;
  std::memcpy(&w, b.GetData() + (std::ptrdiff_t(y) * b.GetSize().GetWidth() + x) * 4, 4);
  return w;
}

// The grey level is (red + 2 x green + blue) / 4. At alpha 64 the colour 200, 100, 40 is scaled by
// 64 / 255 to 50, 25, 10, which is 0x32190A.
TEST(BitmapHelpers, TheMaskGreyLevelBecomesAlphaAndPremultipliesTheColour) {
  struct SCase {
    std::uint32_t mask;
    std::uint32_t expected;
  };
  // Colour (red 200, green 100, blue 40), opaque.
  const SCase cases[] = {
      {0xFFFFFFFFu, 0xFFC86428u}, // white: alpha 255, colour unchanged
      {0xFF008000u, 0x4032190Au}, // green 128: (0 + 256 + 0) / 4 = 64
      {0xFF000000u, 0x00000000u}, // black: transparent
  };
  std::unique_ptr<CDIBBitmap> colour(Solid(2, 2, 0xFFC86428u));
  for (const SCase& c : cases) {
    std::unique_ptr<CDIBBitmap> mask(Solid(2, 2, c.mask));
    std::unique_ptr<ISharedBitmap> out(CreateMaskedBitmap(*colour, *mask));
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->GetBitsPerPixel(), 32);
    EXPECT_EQ(Word(*out, 1, 1), c.expected) << std::hex << c.mask;
  }
  // An image's own alpha is divided out: the mask alone decides.
  std::unique_ptr<CDIBBitmap> half(Solid(2, 2, 0x80644020u));
  std::unique_ptr<CDIBBitmap> white(Solid(2, 2, 0xFFFFFFFFu));
  std::unique_ptr<ISharedBitmap> strong(CreateMaskedBitmap(*half, *white));
  // The division truncates: 64 x 255 / 128 = 127.5 gives 127, and 63.75 gives 63.
  EXPECT_EQ(Word(*strong, 0, 0), 0xFFC77F3Fu) << "100, 64, 32 at alpha 128 are 199, 127, 63";
  // A smaller mask leaves the pixels outside it transparent.
  std::unique_ptr<CDIBBitmap> small(Solid(1, 1, 0xFFFFFFFFu));
  std::unique_ptr<ISharedBitmap> out(CreateMaskedBitmap(*colour, *small));
  EXPECT_EQ(Word(*out, 0, 0), 0xFFC86428u);
  EXPECT_EQ(Word(*out, 1, 1), 0u);
}

TEST(BitmapHelpers, AScaledCopyRoundsHalfAwayFromZeroAndKeepsTheDepth) {
  std::unique_ptr<CDIBBitmap> image(Solid(3, 3, 0xFF2040C0u));
  std::unique_ptr<ISharedBitmap> scaled(CreateScaledBitmap(*image, 1.5));
  ASSERT_NE(scaled, nullptr);
  // 3 x 1.5 = 4.5 becomes 5; rounding half to even would give 4.
  EXPECT_EQ(scaled->GetSize(), Core::C2DSize(5, 5));
  EXPECT_EQ(scaled->GetBitsPerPixel(), 32);
  EXPECT_EQ(Word(*scaled, 4, 4), 0xFF2040C0u) << "padded edges keep the colour to the corner";
  // A null result is a regular answer for a scale this small, so callers have to check for it.
  EXPECT_EQ(CreateScaledBitmap(*image, 0.1), nullptr) << "0.3 rounds to an empty bitmap";
}

TEST(BitmapHelpers, TheAlphaMaskIsWhiteWhereTheImageIsOpaque) {
  auto image = std::make_unique<CDIBBitmap>(Core::C2DSize(2, 1), 32);
  const std::uint32_t opaque = 0xFF102030u, clear = 0;
  std::memcpy(image->GetData(), &opaque, 4);
  std::memcpy(image->GetData() + 4, &clear, 4);
  std::unique_ptr<ISharedBitmap> mask(CreateAlphaMaskBitmap(*image));
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->GetBitsPerPixel(), 1);
  // At one bit per pixel Word cannot be used, as it steps four bytes per pixel; ReadPixel handles
  // this depth.
  EXPECT_EQ(ReadPixel(*mask, {0, 0}), (RGBColor{255, 255, 255}));
  EXPECT_EQ(ReadPixel(*mask, {1, 0}), (RGBColor{0, 0, 0}));
}

TEST(BitmapHelpers, OpacityBlitsAndPixelReads) {
  std::unique_ptr<CDIBBitmap> image(Solid(4, 4, 0xFFFF0000u));
  Testing::Canvas c(8, 8);
  DrawBitmap(*image, *c.surface, {0, 0}, 0.5);
  EXPECT_EQ(c.Alpha(1, 1), 128) << "alpha trunc(0.5 x 255 + 0.5)";
  // A source rectangle beyond the image is cut to it.
  DrawBitmapRect(*image, *c.surface, Core::C2DRectangle(2, 2, 10, 10), {4, 4}, 1.0);
  // The source is cut to columns and rows 2 and 3, so it lands on 4 and 5 of the canvas, clear of
  // the first blit on 0 to 3.
  EXPECT_EQ(c.At(5, 5), 0xFFFF0000u);
  EXPECT_EQ(c.Alpha(7, 7), 0) << "only the 2 x 2 inside the image is drawn";
  CDIBBitmap target(Core::C2DSize(4, 4), 32);
  // Cleared first, so that pixels the blit leaves alone read as black below.
  target.Clear();
  // Columns 2 and 3 of the target are covered; the image's right half falls beyond the edge and is
  // dropped.
  DrawBitmapIntoBitmap(*image, target, {2, 0});
  EXPECT_EQ(ReadPixel(target, {3, 0}), (RGBColor{255, 0, 0}));
  EXPECT_EQ(ReadPixel(target, {1, 0}), (RGBColor{0, 0, 0}));
  // A position outside the bitmap reads as black instead of failing, so black alone does not tell
  // a caller that the pixel exists.
  EXPECT_EQ(ReadPixel(target, {-1, 0}), (RGBColor{0, 0, 0}));
  EXPECT_EQ(ReadPixel(target, {4, 0}), (RGBColor{0, 0, 0}));
}

} // namespace
} // namespace Wicker::Graphics
