// The film-strip and multi-image drawers: sizes from their images, the
// frame and image drawn, invalidations only for real changes, hit tests
// against masks, opacity; and the pushable image graphics following a state.

#include "SkinWidgetsTestSupport.h"

#include "Wicker/Core/TValue.h"
#include "Wicker/GUI/SkinWidgets/CMultiFilmStripDrawer.h"
#include "Wicker/GUI/SkinWidgets/CMultiImageDrawer.h"
#include "Wicker/GUI/SkinWidgets/CPushableImageWidgetGraphics.h"

#include <gtest/gtest.h>

#include <memory>

namespace Wicker::Testing {
namespace {

using Graphics::CDIBBitmap;
using Graphics::CMultiFilmStripDrawer;
using Graphics::CMultiImageDrawer;
using Graphics::Testing::Canvas;

// Forces the alpha byte to 255 and leaves the colour bits alone, so that a pixel can be compared
// by colour whatever its alpha.
std::uint32_t Opaque(std::uint32_t word) {
  return word | 0xFF000000u;
}

// Width and height are each the largest over the strips, taken apart: 40 x 160 and 48 x 120 in
// four frames are 40 x 40 and 48 x 30, which gives 48 x 40.
TEST(FilmStripDrawerTest, SizeIsOneFrameOfTheLargestStrip) {
  struct Strip {
    int w, h;
  };
  struct Case {
    std::vector<Strip> strips; // the whole images
    int frames;
    bool vertical;
    int width, height;
  };
  const Case cases[] = {
      {{{40, 160}}, 4, true, 40, 40},
      {{{40, 160}, {48, 120}}, 4, true, 48, 40},
      {{{160, 40}}, 4, false, 40, 40},
      {{{64, 64 * 31}}, 31, true, 64, 64},
      {{{40, 161}}, 4, true, 40, 40}, // integer division
      {{}, 4, true, 0, 0},
      {{{40, 160}}, 0, true, 40, 160},  // a count below 1 is one frame
      {{{40, 160}}, -3, true, 40, 160}, // likewise
  };
  for (const Case& c : cases) {
    CMultiFilmStripDrawer drawer;
    drawer.GetImages().SetCount(int(c.strips.size()));
    for (std::size_t i = 0; i < c.strips.size(); ++i) {
      std::unique_ptr<CDIBBitmap> image(new CDIBBitmap(Core::C2DSize(c.strips[i].w, c.strips[i].h), 32));
      drawer.GetImages().SetImage(int(i), image.get(), nullptr);
    }
    drawer.SetVertical(c.vertical);
    drawer.SetFramesCount(c.frames);
    // The size follows from the images, the direction and the frame count together, so it is
    // worked out after all three are set.
    drawer.UpdateSize();
    EXPECT_EQ(drawer.GetSize(), Core::C2DSize(c.width, c.height)) << c.frames << " frames";
    EXPECT_GE(drawer.GetFramesCount(), 1);
  }
}

TEST(FilmStripDrawerTest, DrawsTheRowsOrColumnsOfTheFrame) {
  for (bool vertical : {true, false}) {
    std::unique_ptr<CDIBBitmap> strip(MakeStrip(40, 40, 4, vertical));
    CMultiFilmStripDrawer drawer;
    drawer.GetImages().SetCount(1);
    drawer.GetImages().SetImage(0, strip.get(), nullptr);
    drawer.SetVertical(vertical);
    drawer.SetFramesCount(4);
    drawer.UpdateSize();
    // The order goes to the last frame and back to a middle one, so a drawer that could only move
    // forward would fail.
    for (int frame : {0, 3, 1}) {
      drawer.SetFrameIndex(frame);
      // A fresh canvas for each frame, so that no pixel of the frame before can satisfy the
      // checks.
      Canvas canvas(40, 40);
      drawer.Draw(*canvas.surface);
      // Frame 3 of the vertical strip is rows 120 to 159: both edges show it.
      EXPECT_EQ(canvas.At(0, 0), FrameColor(frame)) << vertical << " frame " << frame;
      EXPECT_EQ(canvas.At(39, 39), FrameColor(frame)) << vertical << " frame " << frame;
    }
  }
}

TEST(FilmStripDrawerTest, InvalidatesOnlyForAnotherFrameOrBitmap) {
  std::unique_ptr<CDIBBitmap> a(MakeStrip(40, 40, 4));
  std::unique_ptr<CDIBBitmap> b(MakeStrip(40, 40, 4));
  CMultiFilmStripDrawer drawer;
  drawer.GetImages().SetCount(3);
  drawer.GetImages().SetImage(0, a.get(), nullptr);
  drawer.GetImages().SetImage(1, a.get(), nullptr); // the same bitmap
  drawer.GetImages().SetImage(2, b.get(), nullptr);
  drawer.SetFramesCount(4);
  drawer.UpdateSize();
  // Listening starts after the set-up, so the count begins at 0 whatever the images and the size
  // caused.
  CInvalidations seen(drawer);
  drawer.SetFrameIndex(0);
  EXPECT_EQ(seen.count, 0);
  drawer.SetFrameIndex(2);
  EXPECT_EQ(seen.count, 1);
  EXPECT_EQ(seen.last, Core::C2DRectangle(0, 0, 40, 40));
  // Entries 0 and 1 hold the same bitmap: the index changes but the picture does not, so nothing
  // is invalidated.
  drawer.SetImageIndex(1);
  EXPECT_EQ(seen.count, 1);
  EXPECT_EQ(drawer.GetImageIndex(), 1);
  // Bitmap b is made just like a, yet it invalidates: it is the bitmap that is compared and not
  // its pixels.
  drawer.SetImageIndex(2);
  EXPECT_EQ(seen.count, 2);
}

TEST(FilmStripDrawerTest, HitTestsInsideTheFrameAndAboveTheMaskLevel) {
  std::unique_ptr<CDIBBitmap> strip(MakeStrip(40, 40, 4));
  std::unique_ptr<CDIBBitmap> dim(MakeMask(40, 160, 51));    // brightness exactly 0.2
  std::unique_ptr<CDIBBitmap> bright(MakeMask(40, 160, 52)); // just above it
  struct Case {
    CDIBBitmap* mask;
    Core::C2DPoint point;
    bool hit;
  };
  const Case cases[] = {
      {nullptr, {0, 0}, true},        {nullptr, {39, 39}, true}, {nullptr, {40, 0}, false},
      {nullptr, {0, 40}, false},      {nullptr, {-1, 5}, false}, {dim.get(), {10, 10}, false},
      {bright.get(), {10, 10}, true},
  };
  for (const Case& c : cases) {
    CMultiFilmStripDrawer drawer;
    drawer.GetImages().SetCount(1);
    drawer.GetImages().SetImage(0, strip.get(), c.mask);
    drawer.SetFramesCount(4);
    drawer.UpdateSize();
    // At frame 3 the point 10, 10 is read at row 3 x 40 + 10 = 130 of the mask, which is as tall
    // as the whole strip.
    drawer.SetFrameIndex(3); // the test point moves down the strip, inside the mask
    EXPECT_EQ(drawer.HitTest(c.point), c.hit) << c.point.GetX() << "," << c.point.GetY();
  }
}

TEST(FilmStripDrawerTest, AnEmptyCatalogDrawsNothingAndNeverHits) {
  CMultiFilmStripDrawer drawer;
  drawer.SetFramesCount(4);
  drawer.UpdateSize();
  EXPECT_EQ(drawer.GetSize(), Core::C2DSize(0, 0));
  // A size is forced on the drawer so that the miss at 5, 5 comes from the missing image and not
  // from an empty area.
  drawer.SetSize(Core::C2DSize(10, 10));
  Canvas canvas(10, 10);
  drawer.Draw(*canvas.surface);
  EXPECT_EQ(canvas.At(5, 5), 0u);
  EXPECT_FALSE(drawer.HitTest({5, 5}));
  EXPECT_TRUE(drawer.IsTransparent());
}

TEST(FilmStripDrawerTest, OpacityHalvesTheDrawnFrame) {
  std::unique_ptr<CDIBBitmap> strip(MakeStrip(10, 10, 2));
  CMultiFilmStripDrawer drawer;
  drawer.GetImages().SetCount(1);
  drawer.GetImages().SetImage(0, strip.get(), nullptr);
  drawer.SetFramesCount(2);
  drawer.UpdateSize();
  EXPECT_FALSE(drawer.IsTransparent());
  EXPECT_TRUE(drawer.SetOpacity(0.5));
  Canvas canvas(10, 10);
  drawer.Draw(*canvas.surface);
  // Half of 255 is 127.5; the tolerance admits either way of rounding it.
  EXPECT_NEAR(canvas.Alpha(5, 5), 128, 1);
}

TEST(MultiImageDrawerTest, FitsTheLargestWidthAndHeightApart) {
  std::unique_ptr<CDIBBitmap> tall(MakeStrip(10, 40, 1));
  std::unique_ptr<CDIBBitmap> wide(MakeStrip(30, 20, 1));
  CMultiImageDrawer drawer;
  EXPECT_EQ(drawer.GetImagesMaxSize(), Core::C2DSize(0, 0));
  drawer.GetImages().SetCount(3); // the last left empty
  drawer.GetImages().SetImage(0, tall.get(), nullptr);
  drawer.GetImages().SetImage(1, wide.get(), nullptr);
  drawer.FitSizeToImages();
  // The width comes from the 30 x 20 image and the height from the 10 x 40 one, so the result
  // matches neither; the empty entry adds nothing.
  EXPECT_EQ(drawer.GetSize(), Core::C2DSize(30, 40));
  CInvalidations seen(drawer);
  // Index 0 is already the current one, so setting it again must stay silent.
  drawer.SetImageIndex(0);
  EXPECT_EQ(seen.count, 0);
  drawer.SetImageIndex(2);
  EXPECT_EQ(seen.count, 1);
  EXPECT_EQ(seen.last, Core::C2DRectangle(0, 0, 30, 40));
  // The empty entry: nothing drawn, no hit, transparent.
  Canvas canvas(30, 40);
  drawer.Draw(*canvas.surface);
  EXPECT_EQ(canvas.At(5, 5), 0u);
  EXPECT_FALSE(drawer.HitTest({5, 5}));
  EXPECT_TRUE(drawer.IsTransparent());
}

// The graphics are never told the index directly: they are built over the state and pick the image
// from its value, so the test drives them through SetValue alone.
TEST(PushableImageGraphicsTest, FollowsTheStateAndDrawsAtTheImagesOwnSize) {
  Core::TValue<int> state(1);
  DataModel::GUIWidgets::CPushableImageWidgetGraphics graphics(state);
  std::unique_ptr<CDIBBitmap> images[5];
  // Image i is made in colour i, so the colour of a drawn pixel tells which state was used.
  for (int i = 0; i < 5; ++i) {
    images[i].reset(MakeStrip(20, 10, 1, true, i));
    graphics.SetImage(i, images[i].get(), nullptr);
  }
  graphics.FitSizeToImages();
  EXPECT_EQ(graphics.GetSize(), Core::C2DSize(20, 10));
  CInvalidations seen(graphics);
  // Each value differs from the one before, starting from 1, so every step is a real change and
  // four invalidations are due.
  for (int s : {4, 3, 0, 1}) {
    state.SetValue(s);
    Canvas canvas(20, 10);
    graphics.Draw(*canvas.surface);
    EXPECT_EQ(Opaque(canvas.At(10, 5)), FrameColor(s)) << "state " << s;
  }
  EXPECT_EQ(seen.count, 4);
  // Laid out larger: the image stays at the top left, at its own size.
  graphics.SetSize(Core::C2DSize(40, 30));
  Canvas canvas(40, 30);
  graphics.Draw(*canvas.surface);
  EXPECT_EQ(canvas.At(19, 9), FrameColor(1));
  EXPECT_EQ(canvas.At(25, 20), 0u);
  EXPECT_TRUE(graphics.HitTest({19, 9}));
  // The hit test goes by the image's 20 x 10 pixels and not by the 40 x 30 layout, so a click
  // beside the picture misses.
  EXPECT_FALSE(graphics.HitTest({25, 20}));
}

} // namespace
} // namespace Wicker::Testing
