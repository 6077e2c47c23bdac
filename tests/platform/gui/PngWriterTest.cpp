// PNG writing: what a reader gets back is the un-premultiplied colour of
// every pixel; bad views and paths are refused.
#include "platform/gui/PngWriter.h"

#include "TempFolder.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <png.h>

#include <vector>

namespace {

using platform::gui::PixelView;
using platform::gui::SharedImage;

// The parts are not masked, so each must be within 0..255 or it spills into its neighbour.
std::uint32_t argb(unsigned a, unsigned r, unsigned g, unsigned b) {
  return a << 24 | r << 16 | g << 8 | b;
}

// Decoded straight (not premultiplied) RGBA, as any PNG reader sees it.
std::vector<std::uint8_t> decodeRgba(const std::vector<std::uint8_t>& png, int& w, int& h) {
  // libpng's simplified reader needs a zeroed struct with the version set before the first call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  std::vector<std::uint8_t> out;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
    return out;
  }
  // The format has to be chosen between begin and finish: PNG_IMAGE_SIZE depends on it, and finish
  // converts to it.
  image.format = PNG_FORMAT_RGBA;
  out.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 asks for tightly packed rows, so callers index the result by width alone. On
  // failure the result is empty, which callers must check for.
  if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) {
    out.clear();
  }
  w = int(image.width);
  h = int(image.height);
  png_image_free(&image);
  return out;
}

struct PixelCase {
  std::uint32_t premultiplied;
  std::uint8_t r, g, b, a; // what the file holds
  int slack;               // rounding of the division by alpha
};

// Dividing by alpha gives c * 255 / a: 64 at alpha 128 is 127.5, hence a slack of 1, and 25 at
// alpha 51 is 125. Alpha 0 has nothing to divide by and must give zeros.
const PixelCase kPixels[] = {
    {argb(255, 10, 200, 30), 10, 200, 30, 255, 0},
    {argb(128, 64, 0, 128), 127, 0, 255, 128, 1},
    {argb(0, 0, 0, 0), 0, 0, 0, 0, 0},
    {argb(51, 51, 25, 0), 255, 125, 0, 51, 2},
    {argb(255, 255, 255, 255), 255, 255, 255, 255, 0},
};

SharedImage casesImage() {
  // Two equal rows make a stride error show, since the second would start at the wrong place.
  SharedImage image = SharedImage::allocate(std::int32_t(std::size(kPixels)), 2);
  for (std::int32_t y = 0; y < 2; ++y) {
    for (std::size_t i = 0; i < std::size(kPixels); ++i) {
      image.row(y)[i] = kPixels[i].premultiplied;
    }
  }
  return image;
}

TEST(PngWriter, StreamHoldsUnpremultipliedColours) {
  const SharedImage image = casesImage();
  ASSERT_GT(image.strideBytes(), image.width() * 4); // padded rows are read by stride
  const auto png = platform::gui::encodePng(PixelView::of(image));
  // A PNG signature alone is 8 bytes, so the stream must hold more than that.
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');
  int w = 0, h = 0;
  const auto rgba = decodeRgba(png, w, h);
  ASSERT_EQ(w, image.width());
  ASSERT_EQ(h, 2);
  for (int y = 0; y < 2; ++y) {
    for (std::size_t i = 0; i < std::size(kPixels); ++i) {
      const auto* p = &rgba[(std::size_t(y) * w + i) * 4];
      const auto& c = kPixels[i];
      EXPECT_NEAR(p[0], c.r, c.slack) << i;
      EXPECT_NEAR(p[1], c.g, c.slack) << i;
      EXPECT_NEAR(p[2], c.b, c.slack) << i;
      // Alpha is stored as it is, without any division, so no slack is allowed.
      EXPECT_EQ(p[3], c.a) << i;
    }
  }
}

TEST(PngWriter, FileEqualsStream) {
  lmx::test::TempFolder dir("png");
  const SharedImage image = casesImage();
  ASSERT_TRUE(platform::gui::writePngFile(PixelView::of(image), dir.file("a.png")));
  const auto bytes = lmx::test::readFileBytes(dir.file("a.png"));
  // The picture is encoded a second time here, so equal bytes also require the encoder to give the
  // same output on each run.
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), platform::gui::encodePng(PixelView::of(image)));
}

TEST(PngWriter, BadViewsAndPathsAreRefused) {
  lmx::test::TempFolder dir("png");
  std::vector<std::uint32_t> pixels(16, 0xFF000000u);
  // In order: no pixels, zero width, negative height, a stride below 4 x 4 = 16 bytes, a stride
  // that is no multiple of 4, and a width over the limit. The last has a matching stride, 40000 x
  // 4, but only 16 real pixels behind it, so it must be refused before any pixel is read.
  const PixelView bad[] = {
      {nullptr, 4, 4, 16},       {pixels.data(), 0, 4, 16}, {pixels.data(), 4, -1, 16},
      {pixels.data(), 4, 4, 12}, {pixels.data(), 4, 4, 18}, {pixels.data(), 40000, 1, 160000},
  };
  for (const auto& v : bad) {
    EXPECT_FALSE(v.isValid());
    EXPECT_TRUE(platform::gui::encodePng(v).empty());
    EXPECT_FALSE(platform::gui::writePngFile(v, dir.file("bad.png")));
  }
  // Views are checked before the file is created, so not even an empty file is left behind.
  EXPECT_EQ(dir.entryCount(), 0u);
  const PixelView good{pixels.data(), 4, 4, 16};
  EXPECT_FALSE(platform::gui::writePngFile(good, dir.file("no/such/folder.png")));
  // The same view encodes well, so the refusal just above was due to the missing folder.
  EXPECT_FALSE(platform::gui::encodePng(good).empty());
  EXPECT_TRUE(platform::gui::encodePng(PixelView::of(SharedImage())).empty());
}

} // namespace
