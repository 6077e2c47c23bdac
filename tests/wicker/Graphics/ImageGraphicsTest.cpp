/*
 * Checks how image graphics and the image catalog draw, hit-test and share bitmaps. Most drawing
 * tests pass a RecordingDrawSurface, which notes calls as text, and use Matching to pick out the
 * calls of interest; one also draws on a real Canvas to read the resulting pixel. The rest covers
 * masks and catalog slots, 16-bit pixel values and the share counts of bitmap records.
 */
#include "GraphicsTestSupport.h"
#include "RecordingDrawSurface.h"

#include "Wicker/Graphics/CImage.h"
#include "Wicker/Graphics/CImageCatalog.h"
#include "Wicker/Graphics/CImageGraphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace Wicker::Graphics {
namespace {

using Strings = std::vector<std::string>;
using Testing::Canvas;
using Testing::RecordingDrawSurface;

// Keeps the calls that start with the prefix, in their recorded order. "Paint" also matches
// "PaintWithAlpha", so a result of exactly one "Paint" rules out a paint with alpha as well.
Strings Matching(const RecordingDrawSurface& s, const char* prefix) {
  Strings out;
  for (const std::string& call : s.calls)
    if (call.rfind(prefix, 0) == 0)
      out.push_back(call);
  return out;
}

TEST(ImageGraphicsTest, TilesCoverTheAreaAndCutTheLastOnes) {
  CDIBBitmap image(Core::C2DSize(10, 10), 32);
  CImageGraphics g;
  g.SetImage(&image, nullptr);
  g.SetMode(CImageGraphics::kTiled);
  g.SetSize(Core::C2DSize(25, 15));
  RecordingDrawSurface s;
  g.Draw(s);
  // Tiles go row by row. Each rectangle is relative to its translated tile and so starts at 0 0;
  // the third column keeps 25 - 20 = 5 pixels of width and the second row 15 - 10 = 5 of height.
  EXPECT_EQ(Matching(s, "Translate"), (Strings{"Translate 0 0", "Translate 10 0", "Translate 20 0", "Translate 0 10",
                                               "Translate 10 10", "Translate 20 10"}));
  EXPECT_EQ(Matching(s, "Rectangle"), (Strings{"Rectangle 0 0 10 10", "Rectangle 0 0 10 10", "Rectangle 0 0 5 10",
                                               "Rectangle 0 0 10 5", "Rectangle 0 0 10 5", "Rectangle 0 0 5 5"}));
}

TEST(ImageGraphicsTest, StretchedAtHalfOpacityPaintsAlpha128) {
  CDIBBitmap image(Core::C2DSize(2, 2), 32);
  {
    std::unique_ptr<IRGBPixelAccess> access(image.CreatePixelAccess());
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x)
        access->SetPixel({x, y}, {255, 255, 255});
  }
  CImageGraphics g;
  g.SetImage(&image, nullptr);
  g.SetMode(CImageGraphics::kStretched);
  g.SetSize(Core::C2DSize(20, 10));
  EXPECT_TRUE(g.SetOpacity(0.5));
  RecordingDrawSurface s;
  g.Draw(s);
  // The recorder keeps text, so the expected number is printed through a stream too and compared
  // by its digits, 0.501961.
  std::ostringstream alpha;
  alpha << "PaintWithAlpha " << 128 * 0.00392156862745098; // (int)(0.5 x 255 + 0.5) = 128
  EXPECT_EQ(Matching(s, "PaintWithAlpha"), (Strings{alpha.str()}));
  Canvas canvas(20, 10);
  g.Draw(*canvas.surface);
  // The point lies far outside the 2x2 source, so this shows the stretching as well as the
  // opacity.
  EXPECT_EQ(canvas.Alpha(15, 5), 128);
  // The last pixel of the stretched area hits, although the image itself has only 2x2 pixels.
  EXPECT_TRUE(g.HitTest({19, 9}));
}

TEST(ImageGraphicsTest, NormalModeDrawsTheTopLeftPart) {
  CDIBBitmap image(Core::C2DSize(30, 30), 32);
  CImageGraphics g;
  g.SetImage(&image, nullptr);
  // Smaller than the image, so the drawn rectangle must be cut to 12x8.
  g.SetSize(Core::C2DSize(12, 8));
  RecordingDrawSurface s;
  g.Draw(s);
  EXPECT_EQ(Matching(s, "Rectangle"), (Strings{"Rectangle 0 0 12 8"}));
  EXPECT_EQ(Matching(s, "Paint"), (Strings{"Paint"}));
  EXPECT_FALSE(g.IsTransparent());
  EXPECT_TRUE(g.HitTest({11, 7}));
  EXPECT_FALSE(g.HitTest({30, 7}));
  // Takes over the image's full size, replacing the 12x8 set above.
  g.FitSizeToImage();
  EXPECT_EQ(g.GetSize(), Core::C2DSize(30, 30));
}

TEST(ImageGraphicsTest, EmptyImageGraphicsIsTransparentAndDrawsNothingTiled) {
  CImageGraphics g;
  EXPECT_TRUE(g.IsTransparent());
  g.SetMode(CImageGraphics::kTiled);
  g.SetSize(Core::C2DSize(10, 10));
  RecordingDrawSurface s;
  g.Draw(s);
  // Without an image not even a state or clip call is made.
  EXPECT_TRUE(s.calls.empty());
  EXPECT_FALSE(g.HitTest({1, 1}));
}

TEST(ImageGraphicsTest, MaskHitsByBrightnessUpToTheLastRowAndColumn) {
  CDIBBitmap image(Core::C2DSize(4, 4), 32);
  // White is stored as 31 in a 16-bit channel. Read without widening it would be about 0.12 of 255
  // and miss the 0.5 threshold below.
  CDIBBitmap mask(Core::C2DSize(4, 4), 16);
  {
    std::unique_ptr<IRGBPixelAccess> access(mask.CreatePixelAccess());
    access->SetPixel({3, 3}, {255, 255, 255});
    access->SetPixel({0, 0}, {255, 255, 255});
  }
  CImageCatalog catalog(2);
  catalog.SetImage(0, &image, &mask);
  EXPECT_TRUE(catalog.HitTest(0, {3, 3}, 0.5f, {0, 0})) << "16-bit white widens to 255";
  EXPECT_FALSE(catalog.HitTest(0, {2, 3}, 0.5f, {0, 0}));
  EXPECT_FALSE(catalog.HitTest(0, {4, 3}, 0.5f, {0, 0}));
  // The last argument is the image's origin: (10, 10) minus (10, 10) reads mask pixel (0, 0),
  // which is white.
  EXPECT_TRUE(catalog.HitTest(0, {10, 10}, 0.5f, {10, 10}));
  EXPECT_FALSE(catalog.HitTest(1, {0, 0}, 0.5f, {0, 0})) << "empty slot";
  // Indexes outside the catalog, here 5, -1 and 7, are answered like an empty slot.
  EXPECT_FALSE(catalog.HitTest(5, {0, 0}, 0.5f, {0, 0}));
  EXPECT_TRUE(catalog.IsTransparent(1));
  EXPECT_TRUE(catalog.IsTransparent(-1));
  EXPECT_EQ(catalog.GetImageSize(7), Core::C2DSize());
  // Slot 1 now uses the same bitmap as slot 0, but its constant alpha of 200, below 255, makes it
  // transparent.
  catalog.SetAlphaImage(1, &image, nullptr, 200);
  EXPECT_TRUE(catalog.HaveSameBitmap(0, 1));
  EXPECT_TRUE(catalog.IsTransparent(1));
  EXPECT_FALSE(catalog.IsTransparent(0));
  // Shrinking drops slot 1, so there is no second bitmap left to compare.
  catalog.SetCount(1);
  EXPECT_FALSE(catalog.HaveSameBitmap(0, 1));
}

TEST(ImageGraphicsTest, SixteenBitPixelsWidenOnlyInLookups) {
  CDIBBitmap bitmap(Core::C2DSize(2, 2), 16);
  std::unique_ptr<IRGBPixelAccess> access(bitmap.CreatePixelAccess());
  access->SetPixel({1, 1}, {255, 128, 8});
  // Writing drops the low three bits: 255 becomes 31, 128 becomes 16 and 8 becomes 1. The lookup
  // refills them from the top bits, so 16 comes back as 128 + 4 = 132.
  EXPECT_EQ(access->GetPixel({1, 1}), (RGBColor{31, 16, 1}));
  EXPECT_EQ(GetBitmapPixel(bitmap, {1, 1}), (RGBColor{255, 132, 8}));
}

TEST(ImageGraphicsTest, ImagesShareTheBitmapsRecord) {
  auto bitmap = std::make_unique<CDIBBitmap>(Core::C2DSize(3, 2), 32);
  std::unique_ptr<ISharedImage> image(bitmap->CreateSharedImage());
  ASSERT_NE(image, nullptr);
  // The bitmap and the image each count as one holder.
  EXPECT_EQ(image->GetShareCount(), 2);
  std::unique_ptr<ISharedImage> second(image->Share());
  EXPECT_EQ(second->GetShareCount(), 3);
  // Dropping the bitmap only gives up its share; size and depth are still read from the record
  // that the images keep alive.
  bitmap.reset();
  EXPECT_EQ(second->GetSize(), Core::C2DSize(3, 2));
  EXPECT_EQ(second->GetBitsPerPixel(), 32);
}

} // namespace
} // namespace Wicker::Graphics
