/*
 * Follows an SVG from parsed shapes to pixels. DrawSVGImage is checked step by step against a
 * recording surface, SelectSVGPaint by reading the cairo pattern back, and ParseSVG and
 * RasterizeSVGFile by the sizes and pixels they give. The same path is then compared with stored
 * pictures at two zooms. Bad input must end in a null result or an empty picture.
 */
#include "GraphicsTestSupport.h"
#include "RecordingDrawSurface.h"

#include "Wicker/Graphics/CairoPattern.h"
#include "Wicker/Graphics/SVGDrawing.h"
#include "Wicker/Graphics/SharedHandleRecord.h"

#include "platform/gui/PixelBuffer.h"
#include "GoldenCrop.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Wicker::Graphics {
namespace {

using Strings = std::vector<std::string>;
using Testing::RecordingDrawSurface;

/// One shape, one closed path of a start point and one cubic.
struct OneShape {
  OneShape() {
    path.pts = points;
    // Counts points, not floats: the start and the three points of the cubic use all 8 values.
    path.npts = 4;
    path.closed = 1;
    shape.paths = &path;
    shape.flags = NSVG_FLAGS_VISIBLE;
    shape.opacity = 0.5f;
    shape.strokeWidth = 2;
    shape.fillRule = NSVG_FILLRULE_EVENODD;
    shape.fill.type = NSVG_PAINT_COLOR;
    // NanoSVG packs colours as alpha, blue, green, red from the high byte down, so red sits in the
    // lowest byte.
    shape.fill.color = 0xFF0000FFu; // opaque red
    shape.stroke.type = NSVG_PAINT_COLOR;
    shape.stroke.color = 0x80FF0000u; // blue at half alpha
    image.width = 10;
    image.height = 10;
    image.shapes = &shape;
  }
  float points[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  NSVGpath path{};
  NSVGshape shape{};
  NSVGimage image{};
};

TEST(SVGDrawingTest, ShapesBecomePathsAndPaints) {
  OneShape one;
  RecordingDrawSurface s;
  DrawSVGImage(&one.image, s);
  // The paint's own alpha times the shape's opacity: 128 / 255 * 0.5 is about 0.25098. The fill is
  // opaque, so its alpha is just the 0.5.
  const double halfAlpha = (0x80 * 0.00392156862745098) * 0.5;
  // The path is built once, filled, then stroked, and cleared at the end. Filling must therefore
  // leave the path in place, and the stroke comes out on top of the fill.
  EXPECT_EQ(s.calls, (Strings{"SetFillRule 1", "Clear", "NewSubPath", "MoveTo 1 2", "CurveTo 3 4 5 6 7 8", "Close",
                              "Source.SetRGBA 1 0 0 0.5", "FillPath", "SetLineWidth 2",
                              "Source.SetRGBA 0 0 1 " +
                                  [&] {
                                    // Uses the same stream format as the recorder, so both sides
                                    // round alike.
                                    std::ostringstream o;
                                    o << halfAlpha;
                                    return o.str();
                                  }(),
                              "StrokePath", "Clear"}));
}

TEST(SVGDrawingTest, HiddenOrUnpaintedShapesDrawNothing) {
  OneShape hidden;
  hidden.shape.flags = 0;
  OneShape bare;
  bare.shape.fill.type = NSVG_PAINT_NONE;
  bare.shape.stroke.type = NSVG_PAINT_NONE;
  for (OneShape* one : {&hidden, &bare}) {
    RecordingDrawSurface s;
    DrawSVGImage(&one->image, s);
    // Not even the fill rule may be set for a shape that paints nothing.
    EXPECT_TRUE(s.calls.empty());
  }
  RecordingDrawSurface s;
  DrawSVGImage(nullptr, s);
  EXPECT_TRUE(s.calls.empty());
}

TEST(SVGDrawingTest, FocalPointOutsideTheCircleMovesJustInside) {
  NSVGgradientStop stops[2] = {{0xFFFFFFFFu, 0}, {0xFF000000u, 1}};
  NSVGgradient gradient{};
  // The matrix leads from picture to gradient space, so a factor of 0.1 makes the unit circle 10
  // px wide in radius.
  const float xform[6] = {0.1f, 0, 0, 0.1f, 0, 0}; // unit circle of radius 10 px at the origin
  std::copy(xform, xform + 6, gradient.xform);
  gradient.fx = 2; // 20 px out
  gradient.fy = 0;
  gradient.nstops = 2;
  gradient.stops = stops;
  gradient.spread = NSVG_SPREAD_REFLECT;
  NSVGpaint paint{};
  paint.type = NSVG_PAINT_RADIAL_GRADIENT;
  paint.gradient = &gradient;
  Testing::Canvas canvas(4, 4);
  std::unique_ptr<IDrawPattern> pattern(SelectSVGPaint(*canvas.surface, paint, 1.0));
  auto* cairoPattern = dynamic_cast<CairoPattern*>(pattern.get());
  ASSERT_NE(cairoPattern, nullptr);
  double x0, y0, r0, x1, y1, r1;
  cairo_pattern_get_radial_circles(cairoPattern->GetPattern(), &x0, &y0, &r0, &x1, &y1, &r1);
  EXPECT_NEAR(r1, 10, 1e-4);
  // The focal point is pulled in to a squared distance of 0.999 times the squared radius: about
  // 99.9 here, or 9.995 px from the centre instead of 20.
  EXPECT_NEAR(x0 * x0 + y0 * y0, 0.999 * r1 * r1, 1e-3);
  EXPECT_GT(x0, 0) << "on the focal point's side";
  EXPECT_EQ(cairo_pattern_get_extend(cairoPattern->GetPattern()), CAIRO_EXTEND_REFLECT);
  int count = 0;
  cairo_pattern_get_color_stop_count(cairoPattern->GetPattern(), &count);
  EXPECT_EQ(count, 2);
  // A zeroed paint has the type NSVG_PAINT_NONE and yields no pattern.
  NSVGpaint none{};
  EXPECT_EQ(SelectSVGPaint(*canvas.surface, none, 1.0), nullptr);
}

TEST(SVGDrawingTest, ParseGivesTheNaturalSize) {
  std::unique_ptr<IConstSVGImage> image(ParseSVG("<svg width='40' height='30'><rect width='4' height='4'/></svg>"));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetWidth(), 40);
  EXPECT_EQ(image->GetHeight(), 30);
  Testing::Canvas canvas(8, 8);
  image->Draw(*canvas.surface);
  // Drawing uses the natural size and does not fit the picture to the canvas: shrunk from 40 to 8,
  // the rectangle would cover 0.8 px and miss this pixel.
  EXPECT_EQ(canvas.Alpha(1, 1), 255) << "black rectangle by default";
  EXPECT_EQ(ParseSVG(nullptr), nullptr);
  // The parser is tolerant: junk gives an empty picture or none, never a crash.
  std::unique_ptr<IConstSVGImage> junk(ParseSVG("this is not svg <<<"));
  if (junk != nullptr) {
    Testing::Canvas blank(4, 4);
    junk->Draw(*blank.surface);
    EXPECT_EQ(blank.At(1, 1), 0u);
  }
}

std::string WriteSvg(const lmx::test::TempFolder& folder, const char* name, const std::string& text) {
  const std::string path = folder.file(name);
  std::ofstream(path) << text;
  return path;
}

// Lets unique_ptr free bitmaps through DeleteBitmapHandle. unique_ptr does not call it for null,
// so a failed rasterization can be stored as well.
struct HandleDeleter {
  void operator()(platform::gui::PixelBuffer* p) const { DeleteBitmapHandle(p); }
};
using Bitmap = std::unique_ptr<platform::gui::PixelBuffer, HandleDeleter>;

TEST(SVGDrawingTest, RasterizeAtScale) {
  lmx::test::TempFolder folder;
  const std::string picture =
      WriteSvg(folder, "pic.svg", "<svg width='10' height='6'><rect width='10' height='6' fill='#00ff00'/></svg>");
  struct ScaleCase {
    double scale;
    int width, height;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Zero, negative and NaN scales count as 1. NaN needs its own case because it compares false
  // with everything, so a test for "scale <= 0" alone would let it through.
  const ScaleCase cases[] = {{1, 10, 6}, {2, 20, 12}, {0.5, 5, 3}, {0, 10, 6}, {-1, 10, 6}, {nan, 10, 6}};
  for (const ScaleCase& c : cases) {
    // Starts as false so that the check below proves the call has set it.
    bool hasAlpha = false;
    Bitmap bitmap(RasterizeSVGFile(picture.c_str(), c.scale, &hasAlpha));
    ASSERT_NE(bitmap, nullptr) << c.scale;
    EXPECT_TRUE(hasAlpha);
    EXPECT_EQ(bitmap->width(), c.width) << c.scale;
    EXPECT_EQ(bitmap->height(), c.height) << c.scale;
    // The centre pixel shows that the drawing was scaled along with the bitmap.
    EXPECT_EQ(bitmap->getPixel(c.width / 2, c.height / 2), (platform::gui::Rgb{0, 255, 0})) << c.scale;
  }
}

TEST(SVGDrawingTest, NoBitmapForTinyHugeMissingOrBrokenPictures) {
  lmx::test::TempFolder folder;
  // A width of 0.4 gives no pixel column, 100000 squared would be ten billion pixels, and the last
  // file is never written.
  const std::string files[] = {
      WriteSvg(folder, "thin.svg", "<svg width='0.4' height='10'><rect width='1' height='1'/></svg>"),
      WriteSvg(folder, "huge.svg", "<svg width='100000' height='100000'><rect width='1' height='1'/></svg>"),
      folder.file("missing.svg"),
  };
  for (const std::string& file : files) {
    bool hasAlpha = false;
    EXPECT_EQ(RasterizeSVGFile(file.c_str(), 1, &hasAlpha), nullptr) << file;
    // The flag is set even when no bitmap comes back, so callers must test the pointer.
    EXPECT_TRUE(hasAlpha) << file;
  }
  // The flag's pointer may be null.
  EXPECT_EQ(RasterizeSVGFile(nullptr, 1, nullptr), nullptr);
  // A truncated document keeps what parsed before the cut.
  const std::string broken = WriteSvg(folder, "broken.svg", "<svg width='10' height='10'><rect");
  Bitmap partial(RasterizeSVGFile(broken.c_str(), 1, nullptr));
  // Null is accepted too; if there is a bitmap, it must have the size from the svg tag that was
  // complete.
  if (partial != nullptr) {
    EXPECT_EQ(partial->width(), 10);
  }
}

TEST(SVGDrawingTest, CorpusPictureAtZoomOneAndTwo) {
  const std::string file = std::string(LMX_SVG_CORPUS) + "/linear-gradient.svg";
  Bitmap one(RasterizeSVGFile(file.c_str(), 1, nullptr));
  ASSERT_NE(one, nullptr);
  // Checked before the crop, which is told the size as fixed numbers: 100 pixels of 4 bytes make
  // rows of 400.
  ASSERT_EQ(one->width(), 100);
  EXPECT_TRUE(lmx::test::matchesGoldenCrop({reinterpret_cast<const std::uint32_t*>(one->data()), 100, 100, 400},
                                           {10, 0, 60, 100}, std::string(LMX_GOLDEN_DIR) + "/svg-gradient-zoom1.png"));
  // Rasterized again from the file at scale 2, with its own stored picture; rows now take 800
  // bytes.
  Bitmap two(RasterizeSVGFile(file.c_str(), 2, nullptr));
  ASSERT_NE(two, nullptr);
  ASSERT_EQ(two->width(), 200);
  EXPECT_TRUE(lmx::test::matchesGoldenCrop({reinterpret_cast<const std::uint32_t*>(two->data()), 200, 200, 800},
                                           {30, 10, 60, 100}, std::string(LMX_GOLDEN_DIR) + "/svg-gradient-zoom2.png"));
}

} // namespace
} // namespace Wicker::Graphics
