// The golden-crop comparison itself: tolerance of channels, of scattered
// pixels and of 8x8 blocks, the artefacts of a failure and the update mode.
#include "GoldenCrop.h"

#include "TempFolder.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

namespace {

using lmx::test::CropPixels;
using platform::gui::PixelView;
using platform::gui::Rect;
using platform::gui::SharedImage;

const std::string kGolden = std::string(LMX_GOLDEN_DIR) + "/crop-scene.png";
// The area ends at 164 by 124 inside the 170 by 130 scene, so it can still move one pixel right
// without leaving the picture.
const Rect kArea = Rect::ofSize(4, 4, 160, 120);

// Flat fills, antialiased edges and a translucent layer: what editor
// pictures are made of.
SharedImage scene() {
  SharedImage image = SharedImage::allocate(170, 130);
  // The surface draws straight into the image's own memory, so the image must outlive it. The
  // stride comes from the image, since rows may be padded.
  cairo_surface_t* s =
      cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(image.data()), CAIRO_FORMAT_ARGB32,
                                          image.width(), image.height(), image.strideBytes());
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 1, 1, 1);
  // Opaque white covers whatever the allocation held, so alpha is 255 everywhere and later fills
  // blend over a known ground.
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0.1, 0.2, 0.8);
  cairo_rectangle(cr, 14, 14, 60, 40);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.9, 0.1, 0.1);
  cairo_arc(cr, 114, 64, 30, 0, 6.283185307179586);
  cairo_fill(cr);
  cairo_set_source_rgba(cr, 0, 0.7, 0.2, 0.5);
  // The half-pixel origin makes the borders cover pixels partly, which gives the antialiased
  // edges.
  cairo_rectangle(cr, 40.5, 40.5, 90, 50);
  cairo_fill(cr);
  cairo_destroy(cr);
  // Pending drawing has to reach the pixel memory before the image is handed out.
  cairo_surface_flush(s);
  cairo_surface_destroy(s);
  return image;
}

bool exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

TEST(GoldenCrop, TheRenderedSceneMatchesItsCrop) {
  const SharedImage image = scene();
  EXPECT_TRUE(lmx::test::matchesGoldenCrop(PixelView::of(image), kArea, kGolden));
  struct stat st {};
  // This must stop the test on failure: a zeroed st has size 0 and would meet the limit below.
  ASSERT_EQ(::stat(kGolden.c_str(), &st), 0);
  EXPECT_LE(std::size_t(st.st_size), lmx::test::kMaxGoldenBytes);
}

// Changes of the crop read from the golden file, and whether they pass.
struct ChangeCase {
  const char* name;
  void (*change)(CropPixels&);
  bool passes;
};

void addToChannels(CropPixels& c, int delta) {
  for (auto& p : c.pixels) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      // Alpha is shifted like the colours. The clamp keeps a sum from spilling into the next
      // channel: 250 + 9 gives 255, 100 + 9 gives 109.
      const int v = std::clamp(int((p >> shift) & 0xFF) + delta, 0, 255);
      out |= std::uint32_t(v) << shift;
    }
    p = out;
  }
}

// Each pixel must be hit once, as a second inversion would restore it. Scattered x values differ
// because 29 and 150 share no factor: i = 0 gives (3, 5), i = 1 gives (32, 22). In one block, 80
// and 56 are multiples of 8, so i = 16 lands at (80, 58), in the block's third row.
void changePixels(CropPixels& c, int count, bool inOneBlock) {
  for (int i = 0; i < count; ++i) {
    const int x = inOneBlock ? 80 + i % 8 : 3 + i * 29 % 150;
    const int y = inOneBlock ? 56 + i / 8 : 5 + i * 17 % 110;
    c.pixels[std::size_t(y) * c.width + x] ^= 0x00FFFFFFu;
  }
}

// The crop has 19200 pixels, so 19 is 0.099 % and 20 is 0.104 %. The 17 pixels of one block are
// fewer than the 19 that pass when scattered, so only the block rule can reject them.
const ChangeCase kChanges[] = {
    {"unchanged", [](CropPixels&) {}, true},
    {"every channel off by 8", [](CropPixels& c) { addToChannels(c, 8); }, true},
    {"every channel off by -8", [](CropPixels& c) { addToChannels(c, -8); }, true},
    {"every channel off by 9", [](CropPixels& c) { addToChannels(c, 9); }, false},
    {"one pixel inverted", [](CropPixels& c) { changePixels(c, 1, false); }, true},
    {"19 scattered pixels (0.099 %)", [](CropPixels& c) { changePixels(c, 19, false); }, true},
    {"20 scattered pixels (0.104 %)", [](CropPixels& c) { changePixels(c, 20, false); }, false},
    {"16 pixels of one block (25 %)", [](CropPixels& c) { changePixels(c, 16, true); }, true},
    {"17 pixels of one block (26.6 %)", [](CropPixels& c) { changePixels(c, 17, true); }, false},
};

TEST(GoldenCrop, ToleranceTable) {
  const CropPixels golden = lmx::test::readPngCrop(kGolden);
  // changePixels indexes without a bounds check and the percentages assume this size, so another
  // size ends the test here.
  ASSERT_EQ(golden.width, 160);
  ASSERT_EQ(golden.height, 120);
  for (const auto& c : kChanges) {
    // A fresh copy per case keeps changes from adding up.
    CropPixels changed = golden;
    c.change(changed);
    EXPECT_EQ(lmx::test::compareCrops(changed, golden).passes, c.passes) << c.name;
    EXPECT_EQ(lmx::test::matchesGoldenCrop(changed.view(), Rect::ofSize(0, 0, 160, 120), kGolden) ==
                  ::testing::AssertionSuccess(),
              c.passes)
        << c.name;
  }
}

TEST(GoldenCrop, ShiftedCropFailsAndWritesItsThreePictures) {
  lmx::test::TempFolder out("golden");
  setenv("LMX_GOLDEN_OUT", out.path().c_str(), 1);
  const SharedImage image = scene();
  const auto result = lmx::test::matchesGoldenCrop(PixelView::of(image), kArea.offsetBy(1, 0), kGolden);
  // Cleared before the first check, so no outcome below leaves the variable set for later tests.
  unsetenv("LMX_GOLDEN_OUT");
  EXPECT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("crop-scene.{actual,expected,diff}.png"), std::string::npos)
      << result.message();
  for (const char* kind : {"actual", "expected", "diff"}) {
    const CropPixels written = lmx::test::readPngCrop(out.file(std::string("crop-scene.") + kind + ".png"));
    EXPECT_EQ(written.width, 160) << kind;
    EXPECT_EQ(written.height, 120) << kind;
  }
  // The actual picture is the shifted area, the diff marks differing pixels red.
  const CropPixels actual = lmx::test::readPngCrop(out.file("crop-scene.actual.png"));
  EXPECT_TRUE(lmx::test::compareCrops(actual, lmx::test::cropOf(PixelView::of(image), kArea.offsetBy(1, 0))).passes);
  const CropPixels diff = lmx::test::readPngCrop(out.file("crop-scene.diff.png"));
  // The square starts at x = 14 in the scene, column 10 of the golden crop but column 9 of the
  // shifted one.
  EXPECT_EQ(diff.at(9, 30), 0xFFFF0000u);  // the blue square's left edge moved
  EXPECT_NE(diff.at(40, 30), 0xFFFF0000u); // its inside did not
}

TEST(GoldenCrop, SizeMismatchAndMissingGoldenFail) {
  lmx::test::TempFolder out("golden");
  setenv("LMX_GOLDEN_OUT", out.path().c_str(), 1);
  const SharedImage image = scene();
  EXPECT_FALSE(lmx::test::matchesGoldenCrop(PixelView::of(image), Rect::ofSize(4, 4, 159, 120), kGolden));
  EXPECT_FALSE(lmx::test::matchesGoldenCrop(PixelView::of(image), kArea, out.file("missing.png")));
  EXPECT_TRUE(exists(out.file("missing.actual.png")));
  // This area would reach 260 by 220, past the scene's edges.
  EXPECT_FALSE(lmx::test::matchesGoldenCrop(PixelView::of(image), Rect::ofSize(100, 100, 160, 120), kGolden));
  unsetenv("LMX_GOLDEN_OUT");
}

TEST(GoldenCrop, UpdateModeRewritesTheCrop) {
  lmx::test::TempFolder dir("golden");
  const SharedImage image = scene();
  const std::string path = dir.file("fresh.png");
  setenv("LMX_UPDATE_GOLDEN", "1", 1);
  const auto written = lmx::test::matchesGoldenCrop(PixelView::of(image), kArea, path);
  // Update mode must be off here, so that the next call compares with the new file.
  unsetenv("LMX_UPDATE_GOLDEN");
  EXPECT_TRUE(written);
  EXPECT_TRUE(lmx::test::matchesGoldenCrop(PixelView::of(image), kArea, path));
  EXPECT_TRUE(lmx::test::compareCrops(lmx::test::readPngCrop(path), lmx::test::readPngCrop(kGolden)).passes);
}

} // namespace
